/*
 * Opens DOS paths as host descriptors and wraps them in File objects that own the descriptor and,
 * for a program device, its child process. The three open functions share open_host(), which
 * resolves the name, refuses what DOS would refuse and then opens with retries. Writing has three
 * routes: an installed console writer, a pipe write guarded against SIGPIPE, and a plain write.
 * Data lost on a device is remembered until close(), which then reports failure.
 */
#include "platform/dos/dos_file.h"

#include "platform/dos/dos_device.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_internal.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace qrv::dos {

namespace {

ConsoleWriter& console_writer() {
    static ConsoleWriter writer;
    return writer;
}

// Writes to a program device with SIGPIPE held back, so that a printer program that ended
// shows as EPIPE instead of ending this process.
ssize_t write_no_sigpipe(int fd, const void* buffer, std::size_t count) {
    sigset_t pipe_set;
    sigset_t old_set;
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    ::sigpending(&pending);
    // A SIGPIPE already pending before the write belongs to someone else and must not be consumed
    // below.
    bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    ::pthread_sigmask(SIG_BLOCK, &pipe_set, &old_set);
    ssize_t n;
    do {
        n = ::write(fd, buffer, count);
    } while (n < 0 && errno == EINTR);
    int saved = errno;
    // The kernel raises SIGPIPE also for a write cut short by the reader going away, so the
    // pending signal is looked at whatever the result.
    sigemptyset(&pending);
    ::sigpending(&pending);
    // The signal is taken off while still blocked; otherwise restoring the mask would deliver it.
    // The zero timeout polls without waiting.
    if (!was_pending && sigismember(&pending, SIGPIPE) == 1) {
        timespec zero{0, 0};
        ::sigtimedwait(&pipe_set, nullptr, &zero);
    }
    ::pthread_sigmask(SIG_SETMASK, &old_set, nullptr);
    errno = saved;
    return n;
}

// Zero create_flags means the file must exist. The checks before the open give DOS error numbers
// for cases the host would treat differently.
File open_host(std::string_view dos_path, Access access, int create_flags, std::uint8_t attrib) {
    auto r = detail::resolve(dos_path,
                             create_flags != 0 ? detail::Want::creatable : detail::Want::existing);
    if (!r) {
        return File{};
    }
    // Device names never reach the file system; creating one opens it for reading and writing.
    if (!r->device.empty()) {
        return detail::open_device(r->device, create_flags != 0 ? Access::read_write : access);
    }
    if (r->exists) {
        struct stat st {};
        if (::stat(r->host.c_str(), &st) != 0) {
            detail::fail_host(errno);
            return File{};
        }
        // The host would allow a directory to be opened for reading, so it is refused here with
        // error 5.
        if (S_ISDIR(st.st_mode)) {
            detail::fail_code(err_access_denied);
            return File{};
        }
        if ((create_flags & O_EXCL) != 0) {
            detail::fail_code(err_file_exists);
            return File{};
        }
        // Creating counts as writing even before any data is sent, because truncation would empty
        // a protected file.
        bool writing = access != Access::read || create_flags != 0;
        if (writing && !detail::host_writable(r->host, st.st_mode)) {
            detail::fail_code(err_access_denied);
            return File{};
        }
    }
    // Close-on-exec keeps the descriptor from leaking into a program started by exec().
    int flags = O_CLOEXEC | create_flags;
    switch (access) {
    case Access::read:
        flags |= O_RDONLY;
        break;
    case Access::write:
        flags |= O_WRONLY;
        break;
    case Access::read_write:
        flags |= O_RDWR;
        break;
    }
    for (;;) {
        int fd = ::open(r->host.c_str(), flags, 0666);
        if (fd >= 0) {
            // Only a file that did not exist before gets the read-only mode, for example 0644
            // becoming 0444. This descriptor can still write, since permission is checked when a
            // file is opened.
            if ((attrib & attr_read_only) != 0 && !r->exists) {
                struct stat st {};
                if (::fstat(fd, &st) == 0) {
                    ::fchmod(fd, st.st_mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH));
                }
            }
            detail::clear_error();
            return File(fd, false, -1);
        }
        int e = errno;
        if (detail::is_critical_host_errno(e)) {
            // The handler's failure is already the last error, so the fail path returns without
            // setting another.
            if (detail::ask_retry_host(e, r->drive)) {
                continue;
            }
            return File{};
        }
        detail::fail_host(e);
        if (e == EEXIST) {
            detail::set_error(make_error(err_file_exists));
        }
        return File{};
    }
}

} // namespace

// Returns the previous writer, so a caller can put it back later.
ConsoleWriter set_console_writer(ConsoleWriter writer) {
    return std::exchange(console_writer(), std::move(writer));
}

// The source is left with no descriptor and no child, so its destructor neither closes nor waits.
File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), device_(other.device_),
      child_(std::exchange(other.child_, -1)), lost_(std::exchange(other.lost_, false)),
      console_(std::exchange(other.console_, false)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // The file held so far is closed first, or its descriptor and child would be lost.
        close();
        fd_ = std::exchange(other.fd_, -1);
        device_ = other.device_;
        child_ = std::exchange(other.child_, -1);
        lost_ = std::exchange(other.lost_, false);
        console_ = std::exchange(other.console_, false);
    }
    return *this;
}

