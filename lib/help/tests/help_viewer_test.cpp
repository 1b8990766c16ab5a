/*
 * Drives the help viewer with scripted keys on a simulated text screen and checks its frames,
 * text, colours, tones and messages. A test writes a compiled help file, loads a script and calls
 * help_show(), which runs until the keys have closed the viewer. Each time the program waits for a
 * key, the next step's check looks at the screen and then its key is pushed, so a check sees the
 * effect of the keys before it. Opener, locator, colours and viewer state are process-wide, and
 * SetUp() sets them anew for every test.
 */
#include "lib/help/help_viewer.h"
#include "lib/path/path_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "lib/bios/heap_budget.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/testing.h"
#include "lib/config/client_config.h"
#include "lib/help/help_screen.h"
#include "lib/menu/help_hook.h"
#include "lib/window/message_box.h"
#include "lib/window/testing.h"
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_drives.h"
#include "tests/support/scratch_dir.h"
#include "tools/helpc/help_compiler.h"

namespace qrv::help {
namespace {

using qrv::bios::ext;
using namespace qrv::bios::key_words;

// BIOS key words hold the scan code in the high byte and the character in the low byte; 0x7A is
// 'z'.
constexpr std::uint16_t kZ = 0x2C7A; // lower-case z
constexpr std::uint16_t kX = 0x2D78;

// Screen attributes with the background in the high four bits and the foreground in the low four.
// The three values differ, so attr() can tell plain text, a link and the selected link apart.
constexpr std::uint8_t kNormal = 0x1F;
constexpr std::uint8_t kLink = 0x1E;
constexpr std::uint8_t kSelected = 0x70;

// The check runs before the key is delivered and so describes the screen left by the earlier keys.
// It may be left out, as in {kZ}.
struct Step {
    std::uint16_t key;
    std::function<void()> check = {};
};

// A screen, a help file in a temporary directory and the viewer's colours.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_help_viewer_state.reset();
        qrv::g_menu_state.reset();
        qrv::g_config.colour_screen = kNormal;
        qrv::g_config.colour_help_1 = kLink;
        qrv::g_config.colour_help_2 = kSelected;
        // Set for every test because some tests replace the opener and the locator with empty
        // ones.
        help_set_opener(help_open_host_file);
        // The files are host paths of the test's directory, opened as they are named.
        help_set_locator([](const std::string& file, std::string& out) {
            out = file;
            return true;
        });
        // The message window's save area is allocated here, before a test can cut the heap budget
        // to zero.
        ASSERT_EQ(qrv::win_alloc_save(&qrv::g_msg_window), qrv::WIN_OK);
    }
    void TearDown() override {
        // The callback points into this fixture, so it is detached before the state is reset.
        s_.port.on_wait = nullptr;
        g_help_viewer_state.reset();
        qrv::g_menu_state.reset();
    }

    // Returns the host path to pass to the viewer. With check_links false, a link to a topic that
    // does not exist gets past the compiler, which is how a dead link is made. A failed compile is
    // recorded and an empty document is written, so the test goes on.
    std::string write(const std::string& name, const std::string& source, bool check_links = true) {
        helpc::CompileOptions options;
        options.check_links = check_links;
        std::vector<helpc::CompileError> errors;
        const auto doc = helpc::parse_help_source(source, errors, options);
        EXPECT_TRUE(doc) << (errors.empty() ? "" : errors[0].message);
        const auto bytes = helpc::write_hashed(doc ? *doc : helpc::HelpDocument{});
        const auto path = (dir_ / name).string();
        test_support::write_file(path, bytes);
        return path;
    }

    // Types the keys one at a time, each when the program waits for it, running its check first.
    void script(std::vector<Step> steps) {
        steps_ = std::move(steps);
        next_ = 0;
        s_.port.on_wait = [this] {
            // Once the steps are used up no key is pushed, and a program that still waits ends
            // with KeysExhausted instead of hanging.
            if (next_ < steps_.size()) {
                // next_ moves on before the check runs. The reference points into steps_, so a
                // check must not call script(), which would replace the vector under it.
                Step& step = steps_[next_++];
                if (step.check) {
                    step.check();
                }
                s_.port.push_key(step.key);
            }
        };
    }
    // True once the program has waited for every scripted key. A viewer that closes too early
    // leaves steps behind, and their checks would otherwise go unnoticed.
    bool script_done() const { return next_ == steps_.size(); }

