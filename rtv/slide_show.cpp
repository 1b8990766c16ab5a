/*
 * Turns the slide selection into a list of table indexes and walks that list, letting the key left
 * in g_show_key by each slide choose the next position.
 */
#include "rtv/slide_show.h"

#include "lib/bios/keyboard.h"
#include "rtv/show_keys.h"

namespace qrv::rtv {

using namespace qrv;

int slide_selection_bit(int k) {
    return k < 5 ? k + 1 : k + 3;
}

bool slide_is_selected(std::uint32_t selection, int k) {
    return ((selection >> slide_selection_bit(k)) & 1u) != 0;
}

SlideList slide_build_list(const std::array<SlideEntry, kSlideCount>& table) {
    SlideList list;
    // Filling with -1 first ends a short list by itself: with slides 0, 3 and 7 selected it reads
    // 0, 3, 7, -1 and so on.
    list.fill(-1);
    std::size_t n = 0;
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (table[k].selected()) {
            list[n++] = static_cast<std::int16_t>(k);
        }
    }
    return list;
}

int show_last_index(int count, const SlideList& list) {
    int n = 0;
    while (n < count && n < kSlideCount && list[static_cast<std::size_t>(n)] != -1) {
        ++n;
    }
    return n - 1;
}

int show_run(int count, const std::array<SlideEntry, kSlideCount>& table, const SlideList& list,
             bool redraw, const std::function<void()>& begin) {
    g_show_key = 0;
    if (begin) {
        begin();
    }
    // An empty list gives -1 here, so the loop stops before any slide, although begin has already
    // run.
    const int last = show_last_index(count, list);
    int n = 0;
    while (g_show_key != KEY_ESC) {
        if (n < 0 || n > last || list[static_cast<std::size_t>(n)] == -1) {
            break;
        }
        g_show_key = 0;
        table[static_cast<std::size_t>(list[static_cast<std::size_t>(n)])].show(redraw);
        // After the first slide, the rest are shown with redraw on, so a slide visited again has
        // its earlier steps repainted.
        redraw = true;
        switch (g_show_key) {
        case 0:
            g_show_key = kbd_get_key();
            break;
        case KEY_HOME:
            n = 0;
            g_show_key = 0;
            break;
        case KEY_PGUP:
            --n;
            break;
        case KEY_END:
            n = last;
            break;
        default:
            ++n;
            break;
        }
    }
    return 0;
}

} // namespace qrv::rtv
