/*
 * Paints frames, text, links, scroll bar and key lines onto the text screen, with every cell
 * written through help_put_cell. help_draw_window walks the topic's indexed bytes from its top
 * line and rebuilds visible_links on the way. help_draw_link later repaints one of those entries
 * by walking the same bytes again, so an entry holds only as long as top_line and the rectangle
 * stay as they were. The frame must be drawn before the window, because the frame's right side
 * would overwrite the arrows and the marker of the scroll bar.
 */
#include "lib/help/help_screen.h"

#include <algorithm>
#include <string>

#include "lib/bios/video.h"
#include "lib/text/txt_format.h"

namespace qrv::help {

namespace {

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;
constexpr std::uint8_t kHLine = 0xC4;
constexpr std::uint8_t kVLine = 0xB3;
constexpr std::uint8_t kTrack = 0xB0;
constexpr std::uint8_t kUpArrow = 0x18;
constexpr std::uint8_t kDownArrow = 0x19;
constexpr std::uint8_t kMarker = 0x11;
// Cells of the frame's top line, counted from just right of the left corner, that are recoloured
// before the title is written.
constexpr int kTitleCells = 34;

void put_text(int row, int col, int limit_col, std::uint8_t attr, std::string_view text) {
    for (const char c : text) {
        // limit_col is the last column that may be written, so a text that is too long is cut
        // there and does not wrap.
        if (col > limit_col) {
            return;
        }
        help_put_cell(row, col++, attr, static_cast<std::uint8_t>(c));
    }
}

// A whole key line: the text padded with blanks to 80 columns.
void key_line(int row, std::string_view text, std::uint8_t attr) {
    // Cutting and padding to the full width means each call also wipes what the row held before;
    // an empty text blanks the row.
    std::string line(text.substr(0, kScreenCols));
    line.resize(kScreenCols, ' ');
    put_text(row, 0, kScreenCols - 1, attr, line);
}

} // namespace

FrameCorners help_frame_corners(FrameStyle style) {
    // Only the top-right and bottom-left corners differ from the plain set.
    if (style == FrameStyle::Nested) {
        return {0xDA, 0xB4, 0xC1, 0xD9};
    }
    return {0xDA, 0xBF, 0xC0, 0xD9};
}

void help_put_cell(int row, int col, std::uint8_t attr, std::uint8_t ch) {
    // Callers may pass positions outside the screen and rely on this test to drop them before the
    // cursor moves.
    if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) {
        return;
    }
    qrv::vid_set_cursor(row, col);
    qrv::vid_write_char_attr(attr, ch);
}

void help_clear_area(int top, int left, int bottom, int right, std::uint8_t attr) {
    // Clipping the bounds first keeps the loops short; an inverted rectangle clears nothing.
    for (int r = std::max(top, 0); r <= std::min(bottom, kScreenRows - 1); ++r) {
        for (int c = std::max(left, 0); c <= std::min(right, kScreenCols - 1); ++c) {
            help_put_cell(r, c, attr, ' ');
        }
    }
}

void help_draw_frame(const HelpRect& rect, FrameStyle style, std::string_view title,
                     const HelpColours& colours) {
    const std::uint8_t a = colours.normal;
    // kHelpRect (rows 2 to 20, columns 2 to 77) gives a frame on rows 0 to 21 and columns 0 to 79,
    // just above the key lines. kBrowseRect reaches past both sides and is clipped to columns 0 to
    // 79.
    const int r0 = std::max(rect.top - 2, 0);
    const int r1 = std::min(rect.bottom + 1, kScreenRows - 1);
    const int c0 = std::max(rect.left - 2, 0);
    const int c1 = std::min(rect.right + 2, kScreenCols - 1);
    if (style == FrameStyle::Browse) {
        for (int c = c0; c <= c1; ++c) {
            help_put_cell(r0, c, a, kHLine);
            help_put_cell(r1, c, a, kHLine);
        }
    } else {
        const FrameCorners k = help_frame_corners(style);
        for (int c = c0 + 1; c < c1; ++c) {
            help_put_cell(r0, c, a, kHLine);
            help_put_cell(r1, c, a, kHLine);
        }
        for (int r = r0 + 1; r < r1; ++r) {
            help_put_cell(r, c0, a, kVLine);
            help_put_cell(r, c1, a, kTrack);
        }
        help_put_cell(r0, c0, a, k.tl);
        help_put_cell(r0, c1, a, k.tr);
        help_put_cell(r1, c0, a, k.bl);
        help_put_cell(r1, c1, a, k.br);
    }
    // The title's cells take the frame colour; the title stops short of the right corner.
    for (int c = c0 + 1; c < c0 + 1 + kTitleCells && c < c1; ++c) {
        // The low byte of the cell read back is its character, which is kept while the attribute
        // is replaced.
        qrv::vid_set_cursor(r0, c);
        const std::uint16_t cell = qrv::vid_read_cell();
        help_put_cell(r0, c, a, static_cast<std::uint8_t>(cell & 0xFF));
    }
    put_text(r0, c0 + 1, c1 - 1, a, qrv::txt_format("[ %s ]", title));
}

