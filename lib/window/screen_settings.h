#pragma once
// What the windows read from the shared configuration record: the display type and the colour
// slots the library's own windows are drawn with.

#include "lib/config/client_config.h"

#include <cstdint>

namespace qrv {

// The configured display type (0 monochrome, 1 colour, 2 LCD).
inline int scr_display_type() {
    return g_config.display_type;
}

// Shadows are drawn with attribute 8, or 7 when the environment variable COLOR is set (looked up
// the first time a shadow is drawn, and again after g_window_state.reset()).
uint8_t win_shadow_attr();

} // namespace qrv
