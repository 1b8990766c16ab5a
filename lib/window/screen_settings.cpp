#include "lib/window/screen_settings.h"

#include <cstdlib>

namespace qrv {

namespace {
int g_shadow_attr = -1;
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