int help_scroll_marker_row(const HelpRect& rect, std::uint32_t top_line, std::size_t lines) {
    const long v = rect.rows();
    const long n = static_cast<long>(lines);
    // d is how many lines the topic is longer than the window, held at 1 or more so that the
    // division below cannot be by zero. A topic that fits, or is just one line too long, gets no
    // marker.
    const long d = std::max(n - v, 1L);
    if (d <= 1) {
        return -1;
    }
    const long t = static_cast<long>(top_line);
    const long row = rect.top - 1 + ((t + (v + d + 1) / (2 * v + 1)) * v) / d;
    return static_cast<int>(std::min(row, static_cast<long>(rect.bottom)));
}

void help_draw_scrollbar(const HelpRect& rect, FrameStyle style, std::uint32_t top_line,
                         std::size_t lines, const HelpColours& colours) {
    const int col = rect.right + 2;
    // The bar needs its own column two to the right of the text, so kBrowseRect, whose text
    // reaches column 79, has none.
    if (rect.right >= 78 || col >= kScreenCols) {
        return;
    }
    const std::uint8_t a = colours.normal;
    const FrameCorners k = help_frame_corners(style);
    const long v = rect.rows();
    help_put_cell(rect.top - 2, col, a, top_line > 0 ? kUpArrow : k.tr);
    for (int r = rect.top - 1; r <= rect.bottom; ++r) {
        help_put_cell(r, col, a, kTrack);
    }
    const bool more_below = static_cast<long>(lines) - v > static_cast<long>(top_line);
    help_put_cell(rect.bottom + 1, col, a, more_below ? kDownArrow : k.br);
    // The marker replaces one track cell, so it has to come after the track loop.
    const int marker = help_scroll_marker_row(rect, top_line, lines);
    if (marker >= 0) {
        help_put_cell(marker, col, a, kMarker);
    }
}

