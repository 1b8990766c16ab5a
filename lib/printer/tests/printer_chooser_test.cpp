#include "lib/printer/printer_chooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "lib/bios/keyboard.h"
#include "lib/path/path_search.h"
#include "lib/printer/tests/test_support.h"
#include "lib/window/testing.h"
#include "platform/dos/dos_drives.h"

namespace qrv::test {
namespace {

// The chooser over a directory of two drivers, as the program directory, left with Esc; the
// screen as it stood while the chooser waited for its first key.
struct ChooserRun {
    test_support::ScratchDir scratch{"qrv_chooser"};
    std::filesystem::path dir = scratch.path();
    std::vector<std::string> rows;

    ChooserRun() {
        const auto image = build_driver_image(sample_driver());
        test_support::write_file(dir / "ONE.QRD", image);
        test_support::write_file(dir / "TWO.QRD", image);
        dos::DriveConfig config;
        config.roots[7] = dir.string(); // H:
        dos::configure(config);
        g_path_state.reset();
        g_program_dir = "H:\\";
    }
    ~ChooserRun() {
        g_path_state.reset();
        dos::reset_from_environment();
    }

    void run(ScreenFixture& screen) {
        screen.port.on_wait = [&] {
            if (rows.empty()) {
                for (int r = 0; r < 25; ++r) {
                    rows.push_back(screen.port.row_text(r));
                }
            }
            screen.port.push_key(key_word(KEY_ESC));
        };
        prn_choose_driver();
    }
};

// The key lines stand below the frame and nothing of them shows inside it, whether the chooser
// is the first screen of a run (its two windows alone on the stack) or opens over others.
TEST(PrinterChooser, KeyLinesStandBelowTheFrameAtAnyDepth) {
    for (const bool over_backdrop : {false, true}) {
        ScreenFixture screen;
        Window backdrop{0, 0, 0, 25, 80, &g_config.colour_backdrop};
        if (over_backdrop) {
            win_draw(&backdrop);
            ASSERT_EQ(win_push(&backdrop), WIN_OK);
        }
        ChooserRun chooser;
        chooser.run(screen);
        ASSERT_EQ(chooser.rows.size(), 25u);
        const auto& rows = chooser.rows;
        EXPECT_NE(rows[0].find("[ Choose A Printer ]"), std::string::npos) << over_backdrop;
        EXPECT_NE(rows[1].find("Sample Printer"), std::string::npos) << over_backdrop;
        EXPECT_EQ(rows[21].substr(1, 34), "F1=Help          F2=New Directory ") << over_backdrop;
        EXPECT_EQ(rows[22].substr(1, 43), "ESC=Exit Printer Selection without choosing")
            << over_backdrop;
        for (int r = 1; r <= 14; ++r) {
            // Column 1 holds the scroll arrows or a blank, never text of another window.
            const char c = rows[static_cast<std::size_t>(r)][1];
            EXPECT_TRUE(c == ' ' || c == 24 || c == 25) << "row " << r << ": " << c;
        }
        if (over_backdrop) {
            win_pop();
        }
    }
}

} // namespace
} // namespace qrv::test
