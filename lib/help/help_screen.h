// Drawing of the help viewer: frames and titles, the text of a level with its visible links,
// the scroll bar and the key lines. Everything is written cell by cell in screen coordinates and
// clipped to the 80 x 25 screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "lib/help/help_topic.h"

namespace qrv::help {

// The text rectangle of a level, inclusive rows and columns.
struct HelpRect {
    int top = 2;
    int bottom = 20;
    int left = 2;
    int right = 77;
    int rows() const { return bottom - top + 1; }
    bool operator==(const HelpRect&) const = default;
};

inline constexpr HelpRect kHelpRect{2, 20, 2, 77};
inline constexpr HelpRect kBrowseRect{2, 20, 0, 79};

struct HelpColours {
    std::uint8_t normal = 0x07;
    std::uint8_t link = 0x0F;
    std::uint8_t selected = 0x70;
};

enum class FrameStyle {
    First,  // level 0 of the help viewer and the zoomed window
    Nested, // a nested level, joining its parent's frame
    Browse, // the browser: horizontal lines only
};

// Corner characters of a frame style: top-left, top-right, bottom-left, bottom-right.
struct FrameCorners {
    std::uint8_t tl, tr, bl, br;
};
FrameCorners help_frame_corners(FrameStyle style);

// Writes one cell when it lies on the screen.
void help_put_cell(int row, int col, std::uint8_t attr, std::uint8_t ch);
// Fills the rectangle (clipped) with blanks.
void help_clear_area(int top, int left, int bottom, int right, std::uint8_t attr);

// The frame two rows above, one row below and two columns beside the rectangle, its right
// side as the scroll-bar track, and "[ title ]" on its top line.
void help_draw_frame(const HelpRect& rect, FrameStyle style, std::string_view title,
                     const HelpColours& colours);

// The text of the topic from its top line, with the visible links entered into the topic's
// visible-link list in reading order, then the scroll bar.
void help_draw_window(HelpTopic& topic, const HelpRect& rect, FrameStyle style,
                      const HelpColours& colours);

// Redraws the characters of one visible link in the attribute.
void help_draw_link(const HelpTopic& topic, const VisibleLink& link, const HelpRect& rect,
                    std::uint8_t attr);

// The scroll bar in the frame's right column for top line `top_line` of `lines` lines.
void help_draw_scrollbar(const HelpRect& rect, FrameStyle style, std::uint32_t top_line,
                         std::size_t lines, const HelpColours& colours);
// The row of the scroll marker, or -1 when the bar has none.
int help_scroll_marker_row(const HelpRect& rect, std::uint32_t top_line, std::size_t lines);

// Rows 22 to 24: the keys of the viewer.
void help_key_lines(bool has_links, int level, bool zoomed, const HelpColours& colours);

} // namespace qrv::help
