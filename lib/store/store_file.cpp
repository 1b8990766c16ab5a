/*
 * Holds the whole data file in memory: open reads it in, seek, read and write work on the bytes,
 * and commit replaces the file on disk in one step. A lock on the directory is held from open or
 * start_new until close, so programs that use the same lock take turns. close drops whatever was
 * not committed. Injected faults, counted per kind of call, can make single operations fail.
 */
#include "lib/store/store_file.h"

#include "lib/trap/scope_exit.h"
#include "lib/trap/trap.h"
#include "platform/dos/dos_atomic_write.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qrv {

namespace {

// The settings and counters are shared by all StoreFile objects, so a fault set for the third
// write counts writes across them.
StoreFaults s_faults;
// With a wait of zero the lock is tried once and then given up.
std::chrono::milliseconds s_lock_wait{5000};
struct Counters {
    int seek = 0, read = 0, write = 0, commit = 0, step = 0;
};
Counters s_count;

// The fault strikes once, on the call whose number equals the target: with 3, the third call fails
// and the fourth works. A target of 0 switches it off and counts nothing.
bool hit(int& counter, int target) {
    return target > 0 && ++counter == target;
}

// One step of a commit; an injected interruption stops the program here.
void commit_step() {
    if (s_faults.interrupt > 0 && ++s_count.step == s_faults.interrupt)
        throw StoreInterrupt();
}

// "/x/c/DATA.QRV" gives "/x/c", a bare name gives "." and "/DATA.QRV" gives "/", where cutting at
// the slash would leave nothing.
std::string parent_dir(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

void store_set_faults(const StoreFaults& faults) {
    s_faults = faults;
    // Counting starts again here, so targets are relative to this call.
    s_count = Counters{};
}

const StoreFaults& store_faults() {
    return s_faults;
}

void store_set_lock_wait(std::chrono::milliseconds wait) {
    s_lock_wait = wait;
}

// The lock is on the directory because a commit puts a new file in the old one's place; a lock on
// the data file would stay with the replaced one. On failure no descriptor is left open.
bool StoreFile::lock_directory() {
    const std::string dir = parent_dir(host_path_);
    lock_fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_fd_ < 0) {
        g_rt_errno = rt_errno_from_host(errno);
        return false;
    }
    // Another program holds the file only while it opens or saves: wait for it.
    const auto give_up = std::chrono::steady_clock::now() + s_lock_wait;
    // A non-blocking try every 20 ms lets the wait be limited, which a blocking lock would not. A
    // signal or a lock held elsewhere means trying again; other errors end the wait at once.
    while (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= give_up) {
            // The separate code lets open() report a held lock as unwritable, so the caller leaves
            // the file alone.
            g_rt_errno = errno == EWOULDBLOCK ? kRtFileInUse : rt_errno_from_host(errno);
            ::close(lock_fd_);
            lock_fd_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A temporary left by a save that was killed is ours to remove, now that no other program
    // can be writing it.
    dos::remove_temp_leftovers(host_path_ + ".$$$");
    return true;
}

void StoreFile::unlock_directory() {
    // Does nothing when no lock is held, so close() can be called repeatedly.
    if (lock_fd_ >= 0) {
        ::flock(lock_fd_, LOCK_UN);
        ::close(lock_fd_);
        lock_fd_ = -1;
    }
}

StoreFile::OpenResult StoreFile::open(const std::string& host_path) {
    // Drops the changes and the lock of an earlier open, even for the same path.
    close();
    host_path_ = host_path;
    if (s_faults.open) {
        g_rt_errno = 13;
        return OpenResult::unwritable;
    }
    // The lock comes first: the file is looked at only once no other program can replace it.
    if (!lock_directory()) {
        return g_rt_errno == kRtFileInUse ? OpenResult::unwritable : OpenResult::failed;
    }
    const OpenResult r = read_locked();
    // A missing file keeps the lock for start_new, so that no other program creates it between.
    if (r != OpenResult::ok && r != OpenResult::missing) {
        unlock_directory();
    }
    return r;
}

StoreFile::OpenResult StoreFile::read_locked() {
    struct stat st {};
    if (::stat(host_path_.c_str(), &st) != 0) {
        g_rt_errno = rt_errno_from_host(errno);
        return errno == ENOENT ? OpenResult::missing : OpenResult::failed;
    }
    // Only reading follows, yet write access is asked for: a commit replaces the file through its
    // directory and would not notice that the file itself can't be written.
    const int fd = ::open(host_path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since later calls may change errno before it is compared.
        const int e = errno;
        g_rt_errno = rt_errno_from_host(e);
        return (e == EACCES || e == EPERM || e == EROFS || e == ETXTBSY) ? OpenResult::unwritable
                                                                         : OpenResult::failed;
    }
    const ScopeExit closer([fd] { ::close(fd); });
    // No write bit is the DOS read-only attribute, also for root who could write it anyway.
    if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        g_rt_errno = 13;
        return OpenResult::unwritable;
    }
    // Read only as far as a real data file can reach.
    bytes_.clear();
    std::uint8_t buf[4096];
    for (;;) {
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            g_rt_errno = rt_errno_from_host(errno);
            return OpenResult::failed;
        }
        if (r == 0)
            break;
        // Tested before the block is added, so the bytes held never exceed the limit; a file of
        // exactly that size is accepted.
        if (bytes_.size() + static_cast<std::size_t>(r) > kStoreFileLimit) {
            bytes_.clear();
            g_rt_errno = 0;
            return OpenResult::too_large;
        }
        bytes_.insert(bytes_.end(), buf, buf + r);
    }
    // Marked open only after the full read; the failures above leave it closed, as close() set it.
    pos_ = 0;
    open_ = true;
    dirty_ = false;
    return OpenResult::ok;
}

