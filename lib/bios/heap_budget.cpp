#include "lib/bios/heap_budget.h"

namespace qrv {

namespace {
long long g_left = -1;
}

bool heap_take(std::size_t n) {
    if (g_left < 0) {
        return true;
    }
    if (static_cast<unsigned long long>(g_left) < n) {
        return false;
    }
    g_left -= static_cast<long long>(n);
    return true;
}

void heap_give(std::size_t n) {
    if (g_left >= 0) {
        g_left += static_cast<long long>(n);
    }
}

void heap_set_budget(long long bytes) {
    g_left = bytes < 0 ? -1 : bytes;
}

long long heap_left() {
    return g_left;
}

} // namespace qrv
