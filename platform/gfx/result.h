// Result codes of the graphics kit. Every kit call returns one: 0 for success, a negative code
// for a failure, so that callers can collect the results of several calls in one word.
#pragma once

namespace qrv::gfx {

enum Result : int {
    ok = 0,
    err_not_found = -1,    // file or member not found
    err_no_memory = -2,    // the memory kind asked for is missing or full
    err_bad_file = -3,     // a file or member is damaged or of a kind the kit cannot read
    err_write = -4,        // a file could not be written
    err_argument = -5,     // an argument is out of range
    err_unsupported = -6,  // display type or picture kind not supported
    err_not_graphics = -7, // the call needs graphics mode
    err_no_font = -8,      // no font is selected
};

// Text of a result code for messages and test output.
const char* result_text(int code);

} // namespace qrv::gfx
