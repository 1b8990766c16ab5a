// The printer chooser: the driver files (.QRD) found on the search path, listed by the printer
// name inside each file with two lines of description, the chosen one installed into DATA.QRV.
#pragma once

#include "lib/printer/printer_loader.h"

namespace qrv {

// The built-in driver made current, the chooser with installation, the list released.
void prn_choose_and_install();
// The chooser with installation.
void prn_choose_driver();
// The chooser's help box.
void prn_chooser_help();
// A first run with no printer installed: the display type menu, the chooser with installation,
// the installed driver loaded by `load` (prn_load_driver or prn_load_driver_checked), then the
// print-quality menu.
void prn_first_run_setup(int (*load)() = prn_load_driver);
// Makes the setup menu's "Change Printer..." run the chooser and reload the installed driver.
void prn_chooser_install_in_setup();

} // namespace qrv
