// The stack of exit handlers: clean-up routines that output registers so that a cancelled job
// still releases what it took. 32 slots; the top index is -1 when the stack is empty.
#pragma once

#include <functional>

namespace qrv {

using ExitHandler = std::function<void()>;

inline constexpr int kExitHandlerSlots = 32;

// Raises the top index; the routine is stored only while the new index is below 32. Returns the
// new index (a 33rd push returns 32 and stores nothing).
int exh_push(ExitHandler handler);
// For 0 <= index <= top: drops the handler at index and those above it without running them.
void exh_pop_to(int index);
// The top index.
int exh_depth();
// For top > level >= -1: runs the handlers from min(top, 31) down to level + 1, each under its
// own recovery point (an abort ends only that handler); the top becomes level.
void exh_run_to(int level);

} // namespace qrv
