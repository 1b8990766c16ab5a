// An output test bench: an in-memory screen, a drive C: in a temporary directory with the
// printer port LPT1 going to a file there, the built-in printer driver, and a viewer that keeps
// what the screen destination shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "lib/bios/keyboard.h"
#include "lib/config/client_config.h"
#include "lib/output/output.h"
#include "lib/printer/printer_gate.h"
#include "lib/trap/brk.h"
#include "lib/window/testing.h"
#include "lib/window/window.h"
#include "platform/dos/dos_drives.h"
#include "tests/support/scratch_dir.h"

namespace qrv {

struct OutputFixture : ::testing::Test {
    ScreenFixture screen;
    test_support::ScratchDir scratch{"qrv_output"};
    std::filesystem::path dir = scratch.path();
    std::string shown_title;
    std::string shown_text;
    int shows = 0;

    OutputFixture() {
        setenv("QRV_LPT1", (dir / "lpt1.out").c_str(), 1);
        dos::DriveConfig config;
        config.roots[2] = dir.string();
        config.data_dir = "C:\\";
        dos::configure(config);
        g_config.output_dest = OUT_DEST_LPT1;
        g_config.colour_popup = 0x70;
        g_output_state.reset();
        g_printer_gate_state.reset();
        out_set_screen_viewer([this](const char* title, std::string_view text) {
            shown_title = title;
            shown_text = std::string(text);
            ++shows;
        });
        out_set_date_source(nullptr);
        brk_set_source(nullptr);
    }
    ~OutputFixture() override {
        out_set_screen_viewer(nullptr);
        brk_set_source(nullptr);
        g_printer_gate_state.reset();
        unsetenv("QRV_LPT1");
    }
    std::string file(const std::string& name) const { return test_support::read_file(dir / name); }
    void key(KeyCode code) {
        screen.port.push_key(code >= 128 ? bios::ext(code - 128)
                                         : static_cast<std::uint16_t>(code));
    }
};

} // namespace qrv
