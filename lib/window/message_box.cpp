/*
 * Draws the message, progress, help and notice boxes through the window module, and the title bar
 * straight through the video calls. Most boxes open, write, wait for a key and close in one call.
 * msg_show stops after writing, so its caller must wait and call msg_close, as msg_error and
 * msg_help_box do. The box records live in g_message_box_state.
 */
#include "lib/window/message_box.h"

#include "lib/bios/bios_port.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/video.h"
#include "lib/trap/trap.h"
#include "lib/window/screen_settings.h"
#include "platform/dos/dos_error.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace qrv {

namespace {

constexpr const char* kPressAnyKey = "Press any key to continue.";

// The system's text for the last error: the DOS layer's last error when the last call of that
// layer failed, else the run time's error number (g_rt_errno). The host's errno is not read: by
// the time a box shows, some successful call may have reset it, and the box would give
// "Success" as the reason.
const char* last_error_text() {
    int number = dos::last_error().runtime_errno;
    // A DOS failure may carry the number 0. It is given rt_einval here, so that g_rt_errno, which
    // may concern another call, is not reported in its place.
    if (number == 0 && !dos::last_error().ok()) {
        number = dos::rt_einval;
    }
    if (number == 0) {
        number = g_rt_errno;
    }
    return number != 0 ? std::strerror(number) : "";
}

// Where msg_error takes the last error's text: wiring, set by msg_set_error_text_source.
const char* (*s_error_text)() = last_error_text;

// Opens a library window drawn with the given colour slot; shows the error and returns false
// when it cannot open.
bool open_with(Window& w, const uint16_t* colour, bool show_error) {
    // The window keeps the pointer and not the colour, so the slot must outlive the window's use.
    w.colour = colour;
    const int err = win_open(&w);
    if (err != WIN_OK && show_error) {
        win_error(err);
    }
    return err == WIN_OK;
}

} // namespace

MessageBoxState g_message_box_state;
Window& g_msg_window = g_message_box_state.msg_window;
Window& g_progress_window = g_message_box_state.progress_window;
const char*& g_program_title = g_message_box_state.program_title;
char (&g_notice_version)[32] = g_message_box_state.notice_version;
const char*& g_notice_line = g_message_box_state.notice_line;

int msg_open() {
    // Set at each opening, because reset() replaces the whole window record.
    g_msg_window.colour = &g_config.colour_message;
    return win_open(&g_msg_window);
}

int msg_close() {
    return win_close();
}

int win_error(int code) {
    // Success passes straight through, so a call's result can be handed over directly, as
    // win_progress_close does.
    if (code == WIN_OK) {
        return code;
    }
    // When the message box itself cannot open, the code is returned unshown; reporting that
    // failure here would call this function again without end.
    if (msg_open() != WIN_OK) {
        return code;
    }
    win_put_inside(2, 2, win_error_text(code));
    win_put_inside(3, 2, kPressAnyKey);
    kbd_get_key();
    msg_close();
    return code;
}

int msg_show(const char* line1, const char* line2, const char* line3) {
    const int err = msg_open();
    if (err != WIN_OK) {
        return err;
    }
    win_put_inside(1, 2, line1 ? line1 : "");
    win_put_inside(2, 2, line2 ? line2 : "");
    win_put_inside(3, 2, line3 ? line3 : kPressAnyKey);
    return WIN_OK;
}

void msg_set_error_text_source(const char* (*source)()) {
    s_error_text = source ? source : last_error_text;
}

unsigned msg_error(const char* text, int flag) {
    std::string second;
    if (flag) {
        const char* message = s_error_text();
        second = message ? message : "";
        // Keeps the first line, at most 52 characters. Without a newline find gives npos, and the
        // minimum is 52.
        second = second.substr(0, std::min(second.find('\n'), size_t{52}));
    }
    if (msg_show(text, second.c_str(), nullptr) != WIN_OK) {
        // The key is awaited even without a box, so the caller gets an answer either way.
        return kbd_get_key();
    }
    const KeyCode key = kbd_get_key();
    msg_close();
    return key;
}

void msg_help_box(Window* w, const ScreenItem* items) {
    // A null window, or any failure to open it, leads to the memory message below.
    if (w && win_open(w) == WIN_OK) {
        win_put_items(items);
        kbd_get_key();
        win_close();
        win_free(w);
        return;
    }
    if (msg_show("", "Not enough memory to display help.", nullptr) == WIN_OK) {
        kbd_get_key();
        msg_close();
    }
}

void win_progress_open() {
    open_with(g_progress_window, &g_config.colour_popup, true);
}

void win_progress_close() {
    // win_close takes no window argument, so the progress box must be on top before it is called.
    if (win_is_open(&g_progress_window) && win_top() == &g_progress_window) {
        win_error(win_close());
        win_error(win_free(&g_progress_window));
    }
}

void win_title_bar(const char* caption, int page, int pages) {
    int row = 0;
    int col = 0;
    // The position and shape are saved here and put back at the end, as the drawing moves and
    // hides the cursor.
    const uint16_t shape = vid_get_cursor(&row, &col);
    vid_set_cursor_shape(CURSOR_HIDDEN);
    const uint8_t attr = scr_display_type() == DISPLAY_COLOR ? 0x1E : 0x0F;
    vid_set_cursor(0, 0);
    vid_write_char_attr_n(attr, ' ', bios::kCols);
    const std::string page_text = page > 0 ? txt_format("(Page %d of %d)", page, pages) : "";
    const char* title = g_program_title ? g_program_title : "";
    // The title and caption share 65 columns and the page text takes 15, 80 in all. The title
    // "403(b)" has 6 characters and leaves 59 for the caption; a title over 65 would give a
    // negative width, which is raised to 0.
    const int field = 65 - static_cast<int>(std::strlen(title));
    const std::string bar =
        txt_format("%s%=*s%15s", title, std::max(field, 0), caption ? caption : "", page_text);
    for (size_t i = 0; i < bar.size() && i < static_cast<size_t>(bios::kCols); ++i) {
        vid_write_char(static_cast<uint8_t>(bar[i]));
    }
    vid_set_cursor(row, col);
    vid_set_cursor_shape(shape);
}

void scr_notice_box() {
    // Static, so the record lasts between calls; width and left are worked out afresh each time.
    static Window notice{0x10, 0, 5, 5, 0, nullptr, nullptr, nullptr, FRAME_DOUBLE};
    const std::string version = g_notice_version;
    const std::string line = g_notice_line ? g_notice_line : "";
    const size_t longest = std::max({version.size(), line.size(), std::strlen(kPressAnyKey)});
    // The prompt has 26 characters, so the box is at least 32 wide, with a text field of 28.
    notice.width = static_cast<int>(std::min<size_t>(longest + 6, bios::kCols));
    notice.left = (bios::kCols - notice.width) / 2;
    if (!open_with(notice, &g_config.colour_popup, true)) {
        return;
    }
    const int field = notice.width - 4;
    win_goto(1, 1);
    win_printf("%=*s", field, version);
    win_goto(2, 1);
    win_printf("%=*s", field, line);
    win_goto(3, 1);
    win_printf("%=*s", field, kPressAnyKey);
    kbd_get_key();
    win_close();
    win_free(&notice);
}

} // namespace qrv
