/*
 * Holds the last error and the critical-error handler for the whole process, and turns DOS codes
 * and host errno values into full error records. The fail functions build a record through
 * make_error() or error_from_host(), store it and return false, so a caller can report and leave
 * in one statement. Hardware-like failures go through ask_retry(), which publishes the error,
 * consults the handler and tells the caller whether to repeat the operation.
 */
#include "platform/dos/dos_error.h"

#include "platform/dos/dos_internal.h"

#include <cerrno>
#include <utility>

namespace qrv::dos {

namespace {

Error g_last;
// Empty until a handler is installed; ask_retry() then answers fail.
CriticalHandler g_critical;

// One row of the table that make_error() searches by code; the locus is a default that the caller
// may override.
struct ErrorInfo {
    std::uint16_t code;
    std::uint8_t error_class;
    std::uint8_t action;
    std::uint8_t locus;
    int runtime_errno;
};

// Class, action, locus and the C run time's number of each DOS error this layer reports.
constexpr ErrorInfo error_table[] = {
    {err_invalid_function, class_application, action_abort_cleanup, locus_unknown, rt_einval},
    {err_file_not_found, class_not_found, action_reenter, locus_block_device, rt_enoent},
    {err_path_not_found, class_not_found, action_reenter, locus_block_device, rt_enoent},
    {err_too_many_open_files, class_out_of_resource, action_abort_cleanup, locus_unknown,
     rt_emfile},
    {err_access_denied, class_authorization, action_reenter, locus_block_device, rt_eacces},
    {err_invalid_handle, class_application, action_abort_cleanup, locus_unknown, rt_ebadf},
    {err_insufficient_memory, class_out_of_resource, action_abort_now, locus_memory, rt_enomem},
    {err_bad_environment, class_application, action_abort_cleanup, locus_memory, rt_e2big},
    {err_invalid_format, class_bad_format, action_reenter, locus_block_device, rt_enoexec},
    {err_invalid_data, class_bad_format, action_abort_cleanup, locus_unknown, rt_einval},
    {err_invalid_drive, class_not_found, action_reenter, locus_block_device, rt_enoent},
    {err_remove_current_directory, class_authorization, action_reenter, locus_block_device,
     rt_eacces},
    {err_not_same_device, class_unknown, action_reenter, locus_block_device, rt_exdev},
    {err_no_more_files, class_not_found, action_reenter, locus_block_device, rt_enoent},
    {err_write_protected, class_media, action_user_retry, locus_block_device, rt_eacces},
    {err_drive_not_ready, class_hardware, action_user_retry, locus_block_device, rt_eacces},
    {err_write_fault, class_hardware, action_user_retry, locus_block_device, rt_eacces},
    {err_read_fault, class_hardware, action_user_retry, locus_block_device, rt_eacces},
    {err_general_failure, class_hardware, action_abort_cleanup, locus_block_device, rt_eacces},
    {err_sharing_violation, class_locked, action_delay_retry, locus_block_device, rt_eacces},
    {err_lock_violation, class_locked, action_delay_retry, locus_block_device, rt_eacces},
    {err_disk_full, class_out_of_resource, action_abort_cleanup, locus_block_device, rt_enospc},
    {err_file_exists, class_already_exists, action_reenter, locus_block_device, rt_eexist},
    {err_cannot_make_directory, class_authorization, action_reenter, locus_block_device, rt_eacces},
};

} // namespace

const Error& last_error() {
    return g_last;
}

// A code missing from the table gets class 13, action 4, locus 1 and run-time number 13. Code 80
// finds its row and gives class 12, action 3, locus 2 and number 17. Code 0 gives the all-zero
// success record, whatever locus is passed.
Error make_error(std::uint16_t code, std::uint8_t locus) {
    Error e;
    if (code == err_none) {
        return e;
    }
    e.code = code;
    e.error_class = class_unknown;
    e.action = action_abort_cleanup;
    e.locus = locus_unknown;
    e.runtime_errno = rt_eacces;
    for (const auto& info : error_table) {
        if (info.code == code) {
            e.error_class = info.error_class;
            e.action = info.action;
            e.locus = info.locus;
            e.runtime_errno = info.runtime_errno;
            break;
        }
    }
    // Real loci start at 1, so 0 can mean "keep the locus chosen above".
    if (locus != 0) {
        e.locus = locus;
    }
    return e;
}

// The directory flag changes the result for ENOENT only. An errno of 0 gives the success record,
// so fail_host() needs a real failure number: with 0 it would return false and leave no error.
Error error_from_host(int host_errno, bool directory_part) {
    switch (host_errno) {
    case 0:
        return Error{};
    case ENOENT:
        return make_error(directory_part ? err_path_not_found : err_file_not_found);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return make_error(err_path_not_found);
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY:
    case EINVAL:
        return make_error(err_access_denied);
    case EEXIST:
        return make_error(err_file_exists);
    case EROFS:
        return make_error(err_write_protected);
    case EMFILE:
    case ENFILE:
        return make_error(err_too_many_open_files);
    case ENOMEM:
        return make_error(err_insufficient_memory);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return make_error(err_disk_full);
    case EBADF:
        return make_error(err_invalid_handle);
    case EXDEV:
        return make_error(err_not_same_device);
    case EBUSY:
    case ETXTBSY:
        return make_error(err_sharing_violation);
    case ENOEXEC:
        return make_error(err_invalid_format);
    case E2BIG:
        return make_error(err_bad_environment);
    // The reader of a pipe is gone. The table's locus for a write fault is the block device, so
    // the character device is named explicitly.
    case EPIPE:
        return make_error(err_write_fault, locus_serial_device);
    // EIO ends here as error 31, the same code ask_retry_host() gives it.
    default:
        return make_error(err_general_failure);
    }
}

std::string describe(const Error& e) {
    return "DOS error " + std::to_string(e.code) + " class " + std::to_string(e.error_class) +
           " action " + std::to_string(e.action) + " locus " + std::to_string(e.locus) + " errno " +
           std::to_string(e.runtime_errno);
}

void set_critical_handler(CriticalHandler handler) {
    g_critical = std::move(handler);
}

namespace detail {

void set_error(const Error& e) {
    g_last = e;
}

void clear_error() {
    g_last = Error{};
}

// The constant false lets functions returning bool write "return fail(...)".
bool fail(const Error& e) {
    g_last = e;
    return false;
}

bool fail_code(std::uint16_t code, std::uint8_t locus) {
    return fail(make_error(code, locus));
}

bool fail_host(int host_errno, bool directory_part) {
    return fail(error_from_host(host_errno, directory_part));
}

// The error is stored before the handler is called, so last_error() already shows it there, and it
// also stands when no handler is installed.
bool ask_retry(const CriticalError& ce) {
    g_last = ce.extended;
    if (!g_critical) {
        return false;
    }
    // The handler may throw; the error stays set for whoever catches it.
    CriticalAnswer answer = g_critical(ce);
    // Stored again because the handler may itself make DOS calls that change the last error. It
    // stays set even for a retry, until the repeated operation sets its own result.
    g_last = ce.extended;
    return answer == CriticalAnswer::retry;
}

// Host failures that go to the handler before they are reported; other errno values become errors
// directly.
bool is_critical_host_errno(int host_errno) {
    return host_errno == EROFS || host_errno == EIO;
}

bool ask_retry_host(int host_errno, int drive) {
    CriticalError ce;
    // The mask keeps bit 15 clear, so is_disk() holds: drive 2 gives 0x0002.
    ce.device_word = static_cast<std::uint16_t>(drive & 0xFF);
    if (host_errno == EROFS) {
        ce.error_code = 0; // write protect
        ce.extended = make_error(err_write_protected);
    } else {
        // Every errno other than EROFS is presented as a general failure, so callers filter with
        // is_critical_host_errno() first.
        ce.error_code = 12; // general failure
        ce.extended = make_error(err_general_failure);
    }
    return ask_retry(ce);
}

} // namespace detail

} // namespace qrv::dos