    std::string row(int r) const { return s_.port.row_text(r); }
    std::string trimmed(int r) const {
        std::string t = row(r);
        while (!t.empty() && t.back() == ' ') {
            t.pop_back();
        }
        return t;
    }
    std::uint8_t chr(int r, int c) const { return s_.port.chr(r, c); }
    std::uint8_t attr(int r, int c) const { return s_.port.attr(r, c); }
    std::vector<unsigned> tone_frequencies() const {
        std::vector<unsigned> f;
        for (const auto& t : s_.port.tones()) {
            f.push_back(t.frequency);
        }
        return f;
    }

    qrv::ScreenFixture s_;
    // Must stay above dir_, which is initialised from it; members are set up in the order they are
    // declared.
    test_support::ScratchDir scratch_{"qrv_help_viewer"};
    std::filesystem::path dir_ = scratch_.path();
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

std::string numbered_lines(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += "line " + std::to_string(i) + "\n";
    }
    return out;
}

TEST_F(ViewerTest, FirstLevelFrameTitleAndKeyLines) {
    const auto file = write("A.HLP", "@topic Plain\nFirst line\nSecond line\n");
    // A known background, so that the comparison after the viewer closes can detect cells that
    // were not put back.
    s_.fill_pattern();
    const auto before = s_.port.cells();
    script({{kTab,
             [&] {
                 // Frame cells are code page 437 box characters: 0xDA, 0xBF, 0xC0 and 0xD9 are the
                 // corners, 0xC4 and 0xB3 the horizontal and vertical lines.
                 EXPECT_EQ(chr(0, 0), 0xDA);
                 EXPECT_EQ(chr(0, 79), 0xBF);
                 EXPECT_EQ(chr(21, 0), 0xC0);
                 EXPECT_EQ(chr(21, 79), 0xD9);
                 EXPECT_EQ(chr(0, 40), 0xC4);
                 EXPECT_EQ(chr(21, 40), 0xC4);
                 EXPECT_EQ(chr(10, 0), 0xB3);
                 EXPECT_EQ(chr(10, 79), 0xB0) << "the right side is the scroll-bar track";
                 // The title with its brackets takes 15 cells from column 1, and the two that
                 // follow are frame line again.
                 EXPECT_EQ(row(0).substr(1, 17), "[ Plain Title ]\xC4\xC4");
                 EXPECT_EQ(attr(0, 34), kNormal);
                 // At the first level the text begins at row 2, column 2; each nested level moves
                 // it one row down and one column right.
                 EXPECT_EQ(row(2).substr(0, 14), "\xB3 First line  ");
                 EXPECT_EQ(row(3).substr(2, 11), "Second line");
                 EXPECT_EQ(trimmed(22), "Use \x18, \x19, PgUp, PgDn, Home and End keys to "
                                        "browse.             Esc exits window.");
                 EXPECT_EQ(row(23), std::string(80, ' ')) << "no links";
                 EXPECT_EQ(row(24), std::string(80, ' ')) << "level 0 has no zoom line";
                 EXPECT_EQ(attr(2, 2), kNormal);
             }},
            {kEsc}});
    help_show(file.c_str(), "Plain", "Plain Title", -1);
    EXPECT_TRUE(script_done());
    // Tab without links is refused with the error tone.
    EXPECT_EQ(tone_frequencies(), (std::vector<unsigned>{880}));
    EXPECT_EQ(s_.port.cells(), before) << "the screen comes back";
    // The Esc that closed the viewer must not be left for the caller to see.
    EXPECT_EQ(qrv::g_last_key, 0u);
}

