#pragma once
// A budget for the library's own heap blocks (window save buffers, list entries), so that the
// "not enough memory" paths can be reached. Unlimited unless set.

#include <cstddef>

namespace qrv {

// The budget's state: the bytes left, or -1 when unlimited.
struct HeapBudgetState {
    long long left = -1;

    // The state at program start (unlimited); test fixtures call it before and after each case.
    void reset() { *this = HeapBudgetState{}; }
};
extern HeapBudgetState g_heap_budget_state;

// Takes n bytes from the budget; false (and nothing taken) when fewer are left.
bool heap_take(std::size_t n);
// Gives n bytes back.
void heap_give(std::size_t n);
// Sets the bytes left; a negative value makes the budget unlimited.
void heap_set_budget(long long bytes);
// The bytes left, or -1 when unlimited.
long long heap_left();

} // namespace qrv
