// The calling convention between the library and a printer driver: function numbers, the
// arguments of one call and the raw output routine through which a driver writes its bytes.
#pragma once

#include <cstdint>
#include <functional>

// Function numbers of the driver call. A driver answers -1 to a function it cannot perform.
enum PrinterFunction : int {
    PRN_RESET = 0,
    PRN_END_SESSION = 1,
    PRN_BEGIN_SESSION = 2,
    PRN_PUTC = 3,
    PRN_NEWLINE = 4,
    PRN_GFX_BEGIN = 5,
    PRN_GFX_END = 6,
    PRN_GFX_BYTES = 7,
    PRN_CR = 8,
    PRN_SET_PITCH = 9,
    PRN_LINE_SPACING = 11,
    PRN_TAB = 12,
    PRN_GFX_SKIP = 13,
    PRN_MARK_ON = 14,
    PRN_MARK_OFF = 15,
    PRN_QUOTE_BEGIN = 16,
    PRN_QUOTE_END = 17,
    PRN_BOLD_ON = 18,
    PRN_BOLD_OFF = 19,
    PRN_WORK_SIZE = 21,
    PRN_END_DOC = 22,
    PRN_LEFT_MARGIN = 23,
    PRN_WIDE_ON = 26,
    PRN_WIDE_OFF = 27,
    PRN_COLOUR = 28,
    PRN_GFX_RULE_DOTS = 30,
    PRN_GFX_RULE = 31,
    PRN_RASTER_BEGIN = 34,
    PRN_RASTER_LINES = 35,
    PRN_RASTER_END = 36,
    PRN_PALETTE = 37,
};

// The arguments of one call: up to two numbers and one pointer, in the order the function
// takes them (PRN_GFX_BYTES: count in n, the bytes in data; PRN_GFX_RULE: cells in n, style
// in m; PRN_PALETTE: index in n, the 7-byte entry or null in data).
struct PrnArgs {
    std::int32_t n = 0;
    std::int32_t m = 0;
    const std::uint8_t* data = nullptr;
};

// The raw output routine handed to a driver: 0 when the byte was written, the byte OR 0x8000
// when it could not be.
using PrinterRawPut = std::function<std::uint16_t(std::uint8_t)>;

// Name of a function number for logs and recordings ("PUTC"), or null for an unknown one.
const char* printer_function_name(int fn);