TEST_F(ViewerTest, ScrollingEdgesAndScrollBar) {
    const auto file = write("A.HLP", "@topic Long\n" + numbered_lines(60));
    auto top_is = [&](int line) {
        return [this, line] {
            EXPECT_EQ(row(2).substr(2, 10),
                      ("line " + std::to_string(line) + "     ").substr(0, 10));
        };
    };
    script({
        {kUp, top_is(0)},   // at the top: edge beep
        {kPgDn, top_is(0)}, // tones so far: edge
        {kDown, top_is(19)},
        {kPgUp, top_is(20)},
        {kPgUp, top_is(1)}, // up by at most the lines above
        {kEnd, top_is(0)},
        {kDown, top_is(41)}, // last page: edge beep
        {kPgDn, top_is(41)}, // edge beep again
        {kHome, top_is(41)},
        {kX, top_is(0)}, // an unknown key: error tone
        {kEsc, top_is(0)},
    });
    help_show(file.c_str(), "Long", "Long", -1);
    EXPECT_TRUE(script_done());
    // Three edge beeps and the error tone. The edge beep's second tone (1000 Hz for 2/100 s) is
    // shorter than a timer tick and is not heard.
    EXPECT_EQ(tone_frequencies(), (std::vector<unsigned>{750, 750, 750, 880}));
}

TEST_F(ViewerTest, ScrollBarArrowsAndMarker) {
    const auto file = write("A.HLP", "@topic Long\n" + numbered_lines(60));
    const HelpRect r = kHelpRect;
    auto bar = [&](std::uint8_t top, std::uint8_t bottom, int marker) {
        // Captured by value because the checks run inside help_show(), long after the arguments of
        // bar() are gone.
        return [=, this] {
            EXPECT_EQ(chr(0, 79), top);
            EXPECT_EQ(chr(21, 79), bottom);
            for (int row_ = 1; row_ <= 20; ++row_) {
                EXPECT_EQ(chr(row_, 79), row_ == marker ? 0x11 : 0xB0) << "row " << row_;
            }
        };
    };
    // V = 19, N = 60, D = 41: marker row 1 + ((T + 61 / 39) * 19) / 41.
    script({{kDown, bar(0xBF, 0x19, 1 + (1 * 19) / 41)},
            {kPgDn, bar(0x18, 0x19, 1 + (2 * 19) / 41)},
            {kEnd, bar(0x18, 0x19, 1 + (21 * 19) / 41)},
            {kEsc, bar(0x18, 0xD9, 1 + (42 * 19) / 41)}});
    help_show(file.c_str(), "Long", "Long", -1);
    EXPECT_TRUE(script_done());
    // The marker never passes the last text row, and a topic that fits has none.
    EXPECT_EQ(help_scroll_marker_row(r, 0, 10), -1);
    EXPECT_EQ(help_scroll_marker_row(r, 0, 20), -1);
    EXPECT_LE(help_scroll_marker_row(r, 1000, 1200), r.bottom);
}

TEST_F(ViewerTest, AnchorOpensAtItsLine) {
    // The 40 lines after "four" keep the anchored line well before the last page, so it can stand
    // at the top of the window.
    const auto file = write("A.HLP", "@topic Anchored\nzero\none\ntwo\nthree\n@anchor 7\nfour\n" +
                                         numbered_lines(40));
    struct Case {
        int anchor;
        std::string first;
    };
    // Anchor 8 is not in the topic and -1 asks for none; both open at the first line.
    for (const Case& c : {Case{7, "four"}, Case{8, "zero"}, Case{-1, "zero"}}) {
        script({{kEsc, [&] { EXPECT_EQ(row(2).substr(2, 4), c.first) << c.anchor; }}});
        help_show(file.c_str(), "Anchored", "Anchored", c.anchor);
        EXPECT_TRUE(script_done());
    }
}

// Second and Third link to each other and Main links to itself, so a reader can run into a topic
// that is already open. Second and Third have one link each, so there Enter follows it without a
// Tab.
const char* const kLinked = "@topic Main\n"
                            "See [[Second]] and [[Third]].\n"
                            "Back to [[Main]].\n"
                            "@topic Second\n"
                            "Second text, see [[Third]].\n"
                            "@topic Third\n"
                            "Third text, [[Second]] again.\n";

