// A buffered output stream over a DOS file or device: what a report's characters go into while a
// print job runs. It also serves the printer driver's raw output routine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lib/printer/printer_gate.h"
#include "platform/dos/dos_file.h"

namespace qrv {

class OutputStream : public PrinterStream {
public:
    static constexpr std::size_t kBufferSize = 512;

    // Opens the DOS path for appending (a file is created when missing); false when it failed.
    bool open_append(std::string_view dos_path);
    bool is_open() const { return static_cast<bool>(file_); }

    // Every write is checked. A write that fails (after the critical-error dialog of a device
    // was answered N, or a file destination's disk is full) says why in a box and returns to the
    // recovery point (trap_abort): the job ends as aborted, never as a silent success.
    bool put(std::uint8_t byte) override;
    bool flush() override;
    bool write_unbuffered(std::uint8_t byte) override;

    // Drops what is buffered and not yet written.
    void discard_pending() { used_ = 0; }
    // Flushes and closes; false when data was lost. A printer program that ended with an error
    // (or was killed) is reported in a box here.
    bool close();

private:
    // The box for lost output, once per job, then back to the recovery point.
    [[noreturn]] void write_failed();

    dos::File file_;
    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::size_t used_ = 0;
    bool failed_ = false;
    bool reported_ = false;
};

} // namespace qrv
