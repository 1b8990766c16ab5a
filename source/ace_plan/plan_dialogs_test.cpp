/*
 * Runs the dialogs against a simulated screen and checks the text they show. The fixture's wait
 * hook records the screen while a dialog waits and supplies the key that lets it go on.
 */
#include "source/ace_plan/plan_dialogs.h"

#include <gtest/gtest.h>

#include "lib/form/form_engine.h"
#include "lib/window/testing.h"
#include "source/ace_plan/plan_case.h"
#include "source/illustration/byte_io.h"

namespace qrv::ace {
namespace {

// What the screen showed while the program waited for the key.
struct Dialogs : ::testing::Test {
    qrv::ScreenFixture screen;
    std::string shown;
    int waits = 0;
    Dialogs() {
        g_case = PlanCase{};
        screen.port.on_wait = [this] {
            // Only the first wait is recorded and answered, so a test that expects a second box
            // must reset waits.
            if (waits++ == 0) {
                shown = screen.port.text();
                screen.port.push_key(' ');
            }
        };
    }
    ~Dialogs() override { g_case = PlanCase{}; }
};

TEST_F(Dialogs, AgeWarningWhenAnIllustrationIsMissingOrOlder) {
    // The disability age is still 0, which is enough for the warning although life and LTC agree.
    g_case.life.Client.Age = 50;
    g_case.ltc.Client.Age = 50;
    EXPECT_EQ(plan_check_client_ages(), 1);
    EXPECT_NE(shown.find("The Client ages no longer match."), std::string::npos) << shown;
    EXPECT_NE(shown.find("You may wish to load other policies now."), std::string::npos);
    EXPECT_NE(shown.find("Press a key to continue..."), std::string::npos);
    EXPECT_EQ(screen.port.text().find("The Client ages"), std::string::npos) << "closed again";

    qrv::put_i16(g_case.disability.bytes, 194, 50);
    waits = 0;
    shown.clear();
    EXPECT_EQ(plan_check_client_ages(), 1);
    EXPECT_EQ(waits, 0) << "matching ages: no box";
}

TEST_F(Dialogs, HelpWithoutATopicSaysSo) {
    qrv::FormDef other{};
    qrv::g_cur_form = &other;
    app_help();
    EXPECT_NE(shown.find("No help available."), std::string::npos) << shown;
    EXPECT_NE(shown.find("Press any key to continue."), std::string::npos);
    // The form is a local variable, so the global pointer must not outlive this test.
    qrv::g_cur_form = nullptr;
}

TEST(HelpTopics, FormsPairWithTheirTopics) {
    qrv::FormDef setup{};
    qrv::FormDef report{};
    plan_register_help_form(&setup, "Setup");
    plan_register_help_form(&report, "Report Generation");
    // Registering a form again must leave its topic in place.
    plan_register_help_form(&report, "Report Generation");
    EXPECT_EQ(plan_help_topic(&setup), "Setup");
    EXPECT_EQ(plan_help_topic(&report), "Report Generation");
    qrv::FormDef none{};
    EXPECT_TRUE(plan_help_topic(&none).empty());
}

} // namespace
} // namespace qrv::ace