TEST_F(ViewerTest, TabCyclesTheSelectionThroughTheVisibleLinks) {
    const auto file = write("A.HLP", kLinked);
    // Links: "Second" at (2,6), "Third" at (2,17), "Main" at (3,10).
    auto selected = [&](int r, int c) {
        // The columns count from text column 2, and the link markers take no cell: "See " puts
        // Second at 2 + 4 = 6, and "Back to " puts Main at 2 + 8 = 10.
        return [=, this] {
            const struct { int r, c; } links[] = {{2, 6}, {2, 17}, {3, 10}};
            for (const auto& l : links) {
                EXPECT_EQ(attr(l.r, l.c), l.r == r && l.c == c ? kSelected : kLink)
                    << l.r << "," << l.c;
            }
        };
    };
    // The first link is selected on opening. The third Tab wraps from the last link to the first,
    // Shift-Tab wraps back to the last, and Left acts like Shift-Tab.
    script({{kTab, selected(2, 6)},
            {kTab, selected(2, 17)},
            {kTab, selected(3, 10)},
            {kShiftTab, selected(2, 6)},
            {kLeft, selected(3, 10)},
            {kEsc, selected(2, 17)}});
    help_show(file.c_str(), "Main", "Main", -1);
    EXPECT_TRUE(script_done());
    EXPECT_EQ(row(23).empty(), false);
}

TEST_F(ViewerTest, FollowingALinkOpensANestedLevelThatZooms) {
    const auto file = write("A.HLP", kLinked);
    std::vector<std::uint16_t> level0;
    std::vector<std::uint16_t> level1;
    // Enter opens Second at level 1, Z zooms it to the full rectangle, the first Esc undoes the
    // zoom, the second closes level 1 and the third leaves the viewer. Whole screens are kept at
    // levels 0 and 1 to compare with on the way back.
    script({
        {kEnter,
         [&] {
             level0 = s_.port.cells();
             EXPECT_EQ(trimmed(23), "Use Tab and Shift-Tab to move selection.      Press Enter "
                                    "to view selected text.");
         }},
        {kZ,
         [&] {
             level1 = s_.port.cells();
             // The nested frame starts one row and one column further in but shares the right and
             // bottom sides with its parent. Its meeting points are therefore T-pieces, 0xB4 on
             // the right and 0xC1 at the bottom.
             EXPECT_EQ(chr(1, 1), 0xDA);
             EXPECT_EQ(chr(1, 79), 0xB4);
             EXPECT_EQ(chr(21, 1), 0xC1);
             EXPECT_EQ(chr(21, 79), 0xD9);
             EXPECT_EQ(chr(0, 79), 0xBF) << "the parent's corner joins the new frame";
             EXPECT_EQ(chr(0, 0), 0xDA);
             EXPECT_EQ(row(1).substr(2, 10), "[ Second ]");
             EXPECT_EQ(row(3).substr(3, 11), "Second text");
             EXPECT_EQ(trimmed(24), "Press 'Z' to Zoom window in.");
         }},
        {kEsc,
         [&] {
             // Zoomed: the level-0 rectangle, a plain frame with the topic's name.
             EXPECT_EQ(chr(0, 0), 0xDA);
             EXPECT_EQ(chr(0, 79), 0xBF);
             EXPECT_EQ(chr(21, 0), 0xC0);
             EXPECT_EQ(row(0).substr(1, 10), "[ Second ]");
             EXPECT_EQ(row(2).substr(2, 11), "Second text");
             EXPECT_EQ(trimmed(24), "Press 'Z' to Zoom window out.");
         }},
        {kEsc, [&] { EXPECT_EQ(s_.port.cells(), level1) << "Esc first zooms out"; }},
        {kEsc, [&] { EXPECT_EQ(s_.port.cells(), level0) << "the second Esc closes the level"; }},
    });
    help_show(file.c_str(), "Main", "Main", -1);
    EXPECT_TRUE(script_done());
}

