/*
 * Runs the file picker against four files in C:\ILL on a scripted keyboard and a readable screen,
 * then checks the returned node, the result code and the chain left in g_pick_list. At a key wait
 * the fixture's hook records the list rows first and hands over the next scripted key afterwards,
 * so shown[i] is the screen that key i answers. Keys and callbacks therefore have to be in place
 * before the picker is called. The fixture keeps one window open, so a window depth of 1 after a
 * call means the picker closed all of its own.
 */
#include "lib/bios/heap_budget.h"
#include "lib/bios/keyboard.h"
#include "lib/path/file_picker.h"
#include "lib/path/tests/dos_tree.h"
#include "lib/trap/trap.h"
#include "lib/window/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrv {
namespace {

// Files in C:\ILL: B.ASD (8 bytes), A.ASD (8), C.ASD (4), NOTE.TXT; a full-screen window to show
// the list in (rows from 2, column 1, 30 wide).
struct PickerFixture : DosTree {
    // Stays open for the whole test and accounts for the 1 in the win_depth() checks.
    Window screen{0x10, 0, 0, 25, 80, &colour, nullptr, nullptr, FRAME_NONE};
    PickDesc desc;
    std::vector<std::vector<std::string>> shown; // the list rows at each key wait
    std::vector<unsigned> keys;
    // Index of the next key to hand over; after a call it also tells how many keys the picker
    // asked for.
    size_t next = 0;

    PickerFixture() {
        file("c/ill/b.asd", 8);
        file("c/ill/a.asd", 8);
        file("c/ill/c.asd", 4);
        file("c/ill/note.txt");
        desc.top_row = 2;
        desc.column = 1;
        desc.rows = 10;
        desc.width = 30;
        EXPECT_EQ(win_open(&screen), WIN_OK);
        port.on_wait = [this] {
            std::vector<std::string> rows;
            // Six rows are enough for the empty entry and the three .ASD files, with blank rows
            // below to show where the list ends. The cut at column 1, 30 wide, matches desc.
            for (int r = 2; r < 8; ++r) {
                rows.push_back(trimmed(port.row_text(r).substr(1, 30)));
            }
            shown.push_back(rows);
            // When the script is used up the wait is still recorded but no key is supplied.
            if (next < keys.size()) {
                port.push_key(key_word(keys[next++]));
            }
        };
    }
};

// Filter that keeps a node by returning 1 and drops it by returning 0. The entry without a path is
// the empty one, so lists built with it start at the first file.
int refuse_empty(PickNode* n) {
    return n->path ? 1 : 0;
}

// Enter is pressed without moving, so the node at index 0 is taken. Success with an empty choice
// is a node without a path and PICK_OK, which differs from the null pointer of a picker that chose
// nothing.
TEST(FilePicker, WithoutFilterTheEmptyEntryComesFirst) {
    PickerFixture f;
    f.keys = {KEY_ENTER};
    int code = -1;
    PickNode* node = pick_file(&f.desc, "*.ASD", "C:\\ILL\\", "illustration", code);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->path.has_value()) << "the empty entry was chosen";
    EXPECT_EQ(code, PICK_OK);
    EXPECT_EQ(f.shown[0], (std::vector<std::string>{"", "C:\\ILL\\A.ASD", "C:\\ILL\\B.ASD",
                                                    "C:\\ILL\\C.ASD", "", ""}));
    EXPECT_EQ(node->flags, PICK_CHOSEN);
    EXPECT_EQ(pick_count(), 1) << "only the chosen node is left";
}

TEST(FilePicker, FilterDisplayTextAndChoice) {
    PickerFixture f;
    f.desc.filter = [](PickNode* n) {
        if (!n->path) {
            return 0;
        }
        // The filter may also set the text of the row. This changes only what is shown: the choice
        // below still carries its full path.
        n->display = std::string("File ") + std::string(n->find.name_view());
        return 1;
    };
    f.keys = {KEY_DOWN, KEY_ENTER};
    int code = -1;
    PickNode* node = pick_file(&f.desc, "*.ASD", "C:\\ILL\\", "illustration", code);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(*node->path, "C:\\ILL\\B.ASD");
    EXPECT_EQ(f.shown[0][0], "File A.ASD") << "with a filter that refuses it, the first file leads";
}

