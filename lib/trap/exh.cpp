#include "lib/trap/exh.h"

#include "lib/trap/trap.h"

#include <array>

namespace qrv {

namespace {

std::array<ExitHandler, kExitHandlerSlots> s_handlers;
// The index of the top handler; -1 when the stack is empty.
int g_exh_top = -1;

} // namespace

int exh_push(ExitHandler handler) {
    ++g_exh_top;
    if (g_exh_top < kExitHandlerSlots)
        s_handlers[static_cast<std::size_t>(g_exh_top)] = std::move(handler);
    return g_exh_top;
}

void exh_pop_to(int index) {
    if (index < 0 || index > g_exh_top)
        return;
    for (int i = index; i <= g_exh_top && i < kExitHandlerSlots; ++i)
        s_handlers[static_cast<std::size_t>(i)] = nullptr;
    g_exh_top = index - 1;
}

int exh_depth() {
    return g_exh_top;
}

void exh_run_to(int level) {
    if (level < -1 || g_exh_top <= level)
        return;
    const int first = g_exh_top < kExitHandlerSlots - 1 ? g_exh_top : kExitHandlerSlots - 1;
    for (int i = first; i > level; --i) {
        // Taken out of its slot first, so that a handler never runs twice.
        ExitHandler handler = std::move(s_handlers[static_cast<std::size_t>(i)]);
        s_handlers[static_cast<std::size_t>(i)] = nullptr;
        if (handler)
            trap_protect(handler);
    }
    g_exh_top = level;
}

} // namespace qrv