File::~File() {
    // close() sets or clears the last error, so it is saved: a function that fails while a local
    // File goes out of scope keeps its own error.
    Error saved = last_error();
    close();
    detail::set_error(saved);
}

// Returns what one host read delivers, which may be less than asked, and 0 at the end of the file.
long File::read(void* buffer, std::size_t count) {
    if (fd_ < 0) {
        detail::fail_code(err_invalid_handle);
        return -1;
    }
    ssize_t n;
    do {
        n = ::read(fd_, buffer, count);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        detail::fail_host(errno);
        if (errno == EIO) {
            detail::set_error(make_error(err_read_fault));
        }
        return -1;
    }
    detail::clear_error();
    return static_cast<long>(n);
}

long File::write(const void* buffer, std::size_t count) {
    if (fd_ < 0) {
        detail::fail_code(err_invalid_handle);
        return -1;
    }
    const auto* p = static_cast<const char*>(buffer);
    // The writer receives the whole buffer in one call, and the write counts as complete.
    if (console_ && console_writer()) {
        console_writer()(std::string_view(p, count));
        detail::clear_error();
        return static_cast<long>(count);
    }
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = child_ >= 0 ? write_no_sigpipe(fd_, p + done, count - done)
                                : ::write(fd_, p + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // A write that returns 0 sets no errno, so it is treated as a full disk.
        int e = n < 0 ? errno : ENOSPC;
        if (e == EINTR) {
            continue;
        }
        // Any failure of a device (a printer program that ended, a port that cannot take more,
        // a full or broken device, a write that takes nothing) is a write fault.
        if (device_) {
            CriticalError ce;
            // Bit 15 marks a character device, so is_disk() is false for the handler.
            ce.device_word = 0x8000;
            ce.error_code = 10; // write fault
            ce.extended = make_error(err_write_fault, locus_serial_device);
            // A retry continues after the bytes already taken, so none are sent twice.
            if (detail::ask_retry(ce)) {
                continue;
            }
            // Makes close() fail later, even if the descriptor itself closes without error.
            lost_ = true;
            return done > 0 ? static_cast<long>(done) : -1;
        }
        // If 600 of 1000 bytes fit, the result is 600 with error 39 set. Other file errors return
        // -1 even after partial progress.
        if (done > 0 && (e == ENOSPC || e == EDQUOT || e == EFBIG)) {
            detail::fail_host(e);
            return static_cast<long>(done); // DOS: a short count when the disk is full
        }
        detail::fail_host(e);
        return -1;
    }
    detail::clear_error();
    return static_cast<long>(done);
}

std::int64_t File::seek(std::int64_t offset, int whence) {
    if (fd_ < 0) {
        detail::fail_code(err_invalid_handle);
        return -1;
    }
    // A position before the start makes lseek fail with EINVAL, which is reported as error 5.
    off_t pos = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        detail::fail_host(errno);
        return -1;
    }
    detail::clear_error();
    return static_cast<std::int64_t>(pos);
}

std::int64_t File::size() {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        detail::fail_code(err_invalid_handle);
        return -1;
    }
    detail::clear_error();
    // Capped at the largest 32-bit size: a 5 GiB file reports 4,294,967,295.
    return st.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<std::int64_t>(st.st_size);
}

bool File::truncate(std::int64_t length) {
    if (fd_ < 0) {
        return detail::fail_code(err_invalid_handle);
    }
    // A negative length never reaches the host and is reported as EINVAL, hence error 5. A length
    // beyond the end extends the file with zeros.
    if (length < 0 || ::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
        return detail::fail_host(length < 0 ? EINVAL : errno);
    }
    detail::clear_error();
    return true;
}

// Closing a closed file succeeds and leaves the last error untouched.
bool File::close() {
    if (fd_ < 0) {
        return true;
    }
    bool ok = (::close(std::exchange(fd_, -1)) == 0 || errno == EINTR) && !lost_;
    lost_ = false;
    // The wait comes after the descriptor is closed, because a child reading the pipe sees the end
    // of its input only then; in the other order both could wait forever.
    if (child_ >= 0) {
        int status = 0;
        pid_t pid = std::exchange(child_, -1);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A child that was killed or returned a nonzero status did not finish its output, so the
        // close fails.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ok = false;
        }
    }
    if (!ok) {
        return detail::fail_code(err_write_fault, device_ ? locus_serial_device : 0);
    }
    detail::clear_error();
    return true;
}

File open(std::string_view dos_path, Access access) {
    return open_host(dos_path, access, 0, 0);
}

File create(std::string_view dos_path, std::uint8_t attrib) {
    // O_TRUNC empties a file that already exists.
    return open_host(dos_path, Access::read_write, O_CREAT | O_TRUNC, attrib);
}

File create_new(std::string_view dos_path, std::uint8_t attrib) {
    // O_EXCL makes an existing file fail with error 80 and keeps its content.
    return open_host(dos_path, Access::read_write, O_CREAT | O_EXCL, attrib);
}

} // namespace qrv::dos
