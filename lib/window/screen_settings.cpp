/*
 * Only a negative stored shadow attribute triggers the environment lookup; later calls reuse the
 * result.
 */
#include "lib/window/screen_settings.h"

#include <cstdlib>

#include "lib/window/window.h"

namespace qrv {

uint8_t win_shadow_attr() {
    int& attr = g_window_state.shadow_attr;
    if (attr < 0) {
        attr = std::getenv("COLOR") ? 7 : 8;
    }
    return static_cast<uint8_t>(attr);
}

} // namespace qrv
