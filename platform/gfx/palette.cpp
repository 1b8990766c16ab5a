/*
 * Supplies the two fixed starting palettes and the rule that reduces a 16-colour index to an index
 * into the two-colour one.
 */
#include "platform/gfx/palette.h"

namespace qrv::gfx {

Palette default_palette() {
    return Palette{{{0, 0, 0},
                    {0, 0, 170},
                    {0, 170, 0},
                    {0, 170, 170},
                    {170, 0, 0},
                    {170, 0, 170},
                    {170, 85, 0},
                    {170, 170, 170},
                    {85, 85, 85},
                    {85, 85, 255},
                    {85, 255, 85},
                    {85, 255, 255},
                    {255, 85, 85},
                    {255, 85, 255},
                    {255, 255, 85},
                    {255, 255, 255}}};
}

Palette two_colour_palette() {
    // Value initialisation makes all 16 entries black, so only white needs setting.
    Palette p{};
    p[1] = Rgb{255, 255, 255};
    return p;
}

std::uint8_t two_colour(int colour) {
    // Only the low four bits count, so 23 is treated as 7 and gives 1.
    switch (colour & 15) {
    case 1:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return 1;
    default:
        return 0;
    }
}

} // namespace qrv::gfx
