// The slide list and the runner that walks it with the agent's keys: Home the first slide, PgUp
// the one before (from the first slide: the end), End the last, Esc the end of the show, any
// other key the next slide.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace qrv::rtv {

inline constexpr int kSlideCount = 12;

struct SlideEntry {
    std::function<bool()> selected;
    std::function<int(bool redraw)> show;
};

// Up to 12 indexes into the slide table, in table order, then -1 when fewer are selected.
using SlideList = std::array<std::int16_t, kSlideCount>;

// The bit of SlideSelection that selects slide k (0-based): 1-5, then 8-14.
int slide_selection_bit(int k);
bool slide_is_selected(std::uint32_t selection, int k);
SlideList slide_build_list(const std::array<SlideEntry, kSlideCount>& table);

// The number of entries before the first -1 (at most count), minus 1.
int show_last_index(int count, const SlideList& list);

// Runs the show. `begin` runs first (the screen background, the picture library and the fonts).
int show_run(int count, const std::array<SlideEntry, kSlideCount>& table, const SlideList& list,
             bool redraw, const std::function<void()>& begin);

} // namespace qrv::rtv