TEST_F(ViewerTest, ZAtTheFirstLevelBeepsAtTheEdge) {
    const auto file = write("A.HLP", kLinked);
    // The one tone expected is the edge beep at 750 Hz, not the 880 Hz of an unknown key.
    script({{kZ}, {kEsc}});
    help_show(file.c_str(), "Main", "Main", -1);
    EXPECT_EQ(tone_frequencies(), (std::vector<unsigned>{750}));
}

TEST_F(ViewerTest, ALinkToAnOpenTopicSaysWhereItIs) {
    const auto file = write("A.HLP", kLinked);
    auto says = [&](const std::string& name, int level) {
        // The capture copies the name, which is needed because the string passed in is a temporary
        // that is gone before the check runs.
        return [=, this] {
            EXPECT_NE(s_.port.text().find("'" + name + "' already viewed in"), std::string::npos)
                << s_.port.text();
            EXPECT_NE(s_.port.text().find("window at level " + std::to_string(level) + "."),
                      std::string::npos);
        };
    };
    // Levels in the message count from 1. Two Tabs reach the link to Main, which is open at level
    // 1. After the box is closed, Shift-Tab selects Third, which opens at level 2, and Second
    // follows at level 3. Its link to Third is refused, so one Esc closes the box and three more
    // close the levels.
    script({{kTab},
            {kTab},
            {kEnter}, // Main is the first level
            {kEsc, says("Main", 1)},
            {kShiftTab}, // Third
            {kEnter},
            {kEnter, [&] { EXPECT_EQ(row(3).substr(3, 10), "Third text"); }},  // to Second
            {kEnter, [&] { EXPECT_EQ(row(4).substr(4, 11), "Second text"); }}, // to Third
            {kEsc, says("Third", 2)},
            {kEsc, [&] { EXPECT_EQ(row(4).substr(4, 11), "Second text") << "nothing opened"; }},
            {kEsc},
            {kEsc}});
    help_show(file.c_str(), "Main", "Main", -1);
    EXPECT_TRUE(script_done());
}

TEST_F(ViewerTest, AMissingLinkTargetLeavesTheReaderWhereHeWas) {
    // Link checking is off, since the compiler would otherwise object to the missing target.
    const auto file = write("A.HLP", "@topic Main\nGo to [[Nowhere]].\n", false);
    std::vector<std::uint16_t> before;
    script({{kEnter, [&] { before = s_.port.cells(); }},
            {kEsc,
             [&] {
                 EXPECT_NE(s_.port.text().find("'Nowhere' could not be found."), std::string::npos);
             }},
            {kEsc, [&] { EXPECT_EQ(s_.port.cells(), before); }}});
    help_show(file.c_str(), "Main", "Main", -1);
    EXPECT_TRUE(script_done());
}

TEST_F(ViewerTest, NestingStopsBeforeTheWindowsGetTooSmall) {
    std::string source;
    // T0 to T19 each hold one link, to the next topic. The chain has to be longer than
    // kMaxHelpLevel, or the deepest window would have no link left to refuse.
    for (int i = 0; i < 20; ++i) {
        source += "@topic T" + std::to_string(i) + "\n[[T" + std::to_string(i + 1) + "]]\n";
    }
    source += "@topic T20\nend\n";
    const auto file = write("A.HLP", source);
    std::vector<Step> steps;
    for (int i = 0; i < kMaxHelpLevel; ++i) {
        steps.push_back({kEnter});
    }
    steps.push_back({kEnter, [&] {
                         // Eight characters are "[ T", two digits, " ]" and one frame cell, so the
                         // comparison relies on kMaxHelpLevel having two digits.
                         EXPECT_EQ(row(kMaxHelpLevel).substr(kMaxHelpLevel + 1, 8),
                                   "[ T" + std::to_string(kMaxHelpLevel) + " ]\xC4");
                     }});
    steps.push_back(
        {kEsc,
         [&] { EXPECT_NE(s_.port.text().find("No more help windows fit"), std::string::npos); }});
    // The Esc above closes the message box; these close levels 0 to kMaxHelpLevel, one more than
    // the number of links followed.
    for (int i = 0; i <= kMaxHelpLevel; ++i) {
        steps.push_back({kEsc});
    }
    script(steps);
    help_show(file.c_str(), "T0", "T0", -1);
    EXPECT_TRUE(script_done());
}

