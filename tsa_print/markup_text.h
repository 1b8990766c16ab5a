// The mark-up of the printed pages' texts and its line layout.
//
// A text is written in one of three font slots (T, X, S). A code group between two "|" sets the
// alignment ("<" left, "=" centre, ">" right) and the slot ("T", "X", "S"); a group always
// starts a new line. "\n" or "\r" ends a line, "\n\n" leaves an empty one. Lines are wrapped at
// blanks to the box width; a word wider than the box is cut inside the word.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tsa_print/rasteriser.h"

namespace qrv::tsaxprnt {

inline constexpr int kSlotT = 0;
inline constexpr int kSlotX = 1;
inline constexpr int kSlotS = 2;

using WidthFn = std::function<int(std::string_view)>;

// Cuts the next line off `text` for a box `width` font pixels wide (`measure` gives a text's
// width in font pixels); the line goes to `out`, the rest of the text is returned.
std::string_view lay_next_line(std::string& out, std::string_view text, int width,
                               const WidthFn& measure);

// What drawing marked-up text needs of the fonts and the rasteriser.
class TextTarget {
public:
    virtual ~TextTarget() = default;
    // Makes the slot current for a box of `width_dp` decipoints: its wrap width (font pixels),
    // line height (points) and point size are measured again.
    virtual void select_slot(int slot, int width_dp) = 0;
    virtual int wrap_width() const = 0;
    virtual int line_height_pt() const = 0;
    virtual int point_size() const = 0;
    virtual int string_width(std::string_view s) const = 0;
    // One line as a text operation at x, y (decipoints) in a box of width_dp; 0 or a
    // rasteriser code.
    virtual int add_line(int x_dp, int y_dp, int width_dp, Align align, std::uint8_t colour,
                         const std::string& line) = 0;
};

struct DrawTextResult {
    int y_pt = 0;  // the y below the last line, in points, rounded up
    int error = 0; // the first failed operation's code (0: none)
};

// Draws a marked-up text at x, y in a box `width` points wide (x shifted right by
// `offset_pt`), starting in slot S, centred.
DrawTextResult lay_draw_text_on(TextTarget& target, int x, int y, int width, int colour,
                                std::string_view text, int offset_pt);

} // namespace qrv::tsaxprnt
