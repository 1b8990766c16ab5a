#pragma once
// The state of the lists and menus: one struct, one instance, reset by test fixtures.

#include <functional>

#include "lib/window/window.h"

namespace qrv {

struct BarMenuItem;

// Shows a topic of a help file; installed by the help viewer.
using HelpViewer = std::function<void(const char* file, const char* topic)>;

// The running list's selection (saved and restored around each list, so that lists nest); the
// pop-up and bar-menu windows, which each call places and
// sizes; while a menu runs, the pop-up menu's help topic and the bar menu's first item; the form
// engine's changed flag the bar menu keeps across its run (null: none); the program's help file
// and the viewer F1 calls (empty: the message box says no help is there).
struct MenuState {
    int list_sel = 0;
    Window popup_window{0x90, 0, 0, 0, 0, nullptr, nullptr, nullptr, FRAME_SINGLE_SHADOW};
    Window bar_window{0x64, 10, 0, 0, 0, nullptr, nullptr, nullptr, FRAME_SINGLE};
    const char* popup_topic = nullptr;
    BarMenuItem* bar_first = nullptr;
    int* field_changed = nullptr;
    const char* help_file = "";
    HelpViewer viewer;

    // The state at program start (both menu windows closed, no viewer); test fixtures call it
    // before each case.
    void reset() { *this = MenuState{}; }
};
extern MenuState g_menu_state;

// The names the library and the programs use, each a member of g_menu_state.
extern int& g_list_sel;
extern Window& g_popup_window;
extern Window& g_bar_window;
extern const char*& g_help_file;

} // namespace qrv
