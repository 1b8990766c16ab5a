/*
 * Forwards the library's port calls to the text screen, keyboard, tick clock and speaker of one
 * console, holding nothing but a reference to it. Library code reaches this object through the
 * installed port, so use_console() has to run before the screen and key routines can act on the
 * process's console.
 */
#include "lib/bios/console_port.h"

#include "platform/console/console.h"

namespace qrv::bios {

int ConsolePort::video_mode() {
    return con_.video().mode();
}

void ConsolePort::set_video_mode(int mode) {
    // The mode is cut to its low 8 bits, so 0x103 would select mode 3.
    con_.video().set_mode(static_cast<std::uint8_t>(mode));
}

uint16_t ConsolePort::read_cell(int row, int col) {
    return con_.video().text().cell(row, col);
}

void ConsolePort::write_cell(int row, int col, uint16_t cell) {
    con_.video().text().set_cell(row, col, cell);
}

void ConsolePort::scroll(int top, int left, int bottom, int right, uint8_t attr, int lines) {
    con_.video().text().scroll({top, left, bottom, right}, lines, attr);
}

void ConsolePort::get_cursor(int& row, int& col) {
    row = con_.video().text().cursor_row();
    col = con_.video().text().cursor_col();
}

void ConsolePort::set_cursor(int row, int col) {
    con_.video().text().set_cursor(row, col);
}

uint16_t ConsolePort::cursor_shape() {
    return con_.video().text().cursor_shape();
}

void ConsolePort::set_cursor_shape(uint16_t shape) {
    con_.video().text().set_cursor_shape(shape);
}

bool ConsolePort::key_waiting() {
    return con_.peek_key().has_value();
}

uint16_t ConsolePort::peek_key() {
    // With no key waiting this returns 0, while read_key() goes straight to the console's reader.
    return con_.peek_key().value_or(0);
}

uint16_t ConsolePort::read_key() {
    return con_.read_key();
}

uint32_t ConsolePort::ticks() {
    return con_.bios_tick_count();
}

void ConsolePort::wait_event() {
    con_.wait_key(1);
}

void ConsolePort::wait_tick() {
    con_.wait_ticks(1);
}

void ConsolePort::tone(unsigned frequency, unsigned ticks) {
    con_.beep(frequency, ticks);
}

void use_console() {
    // The static port is built on the first call and outlives it, so the pointer given to
    // set_port() stays valid; later calls install the same object again.
    static ConsolePort port(console::Console::instance());
    set_port(&port);
}

} // namespace qrv::bios
