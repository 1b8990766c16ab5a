#include "lib/trap/exh.h"

#include "lib/trap/trap.h"

#include <array>

namespace qrv {

namespace {

std::array<ExitHandler, kExitHandlerSlots> s_handlers;
int s_top = -1;

} // namespace

int exh_push(ExitHandler handler) {
    ++s_top;
    if (s_top < kExitHandlerSlots)
        s_handlers[static_cast<std::size_t>(s_top)] = std::move(handler);
    return s_top;
}

void exh_pop_to(int index) {
    if (index < 0 || index > s_top)
        return;
    for (int i = index; i <= s_top && i < kExitHandlerSlots; ++i)
        s_handlers[static_cast<std::size_t>(i)] = nullptr;
    s_top = index - 1;
}

int exh_depth() {
    return s_top;
}

void exh_run_to(int level) {
    if (level < -1 || s_top <= level)
        return;
    const int first = s_top < kExitHandlerSlots - 1 ? s_top : kExitHandlerSlots - 1;
    for (int i = first; i > level; --i) {
        // Taken out of its slot first, so that a handler never runs twice.
        ExitHandler handler = std::move(s_handlers[static_cast<std::size_t>(i)]);
        s_handlers[static_cast<std::size_t>(i)] = nullptr;
        if (handler)
            trap_protect(handler);
    }
    s_top = level;
}

} // namespace qrv
