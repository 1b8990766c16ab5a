#include "lib/store/store_file.h"

#include "lib/trap/trap.h"
#include "platform/dos/dos_atomic_write.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qrv {

namespace {

StoreFaults s_faults;
struct Counters {
    int seek = 0, read = 0, write = 0, commit = 0, step = 0;
};
Counters s_count;

bool hit(int& counter, int target) {
    return target > 0 && ++counter == target;
}

// One step of a commit; an injected interruption stops the program here.
void commit_step() {
    if (s_faults.interrupt > 0 && ++s_count.step == s_faults.interrupt)
        throw StoreInterrupt();
}

std::string parent_dir(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

void store_set_faults(const StoreFaults& faults) {
    s_faults = faults;
    s_count = Counters{};
}

const StoreFaults& store_faults() {
    return s_faults;
}

bool StoreFile::lock_directory() {
    const std::string dir = parent_dir(host_path_);
    lock_fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_fd_ < 0) {
        g_rt_errno = rt_errno_from_host(errno);
        return false;
    }
    if (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        g_rt_errno = 13;
        ::close(lock_fd_);
        lock_fd_ = -1;
        return false;
    }
    return true;
}

void StoreFile::unlock_directory() {
    if (lock_fd_ >= 0) {
        ::flock(lock_fd_, LOCK_UN);
        ::close(lock_fd_);
        lock_fd_ = -1;
    }
}

StoreFile::OpenResult StoreFile::open(const std::string& host_path) {
    close();
    host_path_ = host_path;
    struct stat st {};
    if (::stat(host_path.c_str(), &st) != 0) {
        g_rt_errno = rt_errno_from_host(errno);
        return errno == ENOENT ? OpenResult::missing : OpenResult::failed;
    }
    if (s_faults.open) {
        g_rt_errno = 13;
        return OpenResult::unwritable;
    }
    const int fd = ::open(host_path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        g_rt_errno = rt_errno_from_host(e);
        return (e == EACCES || e == EPERM || e == EROFS || e == ETXTBSY) ? OpenResult::unwritable
                                                                         : OpenResult::failed;
    }
    // No write bit is the DOS read-only attribute, also for root who could write it anyway.
    if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        ::close(fd);
        g_rt_errno = 13;
        return OpenResult::unwritable;
    }
    if (!lock_directory()) {
        ::close(fd);
        return OpenResult::unwritable;
    }
    bytes_.clear();
    std::uint8_t buf[4096];
    for (;;) {
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            g_rt_errno = rt_errno_from_host(errno);
            ::close(fd);
            unlock_directory();
            return OpenResult::failed;
        }
        if (r == 0)
            break;
        bytes_.insert(bytes_.end(), buf, buf + r);
    }
    ::close(fd);
    pos_ = 0;
    open_ = true;
    dirty_ = false;
    return OpenResult::ok;
}

bool StoreFile::start_new(const std::string& host_path) {
    close();
    host_path_ = host_path;
    if (!lock_directory())
        return false;
    bytes_.clear();
    pos_ = 0;
    open_ = true;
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
    pos_ = std::max<std::int64_t>(0, offset);
    return pos_;
}

long StoreFile::read(void* buffer, std::size_t count) {
    if (hit(s_count.read, s_faults.read))
        return 0;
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
    if (end > bytes_.size())
        bytes_.resize(end, 0);
    if (count > 0)
        std::memcpy(bytes_.data() + pos_, buffer, count);
    pos_ = static_cast<std::int64_t>(end);
    dirty_ = true;
    return static_cast<long>(count);
}

void StoreFile::truncate_here() {
    if (static_cast<std::size_t>(pos_) < bytes_.size()) {
        bytes_.resize(static_cast<std::size_t>(pos_));
        dirty_ = true;
    }
}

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

bool store_host_replace(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        g_rt_errno = rt_errno_from_host(errno);
        return false;
    }
    return true;
}

bool store_host_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace qrv
