/*
 * Runs the directory picker, the drive menu and the directory scans against a small made-up drive
 * tree, with scripted keys in place of a user. At each key wait PickerTree first records the
 * screen and then pushes the next key, so in a fresh tree screens[n] is what the user would see
 * just before keys[n] takes effect. The keys must therefore be set before the call under test. The
 * tests then compare the returned path and code, the recorded rows, and the windows and buffers
 * left behind.
 */
#include "lib/bios/keyboard.h"
#include "lib/path/dir_picker.h"
#include "lib/path/tests/dos_tree.h"
#include "lib/window/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrv {
namespace {

// A tree: C:\DATA\2024, C:\DATA\OLD, C:\SUITE, C:\WORK (with files), D:\ empty.
struct PickerTree : DosTree {
    std::vector<std::vector<std::string>> screens; // the rows seen at each key wait
    std::vector<unsigned> keys;
    size_t next = 0;

    PickerTree() {
        mkdir("c/data/2024");
        mkdir("c/data/old");
        mkdir("c/work");
        file("c/work/notes.txt");
        file("c/work/b.dat");
        // The handler captures this, so a PickerTree must not be copied or moved once built. When
        // the script has run out it still records the screen but pushes nothing.
        port.on_wait = [this] {
            std::vector<std::string> rows;
            for (int r = 0; r < 25; ++r) {
                rows.push_back(port.row_text(r));
            }
            screens.push_back(rows);
            if (next < keys.size()) {
                port.push_key(key_word(keys[next++]));
            }
        };
    }
    // The list rows of the directory window (row 5 onwards, column 8, 64 wide) at a wait.
    std::vector<std::string> dir_items(size_t wait, int n) const {
        std::vector<std::string> items;
        for (int r = 0; r < n; ++r) {
            items.push_back(trimmed(screens[wait][static_cast<size_t>(5 + r)].substr(8, 64)));
        }
        return items;
    }
};

TEST(DirPicker, ShowsTheParentWithTheCurrentDirectoryHighlighted) {
    PickerTree t;
    t.keys = {KEY_ENTER};
    std::string path = "C:\\DATA\\";
    uint8_t bar_attr = 0;
    // Wraps the fixture's handler to read the attribute while the list is still on screen; inner
    // holds the old handler, which must still run to supply the key.
    t.port.on_wait = [&t, &bar_attr, inner = t.port.on_wait] {
        bar_attr = t.port.attr(7, 8); // the third item: C:\DATA
        inner();
    };
    EXPECT_EQ(path_pick_dir(path), 0);
    EXPECT_EQ(path, "C:\\DATA\\");
    ASSERT_FALSE(t.screens.empty());
    EXPECT_EQ(t.dir_items(0, 5), (std::vector<std::string>{"Previous Menu", "C:\\", "C:\\DATA",
                                                           "C:\\SUITE", "C:\\WORK"}));
    EXPECT_EQ(bar_attr, 0x07) << "the highlight of 0x70 on a colour attribute 70";
    EXPECT_NE(t.screens[0][4].find("  Choose a Subdirectory  "), std::string::npos);
    EXPECT_NE(t.screens[0][23].find("Esc=Exit Without Selecting"), std::string::npos);
    EXPECT_EQ(win_depth(), 0);
    EXPECT_EQ(win_buffers_in_use(), 0);
}

TEST(DirPicker, KeyScripts) {
    const unsigned D = KEY_DOWN, E = KEY_ENTER, X = KEY_ESC, F10 = KEY_F10;
    const struct {
        const char* name;
        const char* start;
        std::vector<unsigned> keys;
        int result;
        const char* path;
    } cases[] = {
        {"Enter on the root entry chooses the root", "C:\\DATA\\", {KEY_UP, E}, 0, "C:\\"},
        {"F10 opens a subdirectory, Enter chooses in it",
         "C:\\DATA\\",
         {F10, D, E},
         0,
         "C:\\DATA\\2024\\"},
        {"Enter on a subdirectory chooses it", "C:\\DATA\\", {D, D, E}, 0, "C:\\WORK\\"},
        {"Enter on Previous Menu goes up", "C:\\DATA\\2024\\", {KEY_HOME, E, E}, 0, "C:\\DATA\\"},
        {"Esc goes up, and from the root to the drive menu, where Esc cancels",
         "C:\\DATA\\",
         {X, X},
         1,
         ""},
        {"a root start begins in the drive menu", "C:\\", {D, D, E, D, E}, 0, "C:\\"},
        {"a drive chosen in the drive menu: its root with no subdirectories is chosen",
         "",
         {D, D, D, E},
         0,
         "D:\\"},
        {"F10 on the root entry beeps and stays", "C:\\DATA\\", {KEY_UP, F10, E}, 0, "C:\\"},
        {"F10 on a directory without subdirectories says so",
         "C:\\DATA\\",
         {D, D, F10, 'k', E},
         0,
         "C:\\WORK\\"},
        {"the directory left is highlighted", "C:\\WORK\\", {E}, 0, "C:\\WORK\\"},
        {"a lower-case start is upper-cased and still highlighted",
         "c:\\data\\",
         {E},
         0,
         "C:\\DATA\\"},
    };
    for (const auto& c : cases) {
        PickerTree t;
        t.keys = c.keys;
        // Bounds the waiting, so a script that is too short ends in KeysExhausted and fails its
        // own case instead of hanging the run.
        t.port.idle_limit = 10;
        std::string path = c.start;
        int result = -1;
        try {
            result = path_pick_dir(path);
        } catch (const bios::MemoryPort::KeysExhausted&) {
            ADD_FAILURE() << c.name << ": waits for more keys";
            continue;
        }
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(path, c.path) << c.name;
        // Catches a picker that returns too early, which the result and path alone could miss.
        EXPECT_EQ(t.next, c.keys.size()) << c.name << ": every key used";
        EXPECT_EQ(win_depth(), 0) << c.name;
        // The message box may keep its save buffer after use, so whether one buffer is expected
        // depends on its state flag.
        EXPECT_EQ(win_buffers_in_use(), (g_msg_window.state & WIN_HAS_BUFFER) ? 1 : 0)
            << c.name << ": only the message box keeps its buffer";
    }
}

TEST(DirPicker, NoSubdirectoriesMessage) {
    PickerTree t;
    // Two Downs reach C:\WORK, which holds only files, so F10 brings up the message; 'k' dismisses
    // it, the first Esc leads to the drive menu and the second leaves.
    t.keys = {KEY_DOWN, KEY_DOWN, KEY_F10, 'k', KEY_ESC, KEY_ESC};
    std::string path = "C:\\DATA\\";
    path_pick_dir(path);
    bool seen = false;
    for (const auto& rows : t.screens) {
        seen = seen || rows[7].find("This directory has no subdirectories.") != std::string::npos;
    }
    EXPECT_TRUE(seen);
}

TEST(DirPicker, FilesOfTheHighlightedDirectory) {
    PickerTree t;
    // Waits 0 to 2 are in the directory list, ahead of the two Downs and F9. Wait 3 is inside the
    // file list, where Esc closes it, and wait 4 is back in the directory list before Enter.
    t.keys = {KEY_DOWN, KEY_DOWN, KEY_F9, KEY_ESC, KEY_ENTER};
    std::string path = "C:\\DATA\\";
    EXPECT_EQ(path_pick_dir(path), 0);
    // At the wait inside the file list: the files, sorted, in the window at column 63.
    const auto& rows = t.screens[3];
    EXPECT_EQ(trimmed(rows[5].substr(65, 12)), "B.DAT");
    EXPECT_EQ(trimmed(rows[6].substr(65, 12)), "NOTES.TXT");
    EXPECT_EQ(rows[22].substr(8, 56), std::string(56, ' ')) << "key lines blanked";
    EXPECT_EQ(rows[22].substr(64, 8), "F1=Help ");
    EXPECT_EQ(rows[23].substr(64, 8), "Esc=Exit");
    // Back in the directory list the key lines are written again.
    EXPECT_NE(t.screens[4][22].find("Enter=Select"), std::string::npos);
}

TEST(DriveMenu, OnlyTheUsableDrives) {
    PickerTree t;
    ::setenv("ZORURUZAD", "ACD", 1);
    // Three drives fill rows 5 to 7, which puts the separator on row 8, the key lines on rows 9 to
    // 11 and the bottom frame on row 12. End moves to the last drive, D:.
    t.keys = {KEY_END, KEY_ENTER};
    std::string path;
    EXPECT_EQ(dir_pick_drive(path), 0);
    EXPECT_EQ(path, "D:");
    const auto& rows = t.screens[0];
    // Window at row 4, column 4, 20 wide, 3 + 6 high; items from row 5, column 6.
    EXPECT_EQ(rows[5].substr(6, 16), "       A:       ");
    EXPECT_EQ(rows[6].substr(6, 16), "       C:       ");
    EXPECT_EQ(rows[7].substr(6, 16), "       D:       ");
    EXPECT_EQ(rows[4].substr(5, 18), "[ Select a Drive ]");
    EXPECT_EQ(rows[8].substr(4, 20), "\xCC" + std::string(18, '\xCD') + "\xB9");
    EXPECT_EQ(rows[9].substr(6, 7), "F1=Help");
    EXPECT_EQ(rows[11].substr(6, 8), "Esc=Exit");
    EXPECT_EQ(rows[12].substr(4, 1), "\xC8");

    // The index must go back to 0 with a new script, or no key would be pushed. The next wait
    // appends to screens and may move its elements, so rows must not be used from here on.
    t.keys = {KEY_ESC};
    t.next = 0;
    path = "unchanged";
    EXPECT_EQ(dir_pick_drive(path), 1);
    EXPECT_EQ(path, "unchanged");

    ::setenv("ZORURUZAD", "[", 1); // bit 26: no drive letter
    // The mask is not zero, so dir_drive_mask does not fall back to the existing drives, yet no
    // drive letter is in it; the menu answers 3.
    EXPECT_EQ(dir_pick_drive(path), 3);
}

TEST(DriveMenu, ColourDisplayTitleAndSeparator) {
    PickerTree t;
    t.map({{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}});
    t.display_type = DISPLAY_COLOR;
    t.keys = {KEY_F10};
    std::string path;
    EXPECT_EQ(dir_pick_drive(path), 0) << "F10 takes the highlighted drive as Enter does";
    EXPECT_EQ(path, "C:") << "the menu starts on the current drive";
    const auto& rows = t.screens[0];
    EXPECT_EQ(rows[4].substr(5, 18), "  Select a Drive  ");
    // Four drives move the separator down to row 9. On a colour display it starts in the window's
    // first column, without the frame joints of the other test.
    EXPECT_EQ(rows[9].substr(4, 18), std::string(18, '\xCD'));
}

TEST(DirListEntries, SortedNamesWithoutDotsAndMemoryShortage) {
    PickerTree t;
    t.mkdir("c/data/.hidden");
    t.mkdir("c/data/alpha");
    int count = 0;
    const auto names = dir_list_entries(0x10, "C:\\DATA\\", count);
    EXPECT_EQ(names, (std::vector<std::string>{"2024", "ALPHA", "OLD"}));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(dir_list_entries(0, "C:\\WORK\\", count),
              (std::vector<std::string>{"B.DAT", "NOTES.TXT"}));
    EXPECT_EQ(dir_list_entries(0, "C:\\DATA\\", count), std::vector<std::string>{})
        << "directories are not normal files";

    // Allocated before the budget is set, so that the message can still be shown and the six bytes
    // are left to the names.
    ASSERT_EQ(win_alloc_save(&g_msg_window), WIN_OK); // kept from start-up
    heap_set_budget(6);                               // room for "2024" only
    t.keys = {'k'};
    EXPECT_EQ(dir_list_entries(0x10, "C:\\DATA\\", count), std::vector<std::string>{"2024"});
    EXPECT_EQ(count, 1);
    // One wait in total: the three complete scans above asked for no key, and only the shortage
    // message did.
    ASSERT_EQ(t.screens.size(), 1u);
    EXPECT_NE(t.screens[0][7].find("Not enough memory to display all subdirectories."),
              std::string::npos);
    EXPECT_EQ(heap_left(), 6) << "what the scan took is given back";
}

TEST(DirHasSubdirs, OnlyRealSubdirectories) {
    PickerTree t;
    t.mkdir("c/work/.git");
    EXPECT_EQ(dir_has_subdirs("C:\\DATA"), 1);
    // C:\WORK holds two files and .git here, so both kinds of entry are covered at once.
    EXPECT_EQ(dir_has_subdirs("C:\\WORK"), 0) << "files and dot names do not count";
    EXPECT_EQ(dir_has_subdirs("C:\\MISSING"), 0);
}

} // namespace
} // namespace qrv
