// The 16-entry palette and the two-colour (CGA) colour table.
#pragma once

#include <array>
#include <cstdint>

namespace qrv::gfx {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

using Palette = std::array<Rgb, 16>;

// The palette the VGA display starts with (the standard 16 text colours).
Palette default_palette();
// The palette of the 2-colour display: 0 black, 1 white, the rest unused (black).
Palette two_colour_palette();

// What a 16-colour index becomes on the 2-colour display: light colours (1, 7, 9-15) are
// white (1), dark colours (0, 2-6, 8) black (0). Colour 1 stays 1 because the programs use it as
// the 2-colour display's foreground.
std::uint8_t two_colour(int colour);

} // namespace qrv::gfx