// Sizes are C 4, D 4, A 8 and B 8, so there are two pairs of equals. Each pair has to keep its
// scan order, C before D and A before B.
TEST(FilePicker, SortKeepsTheScanOrderOfEqualEntries) {
    PickerFixture f;
    f.file("c/ill/d.asd", 4);
    f.desc.filter = refuse_empty;
    f.desc.compare = [](const PickNode* a, const PickNode* b) {
        // A negative result puts a first: C against A gives 4 - 8 = -4. The sizes here are far too
        // small for the int subtraction to overflow.
        return static_cast<int>(a->find.size) - static_cast<int>(b->find.size);
    };
    int code = -1;
    pick_build_list(&f.desc, "C:\\ILL\\", "*.ASD", code);
    std::vector<std::string> order;
    for (PickNode* n = g_pick_list; n; n = n->next) {
        order.push_back(std::string(n->find.name_view()));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"C.ASD", "D.ASD", "A.ASD", "B.ASD"}));
    EXPECT_EQ(code, PICK_OK);
    // Links stay, contents move: walking back gives the reverse.
    std::vector<std::string> back;
    // Indexes count from 0, so 3 is the last of the four nodes.
    PickNode* tail = pick_node_at(3);
    for (PickNode* n = tail; n; n = n->prev) {
        back.push_back(std::string(n->find.name_view()));
    }
    EXPECT_EQ(back, (std::vector<std::string>{"B.ASD", "A.ASD", "D.ASD", "C.ASD"}));
}

// Space marks A at index 0, two Downs lead to C at index 2, which is marked too, and Up then Enter
// chooses B. All three nodes stay on the chain, where an unmarked one would have been freed, and
// the flags tell them apart: 2 for marked, 1 for chosen.
TEST(FilePicker, MarkedNodesStayForTheCaller) {
    PickerFixture f;
    f.desc.filter = refuse_empty;
    f.desc.key = [](void*, int index) -> ListAction {
        // The callback fetches the key itself and has to leave it in g_last_key, because
        // LIST_NAVIGATE hands the handling of that key back to the list.
        g_last_key = kbd_get_key();
        if (g_last_key == ' ') {
            pick_node_at(index)->flags |= PICK_MARKED;
            return LIST_REDRAW;
        }
        return LIST_NAVIGATE;
    };
    f.keys = {' ', KEY_DOWN, KEY_DOWN, ' ', KEY_UP, KEY_ENTER};
    int code = -1;
    PickNode* node = pick_file(&f.desc, "*.ASD", "C:\\ILL\\", "illustration", code);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(*node->path, "C:\\ILL\\B.ASD");
    std::vector<std::string> left;
    for (PickNode* n = g_pick_list; n; n = n->next) {
        left.push_back(std::string(n->find.name_view()) + ":" + std::to_string(n->flags));
    }
    EXPECT_EQ(left, (std::vector<std::string>{"A.ASD:2", "B.ASD:1", "C.ASD:2"}));
}

