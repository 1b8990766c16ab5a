#include "lib/window/screen_settings.h"

#include <cstdlib>

namespace qrv {

namespace {

const uint16_t kMonoScreen = 0x07;
const uint16_t kMonoPopup = 0x70;

ScreenColours g_colours{&kMonoScreen, &kMonoScreen, &kMonoPopup,
                        &kMonoPopup,  &kMonoPopup,  &kMonoPopup};
const ScreenColours kDefaults = g_colours;

const uint16_t* g_display_type = nullptr;
int g_shadow_attr = -1;

const uint16_t* pick(const uint16_t* given, const uint16_t* fallback) {
    return given ? given : fallback;
}

} // namespace

const ScreenColours& scr_colours() {
    return g_colours;
}

void scr_bind_colours(const ScreenColours& c) {
    g_colours = {pick(c.screen, kDefaults.screen),   pick(c.backdrop, kDefaults.backdrop),
                 pick(c.popup, kDefaults.popup),     pick(c.bar_menu, kDefaults.bar_menu),
                 pick(c.message, kDefaults.message), pick(c.help_box, kDefaults.help_box)};
}

int scr_display_type() {
    return g_display_type ? *g_display_type : DISPLAY_MONO;
}

void scr_bind_display_type(const uint16_t* display_type) {
    g_display_type = display_type;
}

uint8_t win_shadow_attr() {
    if (g_shadow_attr < 0) {
        g_shadow_attr = std::getenv("COLOR") ? 7 : 8;
    }
    return static_cast<uint8_t>(g_shadow_attr);
}

void win_reset_shadow_attr() {
    g_shadow_attr = -1;
}

} // namespace qrv
