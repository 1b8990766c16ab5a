// The printer driver call gate: the current driver (the built-in "DEFAULT" driver or a loaded
// image's native engine), its descriptor, one entry per function number, and the raw output
// routine through which a driver's bytes reach the output stream.
//
// The gate is not re-entrant: a driver must not call back into it while it runs (the raw output
// routine is its only way back).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "lib/printer/printer_descriptor.h"
#include "platform/printers/engine.h"
#include "platform/printers/plain_text.h"
#include "platform/printers/printer_function.h"

namespace qrv {

// The driver entry: a function number and its arguments, a 32-bit result.
using PrinterEntry = std::int32_t (*)(int fn, const PrnArgs& args);

// The output stream the raw output routine writes to; the output producer points it at its
// stream while a job runs (null: no stream).
class PrinterStream {
public:
    virtual ~PrinterStream() = default;
    virtual bool put(std::uint8_t byte) = 0;
    virtual bool flush() = 0;
    // One byte past the stream's buffer, straight to the device.
    virtual bool write_unbuffered(std::uint8_t byte) = 0;
};

// The built-in driver: plain text with a left margin and double-width spacing, written to the
// output stream; -1 to every function but 0, 3, 4, 6, 8, 12, 23, 26 and 27.
std::int32_t prn_default_driver(int fn, const PrnArgs& args);

// The raw output routine: 0 when the byte was written to the stream, the byte OR 0x8000 when
// there is no stream or the write failed. Ctrl-Z goes past the stream's buffer after a flush.
std::uint16_t prn_raw_putc(std::uint8_t byte);

// The gate's state: the current driver's descriptor, entry and interface version, the loaded
// engine with its printer name and the heap bytes its image holds, the stream the raw output
// routine writes to, and the built-in driver's line state (wide, margin, line start).
struct PrinterGateState {
    PrinterDescriptor prn_desc = builtin_descriptor();
    PrinterEntry prn_entry = prn_default_driver;
    std::uint16_t prn_version = 5;
    std::unique_ptr<printers::Engine> engine;
    std::string name;       // first text of the loaded image's description
    std::size_t memory = 0; // heap bytes held for the loaded image
    PrinterStream* stream = nullptr;
    printers::PlainText builtin_text{[](std::uint8_t b) { prn_raw_putc(b); }};

    // The state at program start: the built-in driver current (a loaded image released and its
    // heap bytes given back), no stream. Test fixtures call it before and after each case.
    void reset();
};
extern PrinterGateState g_printer_gate_state;
// The names the library and the programs use, each a member of g_printer_gate_state.
extern PrinterDescriptor& g_prn_desc;
extern PrinterEntry& g_prn_entry;
extern std::uint16_t& g_prn_version;

void prn_set_stream(PrinterStream* stream);
PrinterStream* prn_stream();

// The gate: passes the number and the arguments unchanged to g_prn_entry and returns its result.
std::int32_t prn_call(int fn, std::int32_t n = 0, std::int32_t m = 0,
                      const std::uint8_t* data = nullptr);

std::int32_t prn_reset();
std::int32_t prn_end_session();
std::int32_t prn_begin_session();
std::int32_t prn_newline();
std::int32_t prn_gfx_begin();
std::int32_t prn_gfx_end();
std::int32_t prn_gfx_bytes(int count, const std::uint8_t* bytes);
std::int32_t prn_cr();
std::int32_t prn_set_pitch(int pitch);
std::int32_t prn_line_spacing(int lines_per_inch);
std::int32_t prn_tab(int column);
std::int32_t prn_gfx_skip(int dots);
std::int32_t prn_mark_on();
std::int32_t prn_mark_off();
std::int32_t prn_drv_fn16();
std::int32_t prn_drv_fn17();
std::int32_t prn_bold_on();
std::int32_t prn_bold_off();
std::int32_t prn_set_margin(int columns);
std::int32_t prn_wide_on();
std::int32_t prn_wide_off();
std::int32_t prn_colour(int code);
std::int32_t prn_gfx_rule_dots(int dots, int style);
std::int32_t prn_gfx_rule(int cells, int style);

// Releases a loaded engine and makes the built-in driver current (its descriptor, version 5).
void prn_install_default();

// Makes a native engine current with the descriptor and printer name of its image; the image's
// memory block (bytes of the library's heap budget) is given back when it is released.
void prn_install_engine(std::unique_ptr<printers::Engine> engine,
                        const PrinterDescriptor& descriptor, const std::string& name,
                        std::size_t memory);

// The current printer's name: the first text of the loaded image's description block, or
// "DEFAULT or unsupported printer" without one; at most n - 1 characters and a terminator.
void prn_get_name(char* buffer, std::size_t n);

// 1 below interface version 9, else the descriptor's quality count.
int prn_quality_count();

} // namespace qrv
