// The critical-error dialog: "Try again? (Y/N)" for a failed disk or device operation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qrv {

// What the hard-error handler is told, and what the extended-error query gives while it runs.
struct CritInfo {
    std::uint16_t device_word = 0; // bit 15 set: not a disk; low byte: drive, A = 0
    std::uint8_t error_code = 0;   // 0-12
    std::uint16_t header_word = 0; // first word of the device header
    std::uint16_t ext_error = 0;   // extended error (DOS 3 and later)
    std::uint8_t ext_class = 0;
    std::uint8_t locus = 0;
    bool is_disk() const { return (device_word & 0x8000u) == 0; }
};

// One text of a message box at a row and column of the box.
struct MsgLine {
    int row = 0;
    int column = 0;
    std::string text;
    friend bool operator==(const MsgLine&, const MsgLine&) = default;
};

// The 18 device error texts, by extended error - 19.
const char* crit_error_text(int index);
// The texts of the dialog (rows 1 to 3, column 3) for the given DOS major version.
std::vector<MsgLine> crit_dialog_lines(const CritInfo& info, int dos_major = 3);
// Asks the question: the answer starts as Y, shown at row 3, column 20; Y sets Y, N or Esc sets
// N; Enter or Esc ends. Returns true for Y.
bool crit_ask_retry();
// The hard-error handler: shows the dialog and returns true (retry) for Y; for N it returns to
// the recovery point (trap_abort) after closing the box.
bool crit_handler(const CritInfo& info, int dos_major = 3);

} // namespace qrv
