// Turns the console's screens into the picture a window shows: the text screen drawn with the
// built-in fonts (8x16 cells, 640x400 dots), the graphics screen through its palette. Pure, so
// that tests can check what a person would see without a window.
#pragma once

#include "platform/video/video.h"

#include <cstdint>
#include <vector>

namespace qrv::window {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, row-major
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The text colours of the attribute nibbles, as 0x00RRGGBB.
std::uint32_t text_colour(int index);

// Renders the current mode. blink_on: the phase of blinking characters (attribute bit 7) and of
// the cursor; in the off phase blinking characters show only their background and the cursor
// is not drawn.
void render_frame(const video::Video& v, bool blink_on, Frame& out);

} // namespace qrv::window