// Down leads to B at index 1, Del removes it and leaves the list, and the picker shows the
// shortened chain A, C with the bar at index 1. Enter therefore chooses C without another Down.
TEST(FilePicker, AnswerSixteenShowsTheListAgain) {
    PickerFixture f;
    f.desc.filter = refuse_empty;
    f.desc.key = [](void*, int index) -> ListAction {
        g_last_key = kbd_get_key();
        if (g_last_key == KEY_DEL) {
            PickNode* n = pick_node_at(index);
            // Unlink before freeing, or the neighbours would still point at the freed node.
            pick_unlink_node(n);
            pick_free_node(n);
            // The follower of the deleted node has moved up to this index, so the bar starts on
            // it.
            g_pick_start = index;
            return LIST_LEAVE_KEEP_BAR;
        }
        return LIST_NAVIGATE;
    };
    f.keys = {KEY_DOWN, KEY_DEL, KEY_ENTER};
    int code = -1;
    PickNode* node = pick_file(&f.desc, "*.ASD", "C:\\ILL\\", "illustration", code);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(*node->path, "C:\\ILL\\C.ASD") << "the list starts again at the deleted place";
    // Waits 0 and 1 belong to Down and Del; wait 2 is the first one after the deletion.
    EXPECT_EQ(f.shown[2],
              (std::vector<std::string>{"C:\\ILL\\A.ASD", "C:\\ILL\\C.ASD", "", "", "", ""}));
}

TEST(FilePicker, NothingFound) {
    PickerFixture f;
    f.desc.filter = [](PickNode*) { return 0; };
    int code = -1;
    EXPECT_EQ(pick_file(&f.desc, "*.ASD", "C:\\ILL\\", "illustration", code), nullptr);
    EXPECT_EQ(code, PICK_NOTHING) << "all refused is as an empty directory";
    EXPECT_EQ(pick_file(&f.desc, "*.XYZ", "C:\\ILL\\", "illustration", code), nullptr);
    EXPECT_EQ(code, PICK_NOTHING);
    EXPECT_EQ(g_pick_list, nullptr);
    // Without a filter the empty entry would be acceptable, yet it does not make a list by itself:
    // C:\SUITE holds no .ASD file and the answer is still PICK_NOTHING.
    f.desc.filter = nullptr;
    EXPECT_EQ(pick_file(&f.desc, "*.ASD", "E", "illustration", code), nullptr);
    EXPECT_EQ(code, PICK_NOTHING) << "a template that finds nothing";
    EXPECT_EQ(win_depth(), 1);
}

TEST(FilePicker, AskedPlaceWithNothingUsableAsksAgainAndEscEnds) {
    PickerFixture f;
    f.desc.filter = refuse_empty;
    // The template "U": the drive menu (A:, B:, C:, D:): End, Enter gives D:, whose root has no
    // subdirectories and is chosen; D: holds no .ASD file: the box; a key asks again; D: again;
    // the box; Esc ends.
    f.keys = {KEY_END, KEY_ENTER, 'k', KEY_END, KEY_ENTER, KEY_ESC};
    int code = -1;
    std::vector<std::string> box;
    EXPECT_EQ(pick_file(&f.desc, "*.ASD", "U", "illustration", code), nullptr);
    // Esc gives PICK_OK with a null node, so a caller has to test the node as well as the code.
    EXPECT_EQ(code, PICK_OK);
    EXPECT_EQ(f.next, f.keys.size());
    EXPECT_EQ(win_depth(), 1);
}

TEST(FilePicker, SearchGoesOnToTheNextPlace) {
    PickerFixture f;
    f.desc.filter = [](PickNode* n) {
        // Refuses the empty entry and whatever lies under C:\SUITE, so the place found by E yields
        // no usable node. U is not reached, since Q already gives a list.
        return n->path && n->path->find("SUITE") == std::string::npos ? 1 : 0;
    };
    f.file("c/suite/x.asd");
    ::setenv("QRV", "C:\\ILL", 1);
    // E finds C:\SUITE\X.ASD, which the filter refuses: the box, a key, then Q finds C:\ILL.
    f.keys = {'k', KEY_ENTER};
    int code = -1;
    PickNode* node = pick_file(&f.desc, "*.ASD", "EQU", "illustration", code);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(*node->path, "C:\\ILL\\A.ASD");
}

