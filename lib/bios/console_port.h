#pragma once
// The machine port over the process's console (screen, keyboard, clock and speaker of the
// backend QRV_DISPLAY names).

#include "lib/bios/bios_port.h"

namespace qrv::console {
class Console;
}

namespace qrv::bios {

class ConsolePort : public Port {
public:
    explicit ConsolePort(console::Console& console) : con_(console) {}

    int video_mode() override;
    void set_video_mode(int mode) override;
    uint16_t read_cell(int row, int col) override;
    void write_cell(int row, int col, uint16_t cell) override;
    void scroll(int top, int left, int bottom, int right, uint8_t attr, int lines) override;
    void get_cursor(int& row, int& col) override;
    void set_cursor(int row, int col) override;
    uint16_t cursor_shape() override;
    void set_cursor_shape(uint16_t shape) override;
    bool key_waiting() override;
    uint16_t peek_key() override;
    uint16_t read_key() override;
    uint32_t ticks() override;
    void wait_event() override;
    void wait_tick() override;
    void tone(unsigned frequency, unsigned ticks) override;

private:
    console::Console& con_;
};

// Makes the library's screen services use the process's console.
void use_console();

} // namespace qrv::bios
