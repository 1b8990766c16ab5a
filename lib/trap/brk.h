// Ctrl-Break: ignored except while a protected output run is in progress.
//
// The signal handler only sets a flag; `brk_poll` (called by the output layer before every line)
// looks at it and, inside `brk_run_protected`, breaks the run off. The console's own break flag
// (Ctrl-C or Ctrl-Break typed as keys) is read through the source set with `brk_set_source`.
#pragma once

#include <functional>

namespace qrv {

// Ctrl-Break checking on: SIGINT only raises the break flag, SIGABRT ends the program with exit
// code 3 (brk_on_abort).
void brk_install();
// The default SIGINT and SIGABRT handling back.
void brk_restore();
// Raises the break flag (safe in a signal handler).
void brk_raise();
// A function that returns whether Ctrl-Break was typed since it was last asked (and forgets it).
void brk_set_source(std::function<bool()> take_break);
// Looks for Ctrl-Break now. Inside brk_run_protected a pending break ends the routine; outside
// it is discarded.
void brk_poll();
// Runs `routine` with Ctrl-Break caught. Returns 0 when it completed, 1 when Ctrl-Break broke it
// off (the page is then ended when `finish_page` is set) or when no recovery point could be set.
// An error abort inside the routine is passed on to the outer recovery point after the break
// state is restored; the page is then not ended.
int brk_run_protected(const std::function<void()>& routine, bool finish_page);
// True while a protected run is in progress.
bool brk_protected();

} // namespace qrv
