#pragma once
// The file picker: finds the directory (given, or through a search template), scans it for a
// pattern into a chain of PickNode records, lets the caller's descriptor filter, describe and
// sort the entries, shows them in a list and returns the chosen node. Marked nodes stay for
// multiple selection.

#include "lib/menu/pick_list.h"
#include "lib/window/window.h"
#include "platform/dos/dos_find.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qrv {

inline constexpr uint8_t PICK_CHOSEN = 0x01;
inline constexpr uint8_t PICK_MARKED = 0x02;

// One entry of the chain. The empty entry that heads a fresh chain has no path.
struct PickNode {
    uint8_t flags = 0;
    std::optional<std::string> path; // the file's full path
    dos::FindRecord find;
    std::optional<std::string> display; // the text shown; nothing shows the path
    std::shared_ptr<void> extra;        // data of the descriptor's callbacks
    PickNode* prev = nullptr;
    PickNode* next = nullptr;
};

struct PickDesc {
    // Non-zero keeps the node (and may set its display text and extra data). Null keeps all.
    std::function<int(PickNode*)> filter;
    // The list's key handling; null reads a key into g_last_key and answers 0.
    ListKey key;
    // > 0 when the first belongs after the second; null keeps the scan order.
    std::function<int(const PickNode*, const PickNode*)> compare;
    std::function<void()> pre_display;
    // 0 refuses the directory (the picker is abandoned).
    std::function<int(const std::string& dir)> path_check;
    uint8_t top_row = 0;
    uint8_t column = 0;
    uint8_t rows = 0;
    uint8_t width = 0;
};

// Result codes of the picker and the scan.
inline constexpr int PICK_OK = 0;
inline constexpr int PICK_NOTHING = 2;
inline constexpr int PICK_NO_MEMORY = 12;

// The picker's state: the chain (head; null when empty), the descriptor of the running picker,
// the list index at which the next display starts (0 at the start of every picker; the
// descriptor's callbacks may change it) and the "Please Wait ..." box.
struct PickerState {
    PickNode* pick_list = nullptr;
    const PickDesc* pick_desc = nullptr;
    int pick_start = 0;
    Window wait_window{0x10, 29, 10, 3, 22, nullptr, nullptr, nullptr, FRAME_DOUBLE};

    // The state at program start: the chain freed, the box closed. Test fixtures call it before
    // and after each case.
    void reset();
};
extern PickerState g_picker_state;
// The names the library and the programs use, each a member of g_picker_state.
extern PickNode*& g_pick_list;
extern const PickDesc*& g_pick_desc;
extern int& g_pick_start;

// The picker. where is a directory when it holds a backslash, else a search template. Returns
// the chosen node (null for none); code receives 0 (success, Esc or an abort), 2 (nothing found)
// or 12 (out of memory with nothing kept).
PickNode* pick_file(const PickDesc* desc, const std::string& pattern, const std::string& where,
                    const char* what, int& code);
// Scans, filters and sorts without showing anything; returns the head.
PickNode* pick_build_list(const PickDesc* desc, const std::string& dir, const std::string& pattern,
                          int& code);
// Appends the files of dir matching the pattern to the chain and filters them. Returns 0; -1 when
// nothing is found, everything was filtered out or memory ran out before the first file; the
// number of nodes when memory ran out later. code as pick_file.
int pick_scan(const std::string& dir, const std::string& pattern, int& code);
void pick_sort();
// Shows the chain in a list and runs it; returns the selected index.
int pick_show_list();

// A zeroed node (null when memory is short).
PickNode* pick_new_node();
void pick_free_node(PickNode* node);
void pick_unlink_node(PickNode* node);
void pick_drop_unchosen();
void pick_free_list();
PickNode* pick_node_at(int n);
int pick_count();
void pick_show_wait();
void pick_hide_wait();

} // namespace qrv
