// Installing a driver: the image of a .QRD file becomes the record QRVdrvr of DATA.QRV,
// replacing the one before it. The data file is changed as a whole (the store writes the new
// file beside the old one and renames it), so an interrupted installation leaves either the old
// driver or the new one, never a file without its terminator.
#pragma once

#include <string_view>

namespace qrv {

enum : int {
    PRN_INSTALL_OK = 0,
    PRN_INSTALL_NO_MEMORY = 1,
    PRN_INSTALL_CANNOT_OPEN = 2, // the driver file cannot be opened
    PRN_INSTALL_READ_ERROR = 3,  // the data file cannot be examined or opened, or a short read
    PRN_INSTALL_TOO_LARGE = 4,   // the record would not fit the store's 16-bit length
    PRN_INSTALL_NO_ROOM = 28,    // less than the image + 15 bytes free
};

// Installs the driver file at the DOS path. Write failures of the data file end the program
// through the store's error box (codes 153, 154, 157, 158).
int prn_install_driver(std::string_view dos_path);

// The message shown for a non-zero result.
const char* prn_install_message(int result);

// Runs after a successful installation (the print-quality menu); none by default.
void prn_set_after_install(void (*hook)());

} // namespace qrv
