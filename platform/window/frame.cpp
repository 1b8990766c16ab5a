/*
 * Draws the current screen into a plain array of colours. The mode picks one of two paths: text
 * cells are expanded through the font and their attributes, with the cursor laid over them last,
 * while graphics pixels are looked up in the screen's palette. Either path sets the frame's size
 * itself, so one Frame can be reused across mode changes.
 */
#include "platform/window/frame.h"

#include "platform/gfx/font.h"

namespace qrv::window {

std::uint32_t text_colour(int index) {
    // Only the low four bits count, so any index stays within the 16 standard colours.
    const video::Rgb c = video::standard_palette()[static_cast<std::size_t>(index & 15)];
    return (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

namespace {

void render_text(const video::TextScreen& t, bool blink_on, Frame& out) {
    const gfx::Font& f = gfx::builtin_font_8x16();
    out.width = video::kTextCols * 8;
    out.height = video::kTextRows * 16;
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height),
                      0);
    for (int row = 0; row < video::kTextRows; ++row) {
        for (int col = 0; col < video::kTextCols; ++col) {
            const video::Cell c = t.cell(row, col);
            const std::uint8_t ch = video::cell_char(c);
            const std::uint8_t attr = video::cell_attr(c);
            const std::uint32_t fg = text_colour(attr & 15);
            // The background has three bits because bit 7 means blinking: 0x9E is colour 14 on
            // colour 1, blinking.
            const std::uint32_t bg = text_colour((attr >> 4) & 7);
            const bool hidden = (attr & 0x80) != 0 && !blink_on;
            for (int y = 0; y < 16; ++y) {
                std::uint32_t* dst = out.pixels.data() +
                                     static_cast<std::size_t>(row * 16 + y) * out.width +
                                     static_cast<std::size_t>(col * 8);
                for (int x = 0; x < 8; ++x) {
                    // A hidden character is drawn entirely in its background colour, so the cell
                    // keeps its place in the off phase.
                    dst[x] = !hidden && f.dot(ch, x, y) ? fg : bg;
                }
            }
        }
    }
    if (blink_on && t.cursor_visible()) {
        // Scan lines of the 8-line cursor cell, doubled for the 16-line cells.
        const int start = (t.cursor_shape() >> 8) & 0x1F;
        const int end = t.cursor_shape() & 0x1F;
        const video::Cell c = t.cell(t.cursor_row(), t.cursor_col());
        // The cursor takes the foreground colour of the cell it stands on.
        const std::uint32_t fg = text_colour(video::cell_attr(c) & 15);
        for (int line = start; line <= end && line < 8; ++line) {
            for (int y = line * 2; y < line * 2 + 2; ++y) {
                std::uint32_t* dst = out.pixels.data() +
                                     static_cast<std::size_t>(t.cursor_row() * 16 + y) * out.width +
                                     static_cast<std::size_t>(t.cursor_col() * 8);
                for (int x = 0; x < 8; ++x) {
                    dst[x] = fg;
                }
            }
        }
    }
}

void render_graphics(const video::GraphicsScreen& g, Frame& out) {
    out.width = g.width();
    out.height = g.height();
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    // The palette is converted once per frame, so each pixel costs only a table lookup.
    std::uint32_t lut[16];
    for (std::size_t i = 0; i < 16; ++i) {
        const video::Rgb c = g.palette()[i];
        lut[i] =
            (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
    }
    const auto px = g.pixels();
    for (std::size_t i = 0; i < px.size() && i < out.pixels.size(); ++i) {
        // The mask keeps the index inside the 16 entries whatever the pixel holds.
        out.pixels[i] = lut[px[i] & 15];
    }
}

} // namespace

void render_frame(const video::Video& v, bool blink_on, Frame& out) {
    if (v.text_mode()) {
        render_text(v.text(), blink_on, out);
    } else {
        render_graphics(v.graphics(), out);
    }
}

} // namespace qrv::window
