#pragma once
// What the windows read from the shared configuration: the display type and the colour slots.
// Start-up points these at the configuration record; until then they point at built-in defaults
// (the monochrome colours).

#include <cstdint>

namespace qrv {

inline constexpr int DISPLAY_MONO = 0;
inline constexpr int DISPLAY_COLOR = 1;
inline constexpr int DISPLAY_LCD = 2;

struct ScreenColours {
    const uint16_t* screen;
    const uint16_t* backdrop;
    const uint16_t* popup;
    const uint16_t* bar_menu;
    const uint16_t* message;
    const uint16_t* help_box;
};

// The colour slots the library's own windows are drawn with.
const ScreenColours& scr_colours();
// Points the library's windows at these slots (null members keep the built-in default).
void scr_bind_colours(const ScreenColours& colours);

// The configured display type (0 monochrome, 1 colour, 2 LCD).
int scr_display_type();
// Where the display type is read from (null: the built-in value, 0).
void scr_bind_display_type(const uint16_t* display_type);

// Shadows are drawn with attribute 8, or 7 when the environment variable COLOR is set (looked up
// the first time a shadow is drawn).
uint8_t win_shadow_attr();
// Forgets the looked-up COLOR value (for tests that change the environment).
void win_reset_shadow_attr();

} // namespace qrv
