// The "Print To" chooser and the destination status line.
#pragma once

#include <string>
#include <string_view>

namespace qrv {

// The chooser with the Screen item, and the one without it (printing only).
void out_choose_destination();
void out_choose_print_dest();

// The list index of a destination: 0 Screen, 1 LPT1, 2-5 for the named ports LPT2, LPT3, COM1,
// COM2 (without regard to case), else 6 (File...).
int out_dest_index(int code, std::string_view name);

// The printer's name for the status line, at most n - 1 characters.
std::string out_dest_printer_name(std::size_t n);

// The destination text, centred in `width` with the fill character: "(Illustration directed to
// Screen)" or "(Print to ...)". A file name is shown in upper case; the configured name keeps the
// case it was typed in.
std::string out_dest_status(char fill, int width);
// Writes the status line at column 1 of the row, blank-filled, 78 wide.
void out_show_destination(int row);

} // namespace qrv