TEST(FilePicker, NotEnoughMemory) {
    {
        PickerFixture f;
        // The message box needs its save buffer before the budget drops to 0, otherwise there
        // would be no memory left to report the shortage with.
        ASSERT_EQ(win_alloc_save(&g_msg_window), WIN_OK); // kept from start-up
        heap_set_budget(0);
        f.keys = {'k'};
        int code = -1;
        EXPECT_EQ(pick_file(&f.desc, "*.ASD", "C:\\ILL\\", "illustration", code), nullptr);
        EXPECT_EQ(code, PICK_NO_MEMORY);
        EXPECT_EQ(g_pick_list, nullptr);
        EXPECT_EQ(f.next, 1u) << "the message waited for a key";
    }
    {
        PickerFixture f;
        ASSERT_EQ(win_alloc_save(&g_msg_window), WIN_OK);
        // Room for the "Please Wait ..." box (3 x 22 cells), the empty entry and two files.
        heap_set_budget(3 * 22 * 2 + 3 * static_cast<long long>(sizeof(PickNode) + 80));
        f.desc.filter = refuse_empty;
        // The first key answers the memory message; the other two work on the list of what did
        // fit, A and B without C. That is why the list is looked for in shown[1].
        f.keys = {'k', KEY_DOWN, KEY_ENTER};
        int code = -1;
        PickNode* node = pick_file(&f.desc, "*.ASD", "C:\\ILL\\", "illustration", code);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(code, PICK_OK);
        EXPECT_EQ(*node->path, "C:\\ILL\\B.ASD");
        EXPECT_EQ(f.shown[1],
                  (std::vector<std::string>{"C:\\ILL\\A.ASD", "C:\\ILL\\B.ASD", "", "", "", ""}))
            << "the list is abbreviated";
        // The chosen node is still on the chain, so it is given back before the budget is lifted.
        pick_free_list();
        heap_set_budget(-1);
    }
}

// The budget of 132 bytes covers just the waiting box, so not even the first node fits. There is
// no shortened list to offer then, and the result is null.
TEST(FilePicker, BuildListWithoutMemoryTellsAndKeepsNothing) {
    PickerFixture f;
    ASSERT_EQ(win_alloc_save(&g_msg_window), WIN_OK);
    heap_set_budget(3 * 22 * 2);
    f.keys = {'k'};
    int code = -1;
    EXPECT_EQ(pick_build_list(&f.desc, "C:\\ILL\\", "*.ASD", code), nullptr);
    EXPECT_EQ(code, PICK_NO_MEMORY);
    EXPECT_EQ(f.next, 1u) << "the message waited for a key";
    heap_set_budget(-1);
}

// A path_check that returns 0 ends the call without a key. The code stays PICK_OK, and the depths
// show that no trap point or window is left behind.
TEST(FilePicker, RefusedDirectoryAbandonsThePicker) {
    PickerFixture f;
    f.desc.path_check = [](const std::string&) { return 0; };
    int code = -1;
    EXPECT_EQ(pick_file(&f.desc, "*.ASD", "C:\\ILL\\", "illustration", code), nullptr);
    EXPECT_EQ(code, PICK_OK);
    EXPECT_EQ(trap_depth(), 0);
    EXPECT_EQ(win_depth(), 1);
}

TEST(FilePicker, ResetFreesTheChainAndGivesItsMemoryBack) {
    PickerFixture f;
    // Set before the list is built, so that the nodes are charged to it and their release can be
    // measured.
    heap_set_budget(100000);
    int code = -1;
    ASSERT_NE(pick_build_list(&f.desc, "C:\\ILL\\", "*.ASD", code), nullptr);
    // The empty entry and three .ASD files; NOTE.TXT does not match.
    ASSERT_EQ(pick_count(), 4);
    ASSERT_LT(heap_left(), 100000) << "the nodes take from the budget";
    // A value other than 0, so that the check below proves the reset clears it.
    g_pick_start = 3;
    g_picker_state.reset();
    EXPECT_EQ(g_pick_list, nullptr);
    EXPECT_EQ(g_pick_desc, nullptr);
    EXPECT_EQ(g_pick_start, 0);
    EXPECT_EQ(heap_left(), 100000) << "every node was freed";
    heap_set_budget(-1);
}

} // namespace
} // namespace qrv