TEST_F(ViewerTest, BrowserShowsCapturedReportText) {
    std::string report;
    // Exactly 80 characters, so a side border or scroll bar would overwrite the A or the Z.
    const std::string wide = "A" + std::string(78, '-') + "Z";
    report += wide + "\n";
    for (int i = 0; i < 30; ++i) {
        report += "Report line " + std::to_string(i) + "\n";
    }
    report += "\xFF";
    s_.fill_pattern();
    const auto before = s_.port.cells();
    script({{kPgDn,
             [&] {
                 EXPECT_EQ(row(0).substr(0, 1), "\xC4");
                 EXPECT_EQ(row(0).substr(1, 17), "[ Screen Output ]");
                 EXPECT_EQ(row(0).substr(18), std::string(62, '\xC4')) << "no corners";
                 EXPECT_EQ(row(21), std::string(80, '\xC4'));
                 EXPECT_EQ(row(2), wide) << "80 columns, no sides, no scroll bar";
                 EXPECT_EQ(row(3).substr(0, 13), "Report line 0");
             }},
            // 32 lines (the text ends with a line feed): PgDn stops at the last page.
            {kEsc, [&] { EXPECT_EQ(row(2).substr(0, 14), "Report line 12"); }}});
    // The captured text is handed over first; the next help_show() shows it in place of a topic,
    // which is why its file can be null.
    help_set_browse_text(std::vector<std::uint8_t>(report.begin(), report.end()));
    help_show(nullptr, "", "Screen Output", -1);
    EXPECT_TRUE(script_done());
    EXPECT_EQ(s_.port.cells(), before);
    // The browse flag lasts for one call only.
    script({{kEnter, [&] {
                 EXPECT_NE(s_.port.text().find("Unable to open help file"), std::string::npos);
             }}});
    help_show(nullptr, "", "Screen Output", -1);
    EXPECT_TRUE(script_done());
}

TEST_F(ViewerTest, ErrorsOfTheFirstTopic) {
    const auto file = write("A.HLP", "@topic Main\ntext\n");
    struct Case {
        const char* file;
        const char* topic;
        int result;
        std::string message;
    };
    const std::string missing = (dir_ / "MISSING.HLP").string();
    const Case cases[] = {
        {file.c_str(), "Absent", kBrowseNotFound, "Absent not found."},
        {missing.c_str(), "Main", kBrowseNoFile, "Unable to open help file: "},
    };
    for (const Case& c : cases) {
        // No scripted key is left at this point, so help_browse() has to return its code without
        // waiting for a key. help_show() below turns the same failure into a message box, which
        // Esc closes.
        EXPECT_EQ(help_browse(c.topic, c.topic, -1, {c.file}), c.result) << c.topic;
        s_.fill_pattern();
        const auto before = s_.port.cells();
        script({{kEsc, [&] {
                     EXPECT_NE(s_.port.text().find(c.message), std::string::npos) << s_.port.text();
                 }}});
        help_show(c.file, c.topic, c.topic, -1);
        EXPECT_TRUE(script_done());
        EXPECT_EQ(s_.port.cells(), before);
    }
    // The program's own help file is searched after the one named.
    help_set_program_file(file);
    script({{kEsc, [&] { EXPECT_EQ(row(2).substr(2, 4), "text"); }}});
    help_show(missing.c_str(), "Main", "Main", -1);
    EXPECT_TRUE(script_done());
}

