/*
 * Runs the quality and setup menus on scripted keys and checks their results, the stored print
 * quality and the text on the screen. A test installs a recording driver, whose version and number
 * of modes decide which qualities can be offered, and then opens a Session. When the menu code
 * waits for a key it calls back into the Session, which saves the 25 screen rows and pushes the
 * next scripted key, so a menu runs to its end without a user. The configuration and the printer
 * gate are global state, which the fixture resets around each test.
 */
#include "lib/printer/printer_setup.h"

#include <gtest/gtest.h>

#include "lib/bios/keyboard.h"
#include "lib/printer/tests/test_support.h"
#include "lib/window/testing.h"
#include "platform/printers/engine.h"

namespace qrv::test {
namespace {

// A character goes in the low byte and a key without one in the high byte: 'x' gives 0x0078, while
// a code of 200 becomes 72 << 8, or 0x4800.
std::uint16_t key_word(unsigned code) {
    return static_cast<std::uint16_t>(code < 128 ? code : (code - 128) << 8);
}

// Makes a recording driver current with the given version and number of qualities.
void use_driver(std::uint8_t version, int qualities) {
    PrinterDescriptor d = sample_descriptor();
    d.version = version;
    // Identical modes are enough here, because these tests depend on how many there are and not on
    // their resolution.
    std::vector<printers::PrinterGraphicsMode> modes(static_cast<std::size_t>(qualities),
                                                     printers::PrinterGraphicsMode{60, 72, 8, 400});
    set_descriptor_modes(d, modes);
    d.description_offset = 158;
    install_recording_engine(d, "Sample Printer");
}

// The screen's rows while the program waits for each key, and the keys to give then.
struct Session {
    ScreenFixture screen;
    std::vector<std::vector<std::string>> seen;
    explicit Session(std::vector<unsigned> keys) : keys_(std::move(keys)) {
        // The callback holds this Session's address, so a Session must stay where it was built and
        // not be copied or moved. seen[0] is the screen before the first key is given.
        screen.port.on_wait = [this] {
            std::vector<std::string> rows;
            for (int r = 0; r < 25; ++r) {
                rows.push_back(screen.port.row_text(r));
            }
            seen.push_back(rows);
            if (next_ < keys_.size()) {
                screen.port.push_key(key_word(keys_[next_++]));
            } else {
                ADD_FAILURE() << "more keys wanted than given";
                // Esc lets a menu that still wants input close, so the test ends with a failure
                // instead of waiting.
                screen.port.push_key(key_word(KEY_ESC));
            }
        };
    }
    bool shown(std::size_t wait, std::string_view text) const {
        for (const std::string& row : seen.at(wait)) {
            if (row.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<unsigned> keys_;
    std::size_t next_ = 0;
};

struct SetupTest : ::testing::Test {
    GateFixture gate;
    SetupTest() { g_config_state.reset(); }
    void TearDown() override {
        g_config_state.reset();
        prn_set_change_printer(nullptr);
    }
};

TEST_F(SetupTest, QualityMenuOffersTheDriversQualities) {
    // Four qualities still make three lines, Draft, Medium and Best, which stand for 0, 1 and 3.
    // So a stored 2 highlights Medium and Enter turns it into 1, while Up from Draft wraps round
    // to Best and gives 3.
    struct Case {
        int qualities;
        std::uint8_t stored;
        std::vector<unsigned> keys;
        int chosen;
        const char* medium; // the middle line, when there are three
    } cases[] = {
        {3, 0, {KEY_DOWN, KEY_ENTER}, 1, "Medium    "},
        {3, 2, {KEY_ENTER}, 2, "Medium    "},
        {3, 1, {KEY_ESC}, 1, "Medium    "},
        {2, 0, {KEY_DOWN, KEY_ENTER}, 1, nullptr},
        {2, 1, {KEY_ESC}, 1, nullptr},
        {4, 3, {KEY_ENTER}, 3, "Medium    "},
        {4, 0, {KEY_UP, KEY_ENTER}, 3, "Medium    "},
        {4, 2, {KEY_ENTER}, 1, "Medium    "},
    };
    for (const Case& c : cases) {
        use_driver(9, c.qualities);
        Session s(c.keys); // the screen starts with the configuration at its reset state
        g_config.print_quality = c.stored;
        EXPECT_EQ(prn_quality_menu(), c.chosen) << c.qualities << " " << int(c.stored);
        EXPECT_EQ(g_config.print_quality, c.chosen);
        ASSERT_FALSE(s.seen.empty());
        EXPECT_TRUE(s.shown(0, "Select Print Quality"));
        EXPECT_TRUE(s.shown(0, "Draft     "));
        EXPECT_TRUE(s.shown(0, "Best      "));
        EXPECT_EQ(s.shown(0, "Medium"), c.medium != nullptr);
    }
}

TEST_F(SetupTest, WithoutQualitiesTheQualityIsDraft) {
    // Version 8 offers no choice in spite of its three modes, and version 9 needs more than one
    // mode. The stored 2 must then fall to 0 without a key being read.
    for (auto [version, qualities] : {std::pair{8, 3}, std::pair{9, 1}, std::pair{5, 0}}) {
        use_driver(static_cast<std::uint8_t>(version), qualities);
        Session s({});
        g_config.print_quality = 2;
        EXPECT_EQ(prn_quality_menu(), 0);
        EXPECT_EQ(g_config.print_quality, 0);
        EXPECT_TRUE(s.seen.empty()) << "no menu";
    }
}

TEST_F(SetupTest, QualityNames) {
    // The last quality is called Best even when it is also the first, as in {1, 0}. Values between
    // the first and the last are Medium, so 2 out of four reads Medium.
    struct Case {
        int qualities;
        std::uint8_t stored;
        const char* name;
    } cases[] = {{3, 0, "Draft"}, {3, 1, "Medium"}, {3, 2, "Best"},   {2, 1, "Best"},
                 {2, 0, "Draft"}, {1, 0, "Best"},   {4, 2, "Medium"}, {4, 3, "Best"}};
    for (const Case& c : cases) {
        use_driver(9, c.qualities);
        g_config.print_quality = c.stored;
        EXPECT_STREQ(prn_quality_name(), c.name) << c.qualities << " " << int(c.stored);
    }
    prn_install_default();
    g_config.print_quality = 0;
    EXPECT_STREQ(prn_quality_name(), "Best") << "the built-in driver has one quality";
}

TEST_F(SetupTest, SetupMenuShowsThePrinterAndLeadsOn) {
    use_driver(9, 3);
    {
        Session s({KEY_ESC});
        g_config.print_quality = 1;
        EXPECT_EQ(prn_setup_menu(), 0);
        EXPECT_TRUE(s.shown(0, "PRINTER SETUP"));
        EXPECT_TRUE(s.shown(0, "Current Printer:"));
        EXPECT_TRUE(s.shown(0, "Sample Printer"));
        EXPECT_TRUE(s.shown(0, "Current Print Quality: Medium"));
        EXPECT_TRUE(s.shown(0, "Change Printer..."));
        EXPECT_TRUE(s.shown(0, "Change Print Quality..."));
        EXPECT_TRUE(s.shown(0, "Exit (No Changes)"));
    }
    {
        Session s({KEY_DOWN, KEY_DOWN, KEY_ENTER});
        EXPECT_EQ(prn_setup_menu(), 0) << "Exit (No Changes)";
    }
    {
        // The first Down and Enter pick the quality line; the quality menu then opens on the
        // stored 1, and the second pair moves to 2 and accepts it.
        Session s({KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_ENTER});
        g_config.print_quality = 1;
        EXPECT_EQ(prn_setup_menu(), 1);
        EXPECT_EQ(g_config.print_quality, 2) << "the quality menu ran";
    }
    {
        static int changes = 0;
        // The hook captures nothing and so needs a static counter, which keeps its value if the
        // test is repeated in the same process.
        changes = 0;
        prn_set_change_printer([] { ++changes; });
        Session s({KEY_ENTER, KEY_ENTER});
        EXPECT_EQ(prn_setup_menu(), 1);
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(s.shown(1, "Select Print Quality")) << "then the quality menu";
    }
}

TEST_F(SetupTest, OneQualityGetsItsBox) {
    use_driver(8, 3);
    // The first two keys are taken by the setup menu and the third closes the box, so the box is
    // the screen saved at wait 2.
    Session s({KEY_DOWN, KEY_ENTER, 'x'});
    EXPECT_EQ(prn_setup_menu(), 1);
    ASSERT_EQ(s.seen.size(), 3u);
    EXPECT_TRUE(s.shown(2, "This printer has only one"));
    EXPECT_TRUE(s.shown(2, "possible print quality."));
    EXPECT_TRUE(s.shown(2, "Press any key to continue."));
    EXPECT_TRUE(s.shown(0, "Current Print Quality: Best"));
}

} // namespace
} // namespace qrv::test
