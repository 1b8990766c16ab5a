// Text in bitmap fonts with the kit's alignment and face codes.
//
// Horizontal alignment: 1 left (the text starts at x), 2 centre (centred on x), 4 right (the text
// ends just before x). Vertical alignment: 8 top (the cell's top row is y), 4 centre (the
// cell's middle row is y), 1 bottom (the cell's bottom row is y). Face: bit 5 (value 32) leaves
// the background unpainted; without it every dot of the character cells is painted, the clear
// ones in the background colour.
#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/font.h"

#include <string_view>

namespace qrv::gfx {

enum HAlign : int { align_left = 1, align_centre = 2, align_right = 4 };
enum VAlign : int { align_bottom = 1, align_middle = 4, align_top = 8 };
inline constexpr int face_transparent = 32;

struct TextState {
    const Font* font = nullptr;
    int colour = 15;
    int background = 0;
    int halign = align_left;
    int valign = align_top;
    int face = face_transparent;
    bool operator==(const TextState&) const = default;
};

// Where a string's cell starts for the state's alignment.
struct TextOrigin {
    int left;
    int top;
};
TextOrigin text_origin(const TextState& st, int x, int y, std::string_view s);

// Draws a string; returns its width in dots. Nothing is drawn without a font.
int draw_text(Bitmap& bm, const TextState& st, int x, int y, std::string_view s);

} // namespace qrv::gfx
