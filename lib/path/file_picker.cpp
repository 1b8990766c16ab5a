/*
 * Finds the files that match a pattern, keeps them in a doubly linked chain and lets the user pick
 * one. pick_file settles the directory, has pick_scan fill and filter the chain, shows it with
 * pick_show_list and frees the nodes that carry no flag. pick_build_list does the scan and sort
 * without the display. The chain, the current descriptor and the start position are shared through
 * g_picker_state, so one list exists at a time and a new pick frees the old one. Each node is
 * charged to the heap budget and must be released through pick_free_node.
 */
#include "lib/path/file_picker.h"

#include "lib/bios/heap_budget.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/video.h"
#include "lib/path/path_search.h"
#include "lib/trap/trap.h"
#include "lib/window/message_box.h"
#include "lib/window/screen_settings.h"

#include <algorithm>
#include <utility>

namespace qrv {

PickerState g_picker_state;
// The three references are names for members of g_picker_state. They must be defined after it, and
// they stay valid across a reset, which assigns to the same object.
PickNode*& g_pick_list = g_picker_state.pick_list;
const PickDesc*& g_pick_desc = g_picker_state.pick_desc;
int& g_pick_start = g_picker_state.pick_start;

void PickerState::reset() {
    // The nodes are freed first, because the assignment that follows would drop the only pointer
    // to them and their share of the budget.
    while (PickNode* node = pick_list) {
        pick_list = node->next;
        pick_free_node(node);
    }
    *this = PickerState{};
}

namespace {

// What a node costs the heap budget: the record and room for a DOS path.
constexpr size_t kNodeCost = sizeof(PickNode) + 80;

// Walks the chain from its head, so each append costs a pass over the nodes already stored.
PickNode* last_node() {
    PickNode* n = g_pick_list;
    while (n && n->next) {
        n = n->next;
    }
    return n;
}

void append(PickNode* node) {
    if (PickNode* tail = last_node()) {
        tail->next = node;
        node->prev = tail;
    } else {
        g_pick_list = node;
    }
}

// Exchanges what two nodes hold and leaves their links alone. After a sort a kept node pointer has
// the same position but may describe another file.
void swap_contents(PickNode& a, PickNode& b) {
    std::swap(a.flags, b.flags);
    std::swap(a.path, b.path);
    std::swap(a.find, b.find);
    std::swap(a.display, b.display);
    std::swap(a.extra, b.extra);
}

// The chain holds nothing, or only an entry with neither path nor successor.
bool chain_empty() {
    return !g_pick_list || (!g_pick_list->path && !g_pick_list->next);
}

void message(const char* line1, const char* line2) {
    if (msg_show(line1, line2, nullptr) == WIN_OK) {
        kbd_get_key();
        msg_close();
    }
}

// After a scan that ran out of memory: with nothing kept the list is dropped (code 12), with
// nodes kept the list is abbreviated (code 0); the user is told either way.
void report_short_memory(int scanned, int& code) {
    pick_hide_wait();
    if (scanned == -1) {
        message("", "Not enough memory to perform this function.");
        pick_free_list();
        return;
    }
    message("Not enough memory to display all selections.",
            "List will be abbreviated to available memory");
    code = PICK_OK;
}

} // namespace

// Returns null when the budget refuses the charge. The node comes unlinked, and the caller adds it
// to the chain.
PickNode* pick_new_node() {
    if (!heap_take(kNodeCost)) {
        return nullptr;
    }
    return new PickNode();
}

// Accepts null. It does not touch the neighbours, so a node still in a living chain must be
// unlinked first.
void pick_free_node(PickNode* node) {
    if (node) {
        delete node;
        heap_give(kNodeCost);
    }
}

void pick_unlink_node(PickNode* node) {
    if (!node) {
        return;
    }
    // A node with no predecessor moves the head only if it is the head, so unlinking one that was
    // never in the chain leaves the list as it was.
    if (node->prev) {
        node->prev->next = node->next;
    } else if (g_pick_list == node) {
        g_pick_list = node->next;
    }
    if (node->next) {
        node->next->prev = node->prev;
    }
    node->prev = node->next = nullptr;
}

void pick_drop_unchosen() {
    for (PickNode* n = g_pick_list; n;) {
        // The successor is read first, as unlinking clears the node's links and freeing ends its
        // life.
        PickNode* next = n->next;
        if (n->flags == 0) {
            pick_unlink_node(n);
            pick_free_node(n);
        }
        n = next;
    }
}

void pick_free_list() {
    while (g_pick_list) {
        PickNode* n = g_pick_list;
        pick_unlink_node(n);
        pick_free_node(n);
    }
}

PickNode* pick_node_at(int n) {
    PickNode* node = g_pick_list;
    for (; node && n > 0; --n) {
        node = node->next;
    }
    // A position past the end has already run into null. A negative one skips the loop and would
    // otherwise give the head.
    return n < 0 ? nullptr : node;
}

int pick_count() {
    int n = 0;
    for (const PickNode* p = g_pick_list; p; p = p->next) {
        ++n;
    }
    return n;
}

void pick_show_wait() {
    Window& window = g_picker_state.wait_window;
    if (win_is_open(&window)) {
        return;
    }
    window.colour = &g_config.colour_popup;
    // If the window cannot open, the work goes on without the notice.
    if (win_open(&window) == WIN_OK) {
        win_put_inside(1, 3, "Please Wait ...");
    }
}

void pick_hide_wait() {
    Window& window = g_picker_state.wait_window;
    if (!win_is_open(&window)) {
        return;
    }
    // win_close acts on the top window, so the notice is closed only while it is on top.
    if (win_top() == &window) {
        win_close();
        win_free(&window);
    }
}

// Appends the matching files to the chain. Returns 0 when all were read, -1 when nothing is left
// to show or the first node was refused, and otherwise the chain's length at the point where
// memory ran out.
int pick_scan(const std::string& dir, const std::string& pattern, int& code) {
    dos::Finder finder;
    dos::FindRecord record;
    if (!finder.first(dir + pattern, 0, record)) {
        code = PICK_NOTHING;
        return -1;
    }
    code = PICK_OK;
    // An empty chain first gets a node without a path. The descriptor's filter is called for that
    // node too and must be able to cope with it.
    if (!g_pick_list) {
        PickNode* empty = pick_new_node();
        if (!empty) {
            code = PICK_NO_MEMORY;
            return -1;
        }
        append(empty);
    }
    int stored = 0;
    int result = 0;
    do {
        PickNode* node = pick_new_node();
        if (!node) {
            code = PICK_NO_MEMORY;
            if (stored == 0) {
                return -1;
            }
            // Counts the pathless node as well and is taken before filtering: three files stored
            // in a new chain give 4. report_short_memory only compares it with -1.
            result = pick_count();
            break;
        }
        append(node);
        node->find = record;
        node->path = dir + std::string(record.name_view());
        ++stored;
    } while (finder.next(record));
    if (g_pick_desc && g_pick_desc->filter) {
        for (PickNode* n = g_pick_list; n;) {
            PickNode* next = n->next;
            if (!g_pick_desc->filter(n)) {
                pick_unlink_node(n);
                pick_free_node(n);
            }
            n = next;
        }
    }
    if (chain_empty()) {
        pick_free_list();
        // Replaces a PICK_NO_MEMORY from the loop above when the filter left no file.
        code = PICK_NOTHING;
        return -1;
    }
    return result;
}

void pick_sort() {
    if (!g_pick_desc || !g_pick_desc->compare || !g_pick_list) {
        return;
    }
    const auto& after = g_pick_desc->compare;
    // Sorts by passes in alternating directions until one makes no exchange. C A B becomes A B C
    // going forward, and the pass back finds nothing to do. Only a result above 0 exchanges, so
    // equal entries keep their order and the loop ends.
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        PickNode* n = g_pick_list;
        for (; n->next; n = n->next) {
            if (after(n, n->next) > 0) {
                swap_contents(*n, *n->next);
                exchanged = true;
            }
        }
        if (!exchanged) {
            break;
        }
        exchanged = false;
        // Starts from the tail, where the forward pass left n.
        for (; n->prev; n = n->prev) {
            if (after(n->prev, n) > 0) {
                swap_contents(*n->prev, *n);
                exchanged = true;
            }
        }
    }
}

