// Errors of the virtual DOS: every call of this layer leaves an explicit last-error value (DOS
// extended error number, error class, suggested action, locus and the C run time's error
// number). A successful call clears it, so a value is never stale.
//
// Hardware-like failures (a drive that is not ready, a write-protected disk, a printer that
// stopped taking output) first go to the critical-error handler, which answers retry or fail; a
// handler may also throw to leave the operation (the library's recovery point does that).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qrv::dos {

// DOS extended error numbers used by this layer.
enum ErrorCode : std::uint16_t {
    err_none = 0,
    err_invalid_function = 1,
    err_file_not_found = 2,
    err_path_not_found = 3,
    err_too_many_open_files = 4,
    err_access_denied = 5,
    err_invalid_handle = 6,
    err_bad_environment = 10,
    err_insufficient_memory = 8,
    err_invalid_format = 11,
    err_invalid_data = 13,
    err_invalid_drive = 15,
    err_remove_current_directory = 16,
    err_not_same_device = 17,
    err_no_more_files = 18,
    err_write_protected = 19,
    err_drive_not_ready = 21,
    err_write_fault = 29,
    err_read_fault = 30,
    err_general_failure = 31,
    err_sharing_violation = 32,
    err_lock_violation = 33,
    err_disk_full = 39,
    err_file_exists = 80,
    err_cannot_make_directory = 82,
};

// Error classes (DOS function 59h, BH).
enum ErrorClass : std::uint8_t {
    class_out_of_resource = 1,
    class_temporary = 2,
    class_authorization = 3,
    class_internal = 4,
    class_hardware = 5,
    class_system = 6,
    class_application = 7,
    class_not_found = 8,
    class_bad_format = 9,
    class_locked = 10,
    class_media = 11,
    class_already_exists = 12,
    class_unknown = 13,
};

// Suggested actions (BL).
enum ErrorAction : std::uint8_t {
    action_retry = 1,
    action_delay_retry = 2,
    action_reenter = 3,
    action_abort_cleanup = 4,
    action_abort_now = 5,
    action_ignore = 6,
    action_user_retry = 7,
};

// Loci (CH): where the error happened.
enum ErrorLocus : std::uint8_t {
    locus_unknown = 1,
    locus_block_device = 2,
    locus_network = 3,
    locus_serial_device = 4, // printer or other character device
    locus_memory = 5,
};

// C run time error numbers (the values the library's messages test: 2, 12, 13, 24, 28).
enum RuntimeErrno : int {
    rt_enoent = 2,
    rt_e2big = 7,
    rt_enoexec = 8,
    rt_ebadf = 9,
    rt_enomem = 12,
    rt_eacces = 13,
    rt_eexist = 17,
    rt_exdev = 18,
    rt_einval = 22,
    rt_emfile = 24,
    rt_enospc = 28,
};

struct Error {
    std::uint16_t code = err_none; // extended error number, 0 when the call succeeded
    std::uint8_t error_class = 0;
    std::uint8_t action = 0;
    std::uint8_t locus = 0;
    int runtime_errno = 0; // the run time's error number for the same failure, 0 on success

    bool ok() const { return code == err_none; }
    friend bool operator==(const Error&, const Error&) = default;
};

// The value the last call of this layer left.
const Error& last_error();

// The full record for a DOS error number (class, action, locus and run-time number as DOS and
// its C run time give them). Locus: block device unless the number says otherwise.
Error make_error(std::uint16_t code, std::uint8_t locus = 0);

// The DOS error for a host errno. `directory_part` tells that the failing name was a directory
// on the way (ENOENT then means "path not found", 3).
Error error_from_host(int host_errno, bool directory_part = false);

// One line for logs and test failures, e.g. "DOS error 2 class 8 action 3 locus 2 errno 2".
std::string describe(const Error& e);

// ---- critical errors ----------------------------------------------------------------------

// What the hard-error handler is told.
struct CriticalError {
    std::uint16_t device_word = 0;   // bit 15 set: character device; low byte: drive (A = 0)
    std::uint8_t error_code = 0;     // 0 write protect, 2 not ready, 10 write fault, 11 read
                                     // fault, 12 general failure (DOS 0-12)
    std::uint16_t device_header = 0; // first word of the device header: 0 for our devices
    Error extended;                  // what function 59h reports while the handler runs

    bool is_disk() const { return (device_word & 0x8000u) == 0; }
    int drive() const { return device_word & 0xFF; }
};

enum class CriticalAnswer { retry, fail };

// Installs the hard-error handler (an empty function restores the default, which fails the
// call). The handler may throw; the operation then ends by that exception with nothing left
// half-done. While it runs, last_error() holds `extended`.
using CriticalHandler = std::function<CriticalAnswer(const CriticalError&)>;
void set_critical_handler(CriticalHandler handler);

} // namespace qrv::dos
