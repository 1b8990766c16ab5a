// A temporary data directory on drive C:, a fixed date, a recording message box and an abort
// that stays in the process, for the store's tests and fuzz target.
#pragma once

#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/store/store.h"
#include "lib/trap/test_exit.h"
#include "lib/trap/test_ui.h"
#include "lib/trap/trap.h"
#include "platform/dos/dos_drives.h"
#include "tests/support/scratch_dir.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qrv {

using Bytes = std::vector<std::uint8_t>;

inline Bytes read_host_file(const std::string& path) {
    return test_support::read_bytes(path);
}

inline void write_host_file(const std::string& path, const Bytes& bytes) {
    test_support::write_file(path, bytes);
}

class StoreSandbox {
public:
    // The members are initialised before this body runs, so dir already names the scratch
    // directory here.
    StoreSandbox() {
        dos::DriveConfig config;
        // Roots count from A at 0, so index 2 is drive C, the one g_data_dir names below.
        config.roots[2] = dir;
        dos::configure(config);
        g_store_state.reset();
        g_data_dir = "C:\\";
        g_mono = 0;
        store_set_today([] { return std::pair<std::uint16_t, std::uint16_t>{12, 2026}; });
        store_set_faults({});
        store_set_app_hooks({});
        store_set_lock_wait(std::chrono::milliseconds(200));
        ui.install();
        g_trap_state.reset();
        // Throwing unwinds the stack back to the test, where an abort would otherwise end the
        // process.
        rt_set_abort_hook([] { throw TestExit(); });
    }
    // This body runs before the members are destroyed, so the store state is reset while scratch
    // and ui still exist.
    ~StoreSandbox() {
        g_store_state.reset();
        g_trap_state.reset();
        store_set_faults({});
        store_set_app_hooks({});
        store_set_today(nullptr);
        store_set_lock_wait(std::chrono::milliseconds(5000));
    }
    // Host path of what the store sees as C:\DATA.QRV, since C is rooted at dir.
    std::string data_file() const { return dir + "/DATA.QRV"; }
    std::string backup_file() const { return dir + "/DATA.BAK"; }
    Bytes data() const { return read_host_file(data_file()); }

    // Must stay declared before dir, whose initialiser calls scratch.path(): members are
    // initialised in declaration order.
    test_support::ScratchDir scratch{"qrv_store"};
    std::string dir = scratch.path().string();
    TestUi ui;
};

} // namespace qrv