int pick_show_list() {
    static const PickDesc kNone;
    const PickDesc& desc = g_pick_desc ? *g_pick_desc : kNone;
    if (desc.compare) {
        pick_sort();
    }
    if (desc.pre_display) {
        desc.pre_display();
    }
    vid_set_cursor_shape(CURSOR_HIDDEN);
    const Window* w = win_top();
    std::vector<uint16_t> title;
    int title_row = 0;
    int title_col = 0;
    // Saves the last 30 cells of the window's top row and puts them back after the list, undoing
    // whatever is written there meanwhile. A window at column 2 and 40 wide has columns 12 to 41
    // saved.
    if (w && w->width >= 30) {
        title.resize(30);
        title_row = w->top;
        title_col = w->left + w->width - 30;
        vid_save_rect(title.data(), title_row, title_col, 1, 30);
    }
    int index = 0;
    for (;;) {
        // Counted anew each round, because the descriptor's key handler may have changed the chain
        // before answering LIST_LEAVE_KEEP_BAR.
        const int count = pick_count();
        if (count == 0) {
            break;
        }
        PickList list;
        list.count = static_cast<uint16_t>(std::min(count, 0xFFFF));
        list.rows = desc.rows;
        list.bar_width = desc.width;
        list.top_row = desc.top_row;
        list.column = desc.column;
        list.items = g_pick_list;
        const size_t width = desc.width;
        list.draw = [width](void*, int i) {
            const PickNode* node = pick_node_at(i);
            std::string text = node && node->display ? *node->display
                               : node && node->path  ? *node->path
                                                     : std::string();
            if (text.size() < width) {
                text.append(width - text.size(), ' ');
            }
            win_puts(text);
        };
        // Lives outside the handler so that the last answer is still known after list_run returns
        // and can decide whether the list runs again.
        int answer = LIST_NAVIGATE;
        list.key = [&desc, &answer](void* items, int i) -> ListAction {
            if (desc.key) {
                answer = desc.key(items, i);
            } else {
                g_last_key = kbd_get_key();
                answer = LIST_NAVIGATE;
            }
            // Enter ends the list even if the descriptor's handler only asked to navigate. Such a
            // handler has to store its key in g_last_key.
            if (answer == LIST_NAVIGATE && g_last_key == KEY_ENTER) {
                answer = LIST_LEAVE;
            }
            return answer;
        };
        // Forces the start into the list: with five entries, 9 becomes 4 and -1 becomes 0.
        index = list_run(&list, std::max(0, std::min(count - 1, g_pick_start)));
        if (answer != LIST_LEAVE_KEEP_BAR) {
            break;
        }
    }
    if (!title.empty()) {
        vid_restore_rect(title.data(), title_row, title_col, 1, 30);
    }
    return index;
}