TEST_F(ViewerTest, ShortMemoryReleasesTheParentAndReloadsIt) {
    // 200 lines make 1690 bytes, far more than the text of Child, so the memory Main gives up is
    // enough to load it.
    const std::string big = numbered_lines(200);
    const auto file = write("A.HLP", "@topic Main\n[[Child]]\n" + big + "@topic Child\nchild\n");
    std::vector<std::uint16_t> level0;
    script({{kEnter,
             [&] {
                 level0 = s_.port.cells();
                 // Room for nothing more: the child loads only after Main gave up its text.
                 qrv::heap_set_budget(0);
             }},
            {kEsc,
             [&] {
                 EXPECT_EQ(row(3).substr(3, 5), "child");
                 // Has to happen while Child is still open, because the next Esc reloads Main.
                 qrv::heap_set_budget(1 << 20); // enough again to bring Main back
             }},
            {kEsc, [&] { EXPECT_EQ(s_.port.cells(), level0); }}});
    help_show(file.c_str(), "Main", "Main", -1);
    EXPECT_TRUE(script_done());
}

TEST_F(ViewerTest, AParentThatCannotBeReloadedIsDropped) {
    const std::string big = numbered_lines(200);
    const auto file = write("A.HLP", "@topic Main\n[[Child]]\n" + big + "@topic Child\nchild\n");
    // The budget stays at zero this time, so Child opens on the memory Main released and Main
    // cannot be loaded again when Child closes. Its level is dropped after the message, and no
    // further key is needed to leave.
    script({{kEnter, [&] { qrv::heap_set_budget(0); }},
            {kEsc, [&] { EXPECT_EQ(row(3).substr(3, 5), "child"); }},
            {kEsc, [&] {
                 EXPECT_NE(s_.port.text().find("Memory allocation error."), std::string::npos);
                 EXPECT_NE(s_.port.text().find("Dropping current window."), std::string::npos);
             }}});
    help_show(file.c_str(), "Main", "Main", -1);
    EXPECT_TRUE(script_done());
    // The budget is shared by the whole process, so the zero must not remain for later tests.
    qrv::heap_set_budget(-1);
}

TEST_F(ViewerTest, HelpFilesAreOpenedByDosPath) {
    write("SUITE.HLP", "@topic Dos\nfrom drive H\n");
    dos::DriveConfig drives;
    // Drives are numbered from 0 for A:, which makes 7 the index of H:.
    drives.roots[7] = dir_.string(); // H:
    dos::configure(drives);
    // An empty opener selects the default one, which takes DOS paths.
    help_set_opener({});
    const std::pair<const char*, int> cases[] = {{"H:\\SUITE.HLP", kBrowseDone},
                                                 {"h:\\suite.hlp", kBrowseDone},
                                                 {"H:\\NONE.HLP", kBrowseNoFile}};
    for (const auto& [path, result] : cases) {
        // For the missing file this step is never used, since help_browse() returns before waiting
        // for a key; for that reason script_done() is not checked in this loop.
        script({{kEsc, [&] { EXPECT_EQ(row(2).substr(2, 12), "from drive H"); }}});
        EXPECT_EQ(help_browse("Dos", "Dos", -1, {path}), result) << path;
    }
    std::string error;
    EXPECT_EQ(help_open_dos_file("H:\\NONE.HLP", &error), nullptr);
    EXPECT_FALSE(error.empty());
    // The drive table is process-wide, so it is put back for the tests that follow.
    dos::reset_from_environment();
}

