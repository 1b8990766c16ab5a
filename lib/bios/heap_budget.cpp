/*
 * Keeps one process-wide count of heap bytes left, lowered by heap_take() and raised by
 * heap_give(); a negative count means unlimited and neither changes it.
 */
#include "lib/bios/heap_budget.h"

namespace qrv {

HeapBudgetState g_heap_budget_state;

bool heap_take(std::size_t n) {
    long long& left = g_heap_budget_state.left;
    if (left < 0) {
        return true;
    }
    // left is not negative here, so the cast keeps its value; a request equal to left succeeds and
    // leaves 0.
    if (static_cast<unsigned long long>(left) < n) {
        return false;
    }
    left -= static_cast<long long>(n);
    return true;
}

void heap_give(std::size_t n) {
    if (g_heap_budget_state.left >= 0) {
        g_heap_budget_state.left += static_cast<long long>(n);
    }
}

void heap_set_budget(long long bytes) {
    g_heap_budget_state.left = bytes < 0 ? -1 : bytes;
}

long long heap_left() {
    return g_heap_budget_state.left;
}

} // namespace qrv
