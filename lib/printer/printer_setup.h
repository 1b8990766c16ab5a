// The "PRINTER SETUP" menu and the print-quality menu.
#pragma once

namespace qrv {

// The quality menu: with a driver of interface version 9 or more that offers more than one
// quality, "Draft", ("Medium",) "Best" starting at the stored quality (Esc keeps it); with any
// other driver the quality becomes Draft. Returns the quality, also stored in the configuration.
int prn_quality_menu();

// The name of the stored quality for the current driver: "Best" for its last quality (always
// with a single one), "Medium" for another non-zero one, "Draft" for 0.
const char* prn_quality_name();

// The setup menu: 0 when the user chose "Exit (No Changes)" or pressed Esc, 1 otherwise.
int prn_setup_menu();

// What "Change Printer..." runs before the quality menu: the chooser with installation and the
// reload of the installed driver. Until a chooser is set, nothing.
void prn_set_change_printer(void (*change)());

} // namespace qrv
