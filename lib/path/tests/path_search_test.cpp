/*
 * Checks the search that tries one place per template letter, and what surrounds it: drive masks,
 * completing and shortening paths, lists of directories in variables, and the search for help
 * files. The tests arrange a host tree, environment variables and the program's directory and
 * flags, then compare the return value and the directory or path handed back. These settings are
 * global to the process, so table rows that change them build a new DosTree each. Where a search
 * asks the user, its keys are queued before the call.
 */
#include "lib/bios/keyboard.h"
#include "lib/path/dir_picker.h"
#include "lib/path/path_search.h"
#include "lib/path/tests/dos_tree.h"
#include "lib/trap/trap.h"
#include "lib/window/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrv {
namespace {

// One row of the table: env and files are set up on a new tree, found is the expected return
// value, and out is the expected directory with its closing backslash.
struct SearchCase {
    const char* name;
    const char* tmpl;
    std::vector<std::pair<const char*, const char*>> env;
    bool floppy_start;
    std::vector<std::string> files; // relative to the tree; drive folders a, c, d
    int found;
    const char* out;
};

TEST(PathSearch, TemplatesEnvironmentAndStartDrive) {
    const SearchCase cases[] = {
        {"QRV without a trailing backslash",
         "QECABW",
         {{"QRV", "D:\\DATA"}},
         false,
         {"d/data/data.qrv", "c/suite/data.qrv"},
         1,
         "D:\\DATA\\"},
        {"QRV ending with a colon", "Q", {{"QRV", "D:"}}, false, {"d/data.qrv"}, 1, "D:\\"},
        {"QRV unset: on to E", "QECABW", {}, false, {"c/suite/data.qrv"}, 1, "C:\\SUITE\\"},
        {"the file is looked for without regard to case",
         "E",
         {},
         false,
         {"c/suite/DATA.QRV"},
         1,
         "C:\\SUITE\\"},
        {"C: VORAND on the program's drive",
         "CE",
         {},
         false,
         {"c/vorand/data.qrv", "c/suite/data.qrv"},
         1,
         "C:\\VORAND\\"},
        {"T: TOLVERN", "QT", {{"TOLVERN", "D:\\T\\"}}, false, {"d/t/data.qrv"}, 1, "D:\\T\\"},
        {"W: the current directory", "W", {}, false, {"c/data.qrv"}, 1, "C:\\"},
        {"unknown letters are skipped", "RXE", {}, false, {"c/suite/data.qrv"}, 1, "C:\\SUITE\\"},
        {"not found: the last directory tested", "EQ", {{"QRV", "D:\\X"}}, false, {}, 0, "D:\\X\\"},
        {"nothing tested: out as it was", "Q", {}, false, {}, 0, "before"},
        {"a floppy start skips W and C",
         "WCA",
         {},
         true,
         {"c/data.qrv", "c/vorand/data.qrv"},
         0,
         "A:\\"},
        {"a floppy start tries an answering A", "WCA", {}, true, {"a/data.qrv"}, 1, "A:\\"},
        {"B is the other floppy", "B", {}, true, {"b/data.qrv"}, 1, "B:\\"},
        {"wildcards", "E", {}, false, {"c/suite/epson.qrd"}, 1, "C:\\SUITE\\"},
    };
    for (const auto& c : cases) {
        // The constructor clears the variables and resets the module's state, so nothing leaks
        // from one row to the next. The row's own variables must be set after it.
        DosTree t;
        for (const auto& [name, value] : c.env) {
            ::setenv(name, value, 1);
        }
        if (c.floppy_start) {
            t.map({{0, "a"}, {2, "c"}, {3, "d"}});
            // The row is recognised by its name. The second call replaces the whole mapping, so B:
            // exists there and A: no longer does, although the program still starts from A:\.
            if (std::string(c.name).find("other") != std::string::npos) {
                t.map({{1, "b"}, {2, "c"}, {3, "d"}});
            }
            g_program_dir = "A:\\";
            g_drive_flags = 0x01 | (2 << 3);
        }
        for (const auto& f : c.files) {
            t.file(f);
        }
        // A marker: if it is still there afterwards, no directory was tested.
        std::string out = "before";
        const std::string file = std::string(c.name) == "wildcards" ? "*.QRD" : "data.qrv";
        EXPECT_EQ(path_search(out, file, "data file", c.tmpl, nullptr), c.found) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
    }
}

TEST(PathSearch, TheBiographyEditorsRestrictedLetters) {
    const struct {
        const char* name;
        const char* program_dir;
        const char* tmpl;
        std::vector<std::string> files;
        int found;
        const char* out;
    } cases[] = {
        {"W needs no hard-disk start", "A:\\", "W", {"c/bio.txt"}, 1, "C:\\"},
        {"C on the program's drive",
         "D:\\P\\",
         "C",
         {"d/vorand/bio.txt", "c/vorand/bio.txt"},
         1,
         "D:\\VORAND\\"},
        {"C falls back to C:", "D:\\P\\", "C", {"c/vorand/bio.txt"}, 1, "C:\\VORAND\\"},
        {"C only from C: on", "A:\\", "C", {"c/vorand/bio.txt"}, 0, "before"},
        {"floppies, T and U are skipped",
         "C:\\SUITE\\",
         "ABTUE",
         {"c/suite/bio.txt"},
         1,
         "C:\\SUITE\\"},
    };
    for (const auto& c : cases) {
        DosTree t;
        ::setenv("TOLVERN", "C:\\", 1);
        t.file("c/bio.txt.not");
        for (const auto& f : c.files) {
            t.file(f);
        }
        g_program_dir = c.program_dir;
        // The rows differ in g_program_dir, not in the flags; W finds the file even with the flags
        // at 0.
        g_drive_flags = 0;
        std::string out = "before";
        EXPECT_EQ(path_search_restricted(out, "bio.txt", c.tmpl), c.found) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
    }
}

TEST(PathSearch, AnAbortInThePromptEndsItsSearchOnly) {
    DosTree t;
    // Aborts while the prompt window is open, which is the moment when a window could be left on
    // the screen.
    path_set_prompt([](const char*, const char*) { trap_abort(); });
    path_set_start_dir("D:\\");
    std::string out;
    {
        // The point the abort returns to. It lives only in this block, so the second search runs
        // without one.
        const TrapScope point;
        EXPECT_THROW(path_search(out, "X.CFG", "data file", "U", nullptr), TrapAbort);
    }
    EXPECT_EQ(win_depth(), 0) << "the prompt window is closed";
    // The next search asks with the usual prompt from the usual place: Esc in the drive menu.
    t.port.push_key(0x011B);
    // The aborting prompt and the start directory were good for one search only. If the prompt
    // were still set, this call would throw; the used-up key shows that the menu really came up.
    EXPECT_NO_THROW(EXPECT_EQ(path_search(out, "X.CFG", "data file", "U", nullptr), 0));
    EXPECT_EQ(t.port.keys_left(), 0u);
    EXPECT_EQ(win_depth(), 0);
}

TEST(PathFull, Cases) {
    DosTree t;
    t.mkdir("c/work");
    // Names without a drive or a leading backslash are completed from this directory.
    ASSERT_TRUE(dos::chdir("C:\\WORK"));
    const struct {
        const char* in;
        const char* out;
        // A flag, not a count: c:\..\..\f steps above the root twice and still gives 1, and the
        // path stays at the root.
        int above;
    } cases[] = {
        {"c:\\a\\.\\b\\..\\x.txt", "C:\\a\\x.txt", 0},
        {"name.txt", "C:\\WORK\\name.txt", 0},
        {"..\\up.txt", "C:\\up.txt", 0},
        {"\\top\\f", "C:\\top\\f", 0},
        {"d:rel", "D:\\rel", 0},
        {"c:\\..\\..\\f", "C:\\f", 1},
        {"C:\\DIR\\", "C:\\DIR\\", 0},
    };
    for (const auto& c : cases) {
        // path_full rewrites its argument in place. The drive letter becomes a capital while the
        // names keep their case, as in C:\a\x.txt.
        std::string p = c.in;
        EXPECT_EQ(path_full(p), c.above) << c.in;
        EXPECT_EQ(p, c.out) << c.in;
    }
    std::string cwd;
    // Drives count from 1 here, so 3 is C: and 26 is Z:, unlike the mapping of the tree where A is
    // 0. The directory comes back without drive or leading backslash.
    EXPECT_EQ(path_getcwd(3, cwd), 0);
    EXPECT_EQ(cwd, "WORK");
    EXPECT_NE(path_getcwd(26, cwd), 0) << "Z: does not exist";
}

TEST(DirPathUp, Cases) {
    const struct {
        const char* in;
        const char* left;
        const char* removed; // null: nothing given back
    } cases[] = {
        {"C:\\A\\B\\", "C:\\A\\", "B"},
        {"C:\\A\\B", "C:\\A\\", "B"},
        {"C:\\LONGER\\", "C:\\", "LONGER"},
        {"C:\\", "", nullptr},
        {"C:", "", nullptr},
        {"", "", nullptr},
        {"ABC\\D\\", "", nullptr},
    };
    for (const auto& c : cases) {
        std::string p = c.in;
        const auto removed = dir_path_up(p);
        EXPECT_EQ(p, c.left) << c.in;
        EXPECT_EQ(removed.has_value(), c.removed != nullptr) << c.in;
        // A failed EXPECT does not end the test, so both sides are checked again before they are
        // read.
        if (removed && c.removed) {
            EXPECT_EQ(*removed, c.removed) << c.in;
        }
    }
}

TEST(DriveMask, FloppiesAreTheMappedOnes) {
    DosTree t;
    // Bit 0 is A:, bit 1 is B: and so on. With the variable unset the mask is 0, which means no
    // limit rather than no drives.
    EXPECT_EQ(path_env_drive_mask(), 0u);
    EXPECT_EQ(dir_drive_mask(), 0b1100u) << "C: and D:, no floppy mapped";
    EXPECT_EQ(dos::floppy_drive_count(), 0);
    t.map({{0, "a"}, {2, "c"}, {3, "d"}});
    EXPECT_EQ(dir_drive_mask(), 0b1101u);
    EXPECT_EQ(dos::floppy_drive_count(), 1);
    t.map({{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}});
    EXPECT_EQ(dir_drive_mask(), 0b1111u);
    EXPECT_EQ(dos::floppy_drive_count(), 2);
}

TEST(DriveMask, ZorurzadLimitsTheDrives) {
    DosTree t;
    ::setenv("ZORURUZAD", "acd", 1);
    EXPECT_EQ(path_env_drive_mask(), 0b1101u);
    // A: is in the mask although the tree maps only C: and D:, so the variable replaces the
    // detected drives instead of narrowing them.
    EXPECT_EQ(dir_drive_mask(), 0b1101u);
    ::setenv("ZORURUZAD", "A!z", 1); // '!' - 65 as a byte is far above 31
    // Case does not matter: z gives bit 25. The '!' gives 33 - 65 = -32, which is 224 as a byte,
    // and is passed over.
    EXPECT_EQ(path_env_drive_mask(), (1u << 0) | (1u << 25));
}

TEST(PathSearchEnv, FindsAlongTheListedDirectories) {
    DosTree t;
    t.file("d/one/prog.cfg");
    t.file("d/two/other.cfg");
    ::setenv("QRVPATHS", "D:\\NONE;D:\\ONE\\;D:\\TWO", 1);
    // The variable that is not set is passed over, and so is D:\NONE, which does not exist. The
    // result is the directory, not the file, and always ends with a backslash, as D:\TWO shows
    // below.
    EXPECT_EQ(path_search_env("prog.cfg", {"UNSET_VARIABLE", "QRVPATHS"}), "D:\\ONE\\");
    EXPECT_EQ(path_search_env("other.cfg", {"QRVPATHS"}), "D:\\TWO\\");
    EXPECT_FALSE(path_search_env("missing.cfg", {"QRVPATHS"}).has_value());
    ::unsetenv("QRVPATHS");
}

TEST(FindHelp, AskedOnceAndRememberedDirectoryFirst) {
    DosTree t;
    // Not there: the user is asked once (Esc in the drive menu)...
    t.port.push_key(0x011B);
    std::string out;
    EXPECT_EQ(path_find_help("TSAX.HLP", out), 0);
    // Asking is switched off even though the user gave no directory.
    EXPECT_EQ(g_help_ask, 0);
    EXPECT_EQ(t.port.keys_left(), 0u);
    // ... and not again: no key is needed now.
    t.port.idle_limit = 5;
    EXPECT_EQ(path_find_help("TSAX.HLP", out), 0);

    // Found along the template: that directory is remembered and searched first.
    t.file("c/suite/one.hlp");
    // Only the asking is off; the places of the template are still searched, so a file that turns
    // up later is found.
    EXPECT_EQ(path_find_help("ONE.HLP", out), 1);
    EXPECT_EQ(out, "C:\\SUITE\\ONE.HLP");
    EXPECT_EQ(g_help_dir, "C:\\SUITE\\");
    ::setenv("QRV", "D:\\H", 1);
    // The file exists in both places, so the result shows which one was searched first.
    t.file("d/h/two.hlp");
    t.file("c/suite/two.hlp");
    EXPECT_EQ(path_find_help("TWO.HLP", out), 1);
    EXPECT_EQ(out, "C:\\SUITE\\TWO.HLP") << "the remembered directory before E and Q";
}

TEST(FindHelp, TheAnswerOfTheUserIsRemembered) {
    DosTree t;
    t.file("d/help/tsax.hlp");
    std::vector<std::string> prompts;
    // Drive menu: Down to D:, Enter; D:\ lists HELP: Down to it (items: Previous Menu, D:\,
    // D:\HELP), Enter.
    for (unsigned code : {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_ENTER}) {
        // Codes below 128 are queued as they are. Those from 128 on become a word with code - 128
        // in the high byte and 0 in the low one: 208 gives 80 << 8 = 0x5000.
        t.port.push_key(static_cast<uint16_t>(code < 128 ? code : (code - 128) << 8));
    }
    t.port.on_wait = [&] {
        // Only the first wait is recorded, while the drive menu is up and no directory has been
        // chosen yet.
        if (prompts.empty()) {
            for (int r = 1; r <= 3; ++r) {
                std::string row = t.port.row_text(r).substr(2, 48);
                // For a blank row find_last_not_of returns npos, and adding 1 wraps it to 0, so
                // the row becomes an empty string.
                prompts.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
            }
        }
    };
    std::string out;
    EXPECT_EQ(path_find_help("TSAX.HLP", out), 1);
    EXPECT_EQ(out, "D:\\HELP\\TSAX.HLP");
    EXPECT_EQ(g_help_dir, "D:\\HELP\\");
    EXPECT_EQ(prompts,
              (std::vector<std::string>{"Use these menus to tell where your",
                                        "help files are located.", "(Current: None Selected)"}));
    EXPECT_EQ(win_depth(), 0);
}

} // namespace
} // namespace qrv
