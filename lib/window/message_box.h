#pragma once
// The message box and the boxes built on it, the progress box, the title bar and the notice box.

#include "lib/window/window.h"
#include "lib/window/window_text.h"

namespace qrv {

// The boxes' state: the message box (type 8; its save buffer is allocated at start-up and kept),
// the progress box, the program's title at the left of the title bar ("403(b)" unless the
// program sets another), the notice box's version text (the program copies its version here)
// and its notice line.
struct MessageBoxState {
    Window msg_window{WIN_TYPE_MESSAGE, 4, 5, 5, 52, nullptr, nullptr, nullptr, FRAME_DOUBLE};
    Window progress_window{0x10, 4, 5, 5, 55, nullptr, nullptr, nullptr, FRAME_DOUBLE};
    const char* program_title = "403(b)";
    char notice_version[32] = "";
    const char* notice_line = "";

    // The state at program start (both boxes closed); test fixtures call it before each case.
    void reset() { *this = MessageBoxState{}; }
};
extern MessageBoxState g_message_box_state;
// The names the library and the programs use, each a member of g_message_box_state.
extern Window& g_msg_window;
extern Window& g_progress_window;
extern const char*& g_program_title;
extern char (&g_notice_version)[32];
extern const char*& g_notice_line;

// For a non-zero code: the code's text in the message box, a key, closed. Returns the code.
int win_error(int code);
int msg_open();
int msg_close();
// Opens the message box with the texts at rows 1, 2 and 3 (a null third text writes "Press any
// key to continue."); the box stays open. Texts are cut to the box.
int msg_show(const char* line1, const char* line2, const char* line3);
// msg_show with the text, on the second line the message for the last error number when flag is
// set, the default third line; waits for a key, closes, returns the key.
unsigned msg_error(const char* text, int flag);
// Where msg_error takes the message for the last error (default: the C library's text for the
// run-time error number of the DOS layer's last error, else for g_rt_errno; empty when neither
// holds one). Null restores the default.
void msg_set_error_text_source(const char* (*source)());
// Opens the window, writes the items, waits for a key, closes and frees it; without memory for
// the window, says so in the message box.
void msg_help_box(Window* w, const ScreenItem* items);

void win_progress_open();
void win_progress_close();

// The title bar on screen row 0: the program title, the caption centred, "(Page n of m)" at the
// right when page > 0.
void win_title_bar(const char* caption, int page, int pages);

// The notice box: the version text and the notice line, centred, until a key is pressed.
void scr_notice_box();

} // namespace qrv
