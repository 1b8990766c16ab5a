// The machine under the library when a program really runs: the BIOS port backed by the
// process's console (terminal, window or headless, as QRV_DISPLAY chooses).
#pragma once

#include <cstdint>

#include "lib/bios/bios_port.h"

namespace qrv {

class ConsolePort final : public bios::Port {
public:
    int video_mode() override;
    void set_video_mode(int mode) override;
    std::uint16_t read_cell(int row, int col) override;
    void write_cell(int row, int col, std::uint16_t cell) override;
    void get_cursor(int& row, int& col) override;
    void set_cursor(int row, int col) override;
    std::uint16_t cursor_shape() override;
    void set_cursor_shape(std::uint16_t shape) override;
    bool key_waiting() override;
    std::uint16_t peek_key() override;
    std::uint16_t read_key() override;
    std::uint32_t ticks() override;
    void wait_event() override;
    void wait_tick() override;
    void tone(unsigned frequency, unsigned ticks) override;
};

// Installs the console as the library's machine: the BIOS port, and the console's break flag as
// the Ctrl-Break source, and its screen as the CON device. Programs call it first thing in
// main.
void console_port_install();

struct ConsoleDate {
    int year, month, day;
};
// Today's date from the console's wall clock (virtual in headless runs).
ConsoleDate console_today();

} // namespace qrv
