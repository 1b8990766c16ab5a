/*
 * Passes the calls of the BIOS port on to the one console of the process, and connects that
 * console as the source of breaks, the target of CON output and the clock for today's date. The
 * port object keeps no state; each call fetches the console instance anew. console_port_install
 * makes the connections, so it has to run before library code relies on them.
 */
#include "lib/console_port/console_port.h"

#include "lib/trap/brk.h"
#include "platform/console/console.h"
#include "platform/dos/dos_file.h"

namespace qrv {
namespace {

console::Console& con() {
    return console::Console::instance();
}

} // namespace

int ConsolePort::video_mode() {
    return con().video().mode();
}

void ConsolePort::set_video_mode(int mode) {
    // Only the low byte of the mode reaches the console.
    con().video().set_mode(static_cast<std::uint8_t>(mode));
}

std::uint16_t ConsolePort::read_cell(int row, int col) {
    return con().video().text().cell(row, col);
}

void ConsolePort::write_cell(int row, int col, std::uint16_t cell) {
    con().video().text().set_cell(row, col, cell);
}

void ConsolePort::get_cursor(int& row, int& col) {
    row = con().video().text().cursor_row();
    col = con().video().text().cursor_col();
}

void ConsolePort::set_cursor(int row, int col) {
    con().video().text().set_cursor(row, col);
}

std::uint16_t ConsolePort::cursor_shape() {
    return con().video().text().cursor_shape();
}

void ConsolePort::set_cursor_shape(std::uint16_t shape) {
    con().video().text().set_cursor_shape(shape);
}

bool ConsolePort::key_waiting() {
    return con().peek_key().has_value();
}

std::uint16_t ConsolePort::peek_key() {
    // With no key waiting the answer is 0; key_waiting tells that case directly.
    return con().peek_key().value_or(0);
}

std::uint16_t ConsolePort::read_key() {
    return con().read_key();
}

std::uint32_t ConsolePort::ticks() {
    return con().bios_tick_count();
}

void ConsolePort::wait_event() {
    con().wait_key(1);
}

void ConsolePort::wait_tick() {
    con().wait_ticks(1);
}

void ConsolePort::tone(unsigned frequency, unsigned ticks) {
    con().tone(frequency, ticks); // the console ends it by itself
}

void console_port_install() {
    // Static because its address is handed out and has to outlive this call; a second call passes
    // the same object again.
    static ConsolePort port;
    bios::set_port(&port);
    brk_set_source([] { return con().take_break(); });
    // Output to CON goes onto the program's own screen, not past it to the terminal.
    dos::set_console_writer([](std::string_view bytes) { con().write_teletype(bytes); });
}

ConsoleDate console_today() {
    const auto t = con().wall_time();
    return {t.year, t.month, t.day};
}

} // namespace qrv