// Begins an empty file in memory. After an open that found the file missing, the lock is still
// held for the same path and is kept, because closing first would let another program in between.
bool StoreFile::start_new(const std::string& host_path) {
    const bool held = lock_fd_ >= 0 && host_path == host_path_;
    if (!held) {
        close();
        host_path_ = host_path;
        if (!lock_directory())
            return false;
    }
    bytes_.clear();
    pos_ = 0;
    open_ = true;
    // Marked as changed although empty, as the disk does not have this file yet.
    dirty_ = true;
    return true;
}

void StoreFile::close() {
    bytes_.clear();
    pos_ = 0;
    open_ = false;
    dirty_ = false;
    unlock_directory();
}

std::int64_t StoreFile::seek(std::int64_t offset) {
    if (hit(s_count.seek, s_faults.seek))
        return offset + 1; // lands elsewhere
    // A position past the end is allowed; a negative one becomes 0, which the caller sees from the
    // result.
    pos_ = std::max<std::int64_t>(0, offset);
    return pos_;
}

long StoreFile::read(void* buffer, std::size_t count) {
    if (hit(s_count.read, s_faults.read))
        return 0;
    // Past the end nothing is available, and near it the count is cut. With 5 bytes left, a
    // request for 11 returns 5.
    const std::int64_t avail = std::max<std::int64_t>(0, size() - pos_);
    const std::size_t n = std::min<std::size_t>(count, static_cast<std::size_t>(avail));
    if (n > 0)
        std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += static_cast<std::int64_t>(n);
    return static_cast<long>(n);
}

long StoreFile::write(const void* buffer, std::size_t count) {
    if (hit(s_count.write, s_faults.write)) {
        g_rt_errno = 28;
        return 0;
    }
    const std::size_t end = static_cast<std::size_t>(pos_) + count;
    // Grows the file as needed and fills a gap with zeros: one byte written at 900 in a file of
    // 869 bytes makes it 901 long, with zeros from 869 to 899.
    if (end > bytes_.size())
        bytes_.resize(end, 0);
    if (count > 0)
        std::memcpy(bytes_.data() + pos_, buffer, count);
    pos_ = static_cast<std::int64_t>(end);
    dirty_ = true;
    return static_cast<long>(count);
}

// Only shortens; with the position at or past the end nothing changes.
void StoreFile::truncate_here() {
    if (static_cast<std::size_t>(pos_) < bytes_.size()) {
        bytes_.resize(static_cast<std::size_t>(pos_));
        dirty_ = true;
    }
}

// The temporary lies in the same directory, since a rename can't cross file systems. The changed
// mark is cleared only on success, so after a failure the bytes still count as unsaved. An
// injected interruption leaves by an exception instead of a result.
bool StoreFile::commit() {
    if (hit(s_count.commit, s_faults.commit_fail)) {
        g_rt_errno = 28;
        return false;
    }
    commit_step();
    dos::AtomicWrite how;
    how.temp_path = host_path_ + ".$$$";
    how.step = commit_step;
    const int err = dos::write_atomically(host_path_, bytes_, how);
    if (err != 0) {
        g_rt_errno = rt_errno_from_host(err);
        return false;
    }
    dirty_ = false;
    return true;
}

// An existing target is replaced without a question, so callers that want to keep it must move it
// first.
bool store_host_replace(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        g_rt_errno = rt_errno_from_host(errno);
        return false;
    }
    return true;
}

// True for a directory as well; any failed lookup counts as absent.
bool store_host_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace qrv
