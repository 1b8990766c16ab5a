// Sets the viewer's colours in the configuration. Kept apart from the viewer tests, which include
// the window test fixture: its display-type constants clash with the configuration's.
#include "lib/help/tests/viewer_colours.h"
#include "lib/config/client_config.h"

namespace help::testing {

void set_viewer_colours(std::uint16_t normal, std::uint16_t link, std::uint16_t selected) {
    qrv::g_config.colour_screen = normal;
    qrv::g_config.colour_help_1 = link;
    qrv::g_config.colour_help_2 = selected;
}

} // namespace help::testing
