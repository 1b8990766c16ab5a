/*
 * Maps a result code to a fixed English text. It takes a plain int, so a value outside the enum is
 * allowed and gives "unknown error"; the strings are literals, which callers must not free.
 */
#include "platform/gfx/result.h"

namespace qrv::gfx {

const char* result_text(int code) {
    switch (code) {
    case ok:
        return "ok";
    case err_not_found:
        return "not found";
    case err_no_memory:
        return "not enough memory";
    case err_bad_file:
        return "damaged or unreadable file";
    case err_write:
        return "write failed";
    case err_argument:
        return "argument out of range";
    case err_unsupported:
        return "not supported";
    case err_not_graphics:
        return "not in graphics mode";
    case err_no_font:
        return "no font selected";
    default:
        return "unknown error";
    }
}

} // namespace qrv::gfx
