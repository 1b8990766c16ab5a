/*
 * Routes printer calls to the current driver and carries driver output back to a stream. The named
 * wrappers go through prn_call, which calls the entry pointer: prn_default_driver for the built-in
 * text driver, engine_entry for a loaded engine. Installing a driver replaces entry, descriptor,
 * version and heap charge together in one shared state object. Output comes back through
 * prn_raw_putc, so a stream has to be set before a byte can be written.
 */
#include "lib/printer/printer_gate.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "lib/bios/heap_budget.h"

namespace qrv {

namespace {

std::int32_t engine_entry(int fn, const PrnArgs& args) {
    return g_printer_gate_state.engine ? g_printer_gate_state.engine->call(fn, args) : -1;
}

} // namespace

// Defined ahead of the three references, which bind to its members. Installing and resetting
// assign to those members in place, so the references stay valid.
PrinterGateState g_printer_gate_state;
PrinterDescriptor& g_prn_desc = g_printer_gate_state.prn_desc;
PrinterEntry& g_prn_entry = g_printer_gate_state.prn_entry;
std::uint16_t& g_prn_version = g_printer_gate_state.prn_version;

void PrinterGateState::reset() {
    // The charge goes back before the assignment, which sets memory to 0 and would lose the
    // amount.
    heap_give(memory);
    *this = PrinterGateState{};
}

void prn_set_stream(PrinterStream* stream) {
    g_printer_gate_state.stream = stream;
}
PrinterStream* prn_stream() {
    return g_printer_gate_state.stream;
}

std::int32_t prn_call(int fn, std::int32_t n, std::int32_t m, const std::uint8_t* data) {
    return g_prn_entry(fn, PrnArgs{n, m, data});
}

std::int32_t prn_reset() {
    return prn_call(PRN_RESET);
}
std::int32_t prn_end_session() {
    return prn_call(PRN_END_SESSION);
}
std::int32_t prn_begin_session() {
    return prn_call(PRN_BEGIN_SESSION);
}
std::int32_t prn_newline() {
    return prn_call(PRN_NEWLINE);
}
std::int32_t prn_gfx_begin() {
    return prn_call(PRN_GFX_BEGIN);
}
std::int32_t prn_gfx_end() {
    return prn_call(PRN_GFX_END);
}
std::int32_t prn_gfx_bytes(int count, const std::uint8_t* bytes) {
    return prn_call(PRN_GFX_BYTES, count, 0, bytes);
}
std::int32_t prn_cr() {
    return prn_call(PRN_CR);
}
std::int32_t prn_set_pitch(int pitch) {
    return prn_call(PRN_SET_PITCH, pitch);
}
std::int32_t prn_line_spacing(int lines_per_inch) {
    return prn_call(PRN_LINE_SPACING, lines_per_inch);
}
std::int32_t prn_tab(int column) {
    return prn_call(PRN_TAB, column);
}
std::int32_t prn_gfx_skip(int dots) {
    return prn_call(PRN_GFX_SKIP, dots);
}
std::int32_t prn_mark_on() {
    return prn_call(PRN_MARK_ON);
}
std::int32_t prn_mark_off() {
    return prn_call(PRN_MARK_OFF);
}
std::int32_t prn_drv_fn16() {
    return prn_call(PRN_QUOTE_BEGIN);
}
std::int32_t prn_drv_fn17() {
    return prn_call(PRN_QUOTE_END);
}
std::int32_t prn_bold_on() {
    return prn_call(PRN_BOLD_ON);
}
std::int32_t prn_bold_off() {
    return prn_call(PRN_BOLD_OFF);
}
std::int32_t prn_set_margin(int columns) {
    return prn_call(PRN_LEFT_MARGIN, columns);
}
std::int32_t prn_wide_on() {
    return prn_call(PRN_WIDE_ON);
}
std::int32_t prn_wide_off() {
    return prn_call(PRN_WIDE_OFF);
}
std::int32_t prn_colour(int code) {
    return prn_call(PRN_COLOUR, code);
}
std::int32_t prn_gfx_rule_dots(int dots, int style) {
    return prn_call(PRN_GFX_RULE_DOTS, dots, style);
}
std::int32_t prn_gfx_rule(int cells, int style) {
    return prn_call(PRN_GFX_RULE, cells, style);
}

std::int32_t prn_default_driver(int fn, const PrnArgs& args) {
    return g_printer_gate_state.builtin_text.call(fn, args);
}

void prn_install_default() {
    PrinterGateState& gate = g_printer_gate_state;
    gate.engine.reset();
    heap_give(gate.memory);
    // With memory at 0, a second call gives back nothing instead of the same charge twice. The
    // stream is left alone, so changing the driver does not detach the output.
    gate.memory = 0;
    gate.name.clear();
    gate.prn_desc = builtin_descriptor();
    gate.prn_entry = prn_default_driver;
    gate.prn_version = 5;
}

void prn_install_engine(std::unique_ptr<printers::Engine> engine,
                        const PrinterDescriptor& descriptor, const std::string& name,
                        std::size_t memory) {
    // Releases the previous engine and its charge first. The descriptor and name arguments must
    // not refer to the gate's own members, because this call overwrites them before they are
    // copied below.
    prn_install_default();
    PrinterGateState& gate = g_printer_gate_state;
    gate.engine = std::move(engine);
    gate.name = name;
    gate.memory = memory;
    gate.prn_desc = descriptor;
    gate.prn_entry = engine_entry;
    gate.prn_version = descriptor.version;
}

std::uint16_t prn_raw_putc(std::uint8_t byte) {
    // Byte 0x41 fails as 0x8041; the high bit keeps the result non-zero even for byte 0.
    const std::uint16_t failure = static_cast<std::uint16_t>(byte | 0x8000);
    PrinterStream* const stream = g_printer_gate_state.stream;
    if (stream == nullptr) {
        return failure;
    }
    if (byte == 26) {
        // Ctrl-Z would end a text stream: it bypasses the buffer.
        if (!stream->flush() || !stream->write_unbuffered(byte)) {
            return failure;
        }
        return 0;
    }
    return stream->put(byte) ? 0 : failure;
}

void prn_get_name(char* buffer, std::size_t n) {
    if (buffer == nullptr || n == 0) {
        return;
    }
    const std::string name = g_prn_desc.description_offset == 0 ? "DEFAULT or unsupported printer"
                                                                : g_printer_gate_state.name;
    // Keeps room for the terminator: with n = 8 the default text is cut to "DEFAULT", and with n =
    // 1 the result is an empty string.
    const std::size_t len = std::min(name.size(), n - 1);
    std::memcpy(buffer, name.data(), len);
    buffer[len] = '\0';
}

int prn_quality_count() {
    return g_prn_version < 9 ? 1 : g_prn_desc.mode_count;
}

} // namespace qrv