void help_draw_window(HelpTopic& topic, const HelpRect& rect, FrameStyle style,
                      const HelpColours& colours) {
    help_clear_area(rect.top - 1, rect.left - 1, rect.bottom, rect.right + 1, colours.normal);
    // Emptied before the early return, so that a released topic does not keep links whose text is
    // gone.
    topic.visible_links.clear();
    const auto& text = topic.text();
    const std::size_t lines = topic.line_count();
    // A released topic still reports its line count, so released() has to be tested separately
    // before any text is read.
    if (topic.released() || lines == 0) {
        help_draw_scrollbar(rect, style, topic.top_line, lines, colours);
        return;
    }
    const std::uint32_t first =
        std::min<std::uint32_t>(topic.top_line, static_cast<std::uint32_t>(lines - 1));
    // A link that began above the top line starts, on screen, at the top left.
    bool in_link = false;
    VisibleLink pending;
    // Searches backwards from the byte before the top line. Whichever link mark comes first
    // decides: an end means no link is open, a start means one runs into the window. At offset 0
    // the loop does not run.
    for (std::size_t i = topic.line_offset(first); i-- > 0;) {
        if (text[i] == kLinkEnd) {
            break;
        }
        if (text[i] == kLinkStart) {
            in_link = true;
            pending.start_row = static_cast<std::uint8_t>(rect.top);
            pending.start_col = static_cast<std::uint8_t>(rect.left);
            pending.text_offset = static_cast<std::uint32_t>(i);
            break;
        }
    }
    auto place = [&](int row, int col) {
        // Once link_room() entries are held, further links are still painted but not entered in
        // the list. The start comes from `pending`, which may have been set on an earlier row.
        if (topic.visible_links.size() < topic.link_room()) {
            VisibleLink link = pending;
            link.end_row = static_cast<std::uint8_t>(row);
            // A link closed at the very start of a row would end left of the text, so its end is
            // held at the left edge.
            link.end_col = static_cast<std::uint8_t>(std::max(col, rect.left));
            topic.visible_links.push_back(link);
        }
    };
    int row = rect.top;
    int col = rect.left;
    for (std::size_t line = first; line < lines && row <= rect.bottom; ++line, ++row) {
        col = rect.left;
        for (std::size_t i = topic.line_offset(line); i < text.size(); ++i) {
            const std::uint8_t b = text[i];
            if (b == 0 || b == kTextEnd) {
                break;
            }
            if (b == 13 || b == 12) {
                continue;
            }
            if (b == kLinkStart) {
                in_link = true;
                pending.start_row = static_cast<std::uint8_t>(row);
                pending.start_col = static_cast<std::uint8_t>(std::min(col, rect.right));
                pending.text_offset = static_cast<std::uint32_t>(i);
                continue;
            }
            if (b == kLinkEnd) {
                if (in_link) {
                    // The end column is inclusive and clipped to the window: with right edge 77,
                    // an end mark met at column 90 gives min(90, 78) - 1 = 77.
                    place(row, std::min(col, rect.right + 1) - 1);
                }
                in_link = false;
                continue;
            }
            // Characters beyond the right edge are not painted, but the column still advances.
            if (col <= rect.right) {
                help_put_cell(row, col, (b & kLinkBit) != 0 ? colours.link : colours.normal,
                              static_cast<std::uint8_t>(b & 0x7F));
            }
            ++col;
        }
    }
    // A link that runs on below the window ends, on screen, at the bottom right.
    if (in_link) {
        // This also closes a link still open when the topic's text runs out above the bottom row.
        place(rect.bottom, rect.right);
    }
    help_draw_scrollbar(rect, style, topic.top_line, lines, colours);
}

void help_draw_link(const HelpTopic& topic, const VisibleLink& link, const HelpRect& rect,
                    std::uint8_t attr) {
    const auto& text = topic.text();
    if (topic.released() || topic.line_count() == 0) {
        return;
    }
    std::size_t i = link.text_offset + 1;
    int row = link.start_row;
    int col = link.start_col;
    const std::uint32_t top_offset =
        topic.line_offset(std::min<std::size_t>(topic.top_line, topic.line_count() - 1));
    // The link began above the window, so the part scrolled off is skipped and painting starts
    // with the first byte of the top line.
    if (link.text_offset < top_offset) {
        i = top_offset;
        row = rect.top;
        col = rect.left;
    }
    for (; i < text.size() && row <= rect.bottom; ++i) {
        const std::uint8_t b = text[i];
        if (b == kLinkEnd || b == kTextEnd) {
            return;
        }
        // A zero byte ends a line, and a link may run over several, so painting goes on at the
        // left edge of the next row.
        if (b == 0) {
            ++row;
            col = rect.left;
            continue;
        }
        // Blanks left unmarked by the indexing, such as a continuation line's indent, keep the
        // colour they have on screen.
        if ((b & kLinkBit) != 0 && col <= rect.right) {
            help_put_cell(row, col, attr, static_cast<std::uint8_t>(b & 0x7F));
        }
        ++col;
    }
}

void help_key_lines(bool has_links, int level, bool zoomed, const HelpColours& colours) {
    // The two character codes are the same as kUpArrow and kDownArrow.
    key_line(22,
             qrv::txt_format("Use %c, %c, PgUp, PgDn, Home and End keys to browse.%13p Esc "
                             "exits window.",
                             24, 25),
             colours.normal);
    // Without links the row is still written, as blanks, to remove the hint of the topic shown
    // before.
    key_line(23,
             has_links ? "Use Tab and Shift-Tab to move selection.      Press Enter to view "
                         "selected text."
                       : "",
             colours.normal);
    // The fixed words take 25 columns and the padded field 55, which fills the 80 columns exactly.
    // Level 0 gets a blank row.
    key_line(24,
             level == 0
                 ? std::string()
                 : qrv::txt_format("Press 'Z' to Zoom window %-55s", zoomed ? "out." : "in."),
             colours.normal);
}

} // namespace qrv::help
