/*
 * Places a string by its alignment codes and paints it dot by dot into a bitmap. draw_text gets
 * the top left corner from text_origin, then moves a pen right by each character's width, clipping
 * every dot to the bitmap.
 */
#include "platform/gfx/text.h"

#include "platform/gfx/palette.h"

namespace qrv::gfx {

TextOrigin text_origin(const TextState& st, int x, int y, std::string_view s) {
    const int w = st.font != nullptr ? st.font->string_width(s) : 0;
    const int h = st.font != nullptr ? st.font->height() : 0;
    // Left and top need no shift, and an unknown alignment code behaves like them.
    TextOrigin o{x, y};
    if (st.halign == align_centre) {
        o.left = x - w / 2;
    } else if (st.halign == align_right) {
        o.left = x - w;
    }
    if (st.valign == align_middle) {
        o.top = y - h / 2;
    } else if (st.valign == align_bottom) {
        // The + 1 makes y the last row of the cell: height 8 at y = 20 covers rows 13 to 20.
        o.top = y - h + 1;
    }
    return o;
}

int draw_text(Bitmap& bm, const TextState& st, int x, int y, std::string_view s) {
    if (st.font == nullptr) {
        return 0;
    }
    const Font& f = *st.font;
    const TextOrigin o = text_origin(st, x, y, s);
    const bool two = bm.colours() == 2;
    const std::uint8_t fg = two ? two_colour(st.colour) : static_cast<std::uint8_t>(st.colour & 15);
    const std::uint8_t bg =
        two ? two_colour(st.background) : static_cast<std::uint8_t>(st.background & 15);
    const bool paint_bg = (st.face & face_transparent) == 0;
    int pen = o.left;
    for (char ch : s) {
        // Through unsigned char, codes from 128 up stay positive as font indexes.
        const auto c = static_cast<unsigned char>(ch);
        const int w = f.char_width(c);
        for (int row = 0; row < f.height(); ++row) {
            const int py = o.top + row;
            if (py < 0 || py >= bm.height()) {
                continue;
            }
            for (int col = 0; col < w; ++col) {
                const int px = pen + col;
                if (px < 0 || px >= bm.width()) {
                    continue;
                }
                if (f.dot(c, col, row)) {
                    bm.set(px, py, fg);
                } else if (paint_bg) {
                    bm.set(px, py, bg);
                }
            }
        }
        // The pen moves on even for a character clipped away, so the returned width covers the
        // whole string.
        pen += w;
    }
    return pen - o.left;
}

} // namespace qrv::gfx