TEST_F(ViewerTest, TheProgramsHelpFileIsFoundWhereverTheProgramRuns) {
    // The suite on H:\SUITE, the current directory on C:\HOME (no help file there).
    std::filesystem::create_directories(dir_ / "c" / "HOME");
    std::filesystem::create_directories(dir_ / "h" / "SUITE");
    write("h/SUITE/PROG.HLP", "@topic Main\nfound beside the program\n");
    dos::DriveConfig drives;
    drives.roots[2] = (dir_ / "c").string();
    drives.roots[7] = (dir_ / "h").string();
    dos::configure(drives);
    dos::set_current_drive(2);
    // The current directory holds no help file, so the one found must come from the program's own
    // directory.
    ASSERT_TRUE(dos::chdir("C:\\HOME"));
    qrv::g_path_state.reset();
    qrv::g_program_dir = "H:\\SUITE\\";
    qrv::g_drive_flags = 0x02 | (2 << 3);
    help_set_opener({});
    // An empty locator brings back the viewer's own search, in place of the one from SetUp() that
    // takes names as they stand.
    help_set_locator({});
    help_set_program_file("PROG.HLP");

    script({{kEsc, [&] { EXPECT_EQ(row(2).substr(2, 24), "found beside the program"); }}});
    help_show_default("Main", "Main");
    EXPECT_TRUE(script_done());
    // The directory where the file was found is remembered.
    EXPECT_EQ(qrv::g_help_dir, "H:\\SUITE\\");

    // A help file that is nowhere: the user is asked for its directory once (Esc leaves the
    // drive menu), then the error box; the second time only the error box.
    help_set_program_file("NONE.HLP");
    // The rounds share one state, and their order matters: the first uses up the single question,
    // the second must do without it.
    for (const bool asked : {true, false}) {
        bool saw_drive_menu = false;
        std::vector<Step> steps;
        if (asked) {
            steps.push_back({kEsc, [&] {
                                 saw_drive_menu =
                                     s_.port.text().find("Select a Drive") != std::string::npos;
                             }});
        }
        // In the second round this is the only step, so its check must find the error box at once;
        // a drive menu would fail it.
        steps.push_back({kEsc, [&] {
                             EXPECT_NE(s_.port.text().find("Unable to open help file: NONE.HLP"),
                                       std::string::npos)
                                 << s_.port.text();
                         }});
        // Forgets the directory found earlier, so that both rounds start their search alike.
        qrv::g_help_dir.clear();
        script(steps);
        help_show_default("Main", "Main");
        EXPECT_TRUE(script_done()) << asked;
        EXPECT_EQ(saw_drive_menu, asked);
    }
    EXPECT_EQ(qrv::g_help_ask, 0);
    dos::reset_from_environment();
}

TEST_F(ViewerTest, MenusShowTheirHelpThroughTheViewer) {
    const auto file = write("PROG.HLP", "@topic Printer Setup\nprinter help\n");
    // Installing sets the program's help file and connects the menus to the viewer, so that
    // menu_show_help() below opens a topic whose name is also the window title.
    help_install(file);
    EXPECT_EQ(std::string(qrv::g_help_file), file);
    script({{kEsc, [&] {
                 EXPECT_EQ(row(0).substr(1, 17), "[ Printer Setup ]");
                 EXPECT_EQ(row(2).substr(2, 12), "printer help");
             }}});
    qrv::menu_show_help("Printer Setup");
    EXPECT_TRUE(script_done());
}

TEST_F(ViewerTest, ABreakOutOfTheViewerLeavesTheScreenAsItWas) {
    const auto file = write("A.HLP", kLinked);
    s_.fill_pattern();
    const auto before = s_.port.cells();
    // Keeps the wait short before the port gives up for want of keys and throws.
    s_.port.idle_limit = 50;
    struct Case {
        std::string label;
        std::vector<Step> steps;
    };
    // The key script runs dry at level 0, zoomed at level 1, and inside a message box.
    const Case cases[] = {
        {"level 0", {}},
        {"zoomed", {{kEnter}, {kZ}}},
        {"message", {{kTab}, {kTab}, {kEnter}}},
    };
    for (const Case& c : cases) {
        script(c.steps);
        EXPECT_THROW(help_show(file.c_str(), "Main", "Main", -1),
                     qrv::bios::MemoryPort::KeysExhausted)
            << c.label;
        // Every window opened on the way must have been closed while the exception passed through.
        // The cases share one picture of the screen, so each has to restore it for the next.
        EXPECT_EQ(qrv::win_depth(), 0) << c.label;
        EXPECT_EQ(s_.port.cells(), before) << c.label;
        EXPECT_EQ(qrv::g_last_key, 0u) << c.label;
    }
}

} // namespace
} // namespace qrv::help
