// Turns the text screen into the bytes an xterm-compatible terminal (or the Linux console) needs
// to show it, sending only what changed since the last frame: the 80x25 cells placed at an
// offset inside a larger terminal, code page 437 as UTF-8, the PC attributes as the 16 ANSI
// colours with blink (colour modes) or as bold, underline, reverse and hidden (monochrome mode),
// and the cursor with its shape.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/video/video.h"

namespace qrv::console {

struct TerminalGeometry {
    int rows = 25;
    int cols = 80;
};

struct TerminalFeatures {
    // Strings of the terminal's description (terminfo); empty when the terminal has none.
    std::string enter_alt_screen = "\x1b[?1049h";
    std::string leave_alt_screen = "\x1b[?1049l";
    std::string hide_cursor = "\x1b[?25l";
    std::string show_cursor = "\x1b[?25h";
    // DECSCUSR: set the cursor style (block or underline).
    bool cursor_style = true;
    // Fewer than 8 colours: the colour modes are shown with the monochrome rules.
    bool colour = true;
};

class TerminalRenderer {
public:
    explicit TerminalRenderer(TerminalFeatures features = {}) : features_(std::move(features)) {}

    // The bytes that set the terminal up (alternate screen, no autowrap, cleared) and that put it
    // back as it was. The reset is built once, so a signal handler can write it as it stands.
    std::string enter_sequence() const;
    std::string leave_sequence() const;

    // Appends what it takes to show the video state on a terminal of the given size. A change of
    // size (or the first frame, or invalidate()) repaints everything; a terminal smaller than
    // 80x25 gets a message instead of the screen.
    void render(const video::Video& video, TerminalGeometry size, std::string& out);
    // Forgets what the terminal shows, so the next frame repaints it whole.
    void invalidate() { valid_ = false; }

    // The SGR sequence for an attribute, from the reset state (for tests and the first cell).
    static std::string sgr_for(std::uint8_t attr, bool monochrome);

private:
    struct Style {
        int fg = -1; // ANSI 0-15, -1 the terminal's default
        int bg = -1;
        bool bold = false, underline = false, reverse = false, blink = false, hidden = false;
        friend bool operator==(const Style&, const Style&) = default;
    };
    static Style style_for(std::uint8_t attr, bool monochrome);
    void set_style(const Style& s, std::string& out);
    void move_to(int row, int col, std::string& out);
    void put_cell(int row, int col, video::Cell c, bool monochrome, std::string& out);
    void render_cursor(const video::TextScreen& text, std::string& out);
    void render_message(const std::string& text, TerminalGeometry size, std::string& out);

    TerminalFeatures features_;
    bool valid_ = false;
    TerminalGeometry size_{};
    int origin_row_ = 0;
    int origin_col_ = 0;
    bool monochrome_ = false;
    std::array<video::Cell, video::kTextCells> shown_{};
    Style style_{};
    int cur_row_ = -1; // terminal cursor, -1 when unknown
    int cur_col_ = -1;
    int cursor_visible_ = -1; // -1 unknown, 0 hidden, 1 shown
    int cursor_style_ = -1;
    std::string message_; // the message on the terminal instead of the screen, if any
};

} // namespace qrv::console