PickNode* pick_build_list(const PickDesc* desc, const std::string& dir, const std::string& pattern,
                          int& code) {
    // The returned head still belongs to the shared chain. The next build or pick frees it.
    g_pick_desc = desc;
    pick_free_list();
    pick_show_wait();
    const int scanned = pick_scan(dir, pattern, code);
    pick_hide_wait();
    if (code == PICK_NO_MEMORY) {
        report_short_memory(scanned, code);
    }
    if (g_pick_list && desc && desc->compare) {
        pick_sort();
    }
    return g_pick_list;
}

PickNode* pick_file(const PickDesc* desc, const std::string& pattern, const std::string& where,
                    const char* what, int& code) {
    // A backslash marks a single directory. Without one, the text is a row of place letters for
    // path_search_from, and a final U lets the user try another place.
    const bool is_dir = where.find('\\') != std::string::npos;
    const bool ask = !is_dir && !where.empty() && where.back() == 'U';
    g_pick_desc = desc;
    g_pick_start = 0;
    vid_set_cursor_shape(CURSOR_HIDDEN);
    code = PICK_OK;
    PickNode* chosen = nullptr;
    trap_protect([&] {
        pick_free_list();
        size_t letter = 0;
        for (;;) {
            std::string dir = where;
            if (!is_dir) {
                if (!path_search_from(dir, pattern, what, where.c_str(), nullptr, letter)) {
                    // Esc at the prompt is a cancellation, reported as PICK_OK with no node.
                    code = ask && g_last_key == KEY_ESC ? PICK_OK : PICK_NOTHING;
                    break;
                }
            }
            if (desc && desc->path_check && !desc->path_check(dir)) {
                // Leaves the protected block at once. The clean-up after it still runs, and the
                // caller gets null with the code at PICK_OK.
                trap_abort();
            }
            pick_show_wait();
            // pick_scan appends, so what an earlier round left must go first.
            pick_free_list();
            const int scanned = pick_scan(dir, pattern, code);
            if (code == PICK_NOTHING) {
                pick_hide_wait();
                if (!ask) {
                    break;
                }
                win_progress_open();
                win_put_inside(
                    1, 2, txt_format("That disk/directory contains no %ss.", what ? what : ""));
                win_put_inside(2, 2, "Press Esc to exit selection, or any other key");
                win_put_inside(3, 2, "to select another disk/directory.");
                const KeyCode key = kbd_get_key();
                win_progress_close();
                code = PICK_OK;
                if (key == KEY_ESC) {
                    g_last_key = KEY_ESC;
                    break;
                }
                // Go on with the next place (the prompt letter asks again).
                if (where[letter] != 'U') {
                    ++letter;
                }
                continue;
            }
            if (code == PICK_NO_MEMORY) {
                report_short_memory(scanned, code);
            }
            break;
        }
        pick_hide_wait();
        if (g_pick_list) {
            const int index = pick_show_list();
            if (g_last_key == KEY_ENTER) {
                chosen = pick_node_at(index);
            }
        }
    });
    pick_hide_wait();
    if (chosen) {
        // Marked before the others are dropped, since a node with no flags would be freed with
        // them. The returned node stays in the chain and is valid until that is next freed.
        chosen->flags |= PICK_CHOSEN;
    }
    pick_drop_unchosen();
    return chosen;
}

} // namespace qrv
