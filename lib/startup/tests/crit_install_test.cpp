// The critical-error dialog installed as the virtual DOS layer's hard-error handler.
#include "lib/startup/startup.h"
#include "lib/startup/tests/startup_sandbox.h"
#include "lib/trap/test_ui.h"
#include "lib/trap/trap.h"
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_file.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qrv {
namespace {

int count_of(const std::vector<std::string>& log, const std::string& what) {
    return static_cast<int>(std::count(log.begin(), log.end(), what));
}

class CritInstall : public ::testing::Test {
protected:
    void SetUp() override {
        ui.install();
        crit_install();
    }
    void TearDown() override { dos::set_critical_handler(nullptr); }
    DriveSandbox drives;
    TestUi ui;
};

// B: is not mapped, so it is not ready: every access asks.
TEST_F(CritInstall, EnterRetriesAndEscAbandonsTheOperation) {
    ui.keys = {UI_KEY_ENTER, UI_KEY_ENTER, UI_KEY_ESC};
    bool returned = false;
    const int r = trap_protect([&] {
        dos::open("B:\\DATA.QRV", dos::Access::read);
        returned = true;
    });
    EXPECT_EQ(r, -1);
    EXPECT_FALSE(returned) << "the operation was abandoned at the recovery point";
    EXPECT_EQ(count_of(ui.log, "1,3:Error on drive B"), 3) << "asked once per try";
    EXPECT_EQ(count_of(ui.log, "2,3:Device not ready"), 3);
    EXPECT_EQ(count_of(ui.log, "close"), 3);
    // DOS stays usable afterwards.
    EXPECT_TRUE(dos::mkdir("C:\\AFTER"));
}

} // namespace
} // namespace qrv
