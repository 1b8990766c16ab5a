// Today's date for a program that really runs: the store stamps its records with the console
// clock's month and year, and the output producer prints its day.
#pragma once

namespace qrv {

// Points the store and the output producer at the console's clock. Programs that print call it
// before start-up.
void console_clock_install();

} // namespace qrv
