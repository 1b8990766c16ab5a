// The multi-line text field: a section text edited in place inside a fixed rectangle, drawn in a
// proportional font, wrapped by pixel width (text_layout.h). The field knows its screen only
// through a FieldDevice, so its editing rules can be driven without a display.
#pragma once

#include "bio/text_layout.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::bio {

struct SectionRect {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    bool operator==(const SectionRect&) const = default;
};

// The hook sees each key before the field: -1 ends the field (the key is returned), 1 means the
// hook consumed the key, 0 lets the field act on it.
using KeyHook = std::function<int(int& key)>;

struct TextFieldDesc {
    std::string* text = nullptr;
    int max_length = 511;
    std::uint8_t text_colour = 15;
    std::uint8_t background = 1;
    char alignment = 'L'; // 'C' centred, 'L' left, 'R' right, per line
    SectionRect rect;
    KeyHook key_hook;
};

// What the field draws with, measures with and listens to.
class FieldDevice {
public:
    virtual ~FieldDevice() = default;
    virtual int text_width(std::string_view s) = 0;
    virtual int line_height() = 0;
    // Paints (x1, y1)-(x2, y2), corners included.
    virtual void fill(int x1, int y1, int x2, int y2, int colour) = 0;
    // The text's cells painted at (x, y) (top-left), dots in colour, the rest in background.
    virtual void text(int x, int y, std::string_view s, int colour, int background) = 0;
    virtual void beep() = 0;
    virtual int get_key() = 0;
};

inline constexpr int kKeyEsc = 27;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyShiftTab = 143;
inline constexpr int kKeyF1 = 187;
inline constexpr int kKeyHome = 199;
inline constexpr int kKeyUp = 200;
inline constexpr int kKeyPgUp = 201;
inline constexpr int kKeyLeft = 203;
inline constexpr int kKeyRight = 205;
inline constexpr int kKeyEnd = 207;
inline constexpr int kKeyDown = 208;
inline constexpr int kKeyPgDn = 209;
inline constexpr int kKeyDel = 211;

class TextField {
public:
    // Sets the field up from the descriptor: n lines of the font's height centred in the
    // rectangle (1..50), the cursor on the text's start.
    TextField(const TextFieldDesc& desc, FieldDevice& device);

    // Lays all lines out, drawing them when asked.
    void layout(bool draw);
    // Edits until Esc or until the hook ends the field; returns that key.
    int edit();
    // Acts on one key as the field does (no hook); false when the key is refused (the caller
    // beeps). Esc is not handled here.
    bool handle_key(int key);

    std::size_t cursor() const { return cursor_; }
    void set_cursor(std::size_t c) { cursor_ = c; }
    int lines() const { return n_; }
    int top() const { return top_; }
    const std::vector<std::size_t>& line_starts() const { return starts_; }
    // The line the cursor belongs to; lines() when it lies past the last visible line.
    int cursor_line() const { return line_of(cursor_); }
    int cursor_x() const;

private:
    int line_of(std::size_t c) const;
    std::size_t line_end(int line) const;
    int align_offset(std::string_view line) const;
    int x_at(int line, std::size_t c) const;
    void draw_line(int i);
    void draw_cursor(bool shown);
    std::size_t characters() const;
    std::size_t chars_before(std::size_t offset) const;
    std::size_t offset_of_chars(std::size_t count) const;
    // Rewraps from line `first` with the old starts adjusted for the edit; stops as soon as two
    // lines after the first end where they did before.
    void rewrap(int first, std::vector<std::size_t> expected);
    bool insert(char c);
    bool erase_at_cursor();
    bool move_vertical(int delta);

    TextFieldDesc desc_;
    std::string& text_;
    FieldDevice& dev_;
    int h_ = 1;
    int n_ = 1;
    int top_ = 0;
    int w_ = 0;
    std::vector<std::size_t> starts_;
    std::size_t cursor_ = 0;
};

} // namespace qrv::bio
