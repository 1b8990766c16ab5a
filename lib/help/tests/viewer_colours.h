#pragma once

#include <cstdint>

namespace help::testing {

// The configuration's normal (offset 475), link (519) and selected-link (517) colours.
void set_viewer_colours(std::uint16_t normal, std::uint16_t link, std::uint16_t selected);

} // namespace help::testing
