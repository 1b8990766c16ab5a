/*
 * Builds a file's new contents under a temporary name and moves them into place once they are
 * written, given the old mode, synced and closed. A Temporary object owns the descriptor and the
 * name on the way, so every early return cleans up after itself. Host failures travel as errno
 * values, and only the DOS path entry point turns them into the DOS error state. Creating
 * temporaries and removing leftovers both take their names from temp_names, so the two cannot
 * drift apart.
 */
#include "platform/dos/dos_atomic_write.h"

#include "platform/dos/dos_internal.h"
#include "platform/dos/dos_path.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qrv::dos {

namespace {

// Gives the directory to sync after the rename: "/a/b" gives "/a", "/b" gives "/", and a bare "b"
// gives ".".
std::string parent_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

void step(const AtomicWrite& how) {
    if (how.step) {
        how.step();
    }
}

// Closes the descriptor and removes the temporary unless released.
struct Temporary {
    int fd = -1;
    std::string path;
    ~Temporary() {
        if (fd >= 0) {
            ::close(fd);
        }
        if (!path.empty()) {
            ::unlink(path.c_str());
        }
    }
    // To be called once the rename has succeeded: the temporary name is gone by then, and the
    // destructor must not unlink whatever may have taken it since.
    void release() { path.clear(); }
};

int open_temporary(const std::string& first_name, Temporary& t) {
    const auto names = temp_names(first_name);
    for (const std::string& name : names) {
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            t.fd = fd;
            t.path = name;
            return 0;
        }
        // Only a taken name is worth another try; a missing directory or a refused permission
        // would meet the other names too.
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

// Short writes are allowed for by advancing only by what was taken: 1300 bytes go out as 512, 512
// and 276 when each write is complete. Empty input writes nothing and succeeds, leaving an empty
// file.
int write_all(int fd, std::span<const std::uint8_t> bytes, const AtomicWrite& how) {
    constexpr std::size_t kPiece = 512; // an interruption may fall between any two pieces
    std::size_t done = 0;
    while (done < bytes.size()) {
        step(how);
        const std::size_t n = std::min(kPiece, bytes.size() - done);
        const ssize_t w = ::write(fd, bytes.data() + done, n);
        if (w < 0 && errno == EINTR) {
            continue;
        }
        if (w <= 0) {
            // A write that returns 0 sets no errno, so a code is supplied; returning the stale
            // value could look like success.
            return w == 0 ? ENOSPC : errno;
        }
        done += static_cast<std::size_t>(w);
    }
    return 0;
}

} // namespace

int rename_no_replace(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    const int e = errno;
    // Only these errors mean that a hard link cannot be made here. Any other, EEXIST above all, is
    // the final answer.
    if (e != EPERM && e != ENOSYS && e != EOPNOTSUPP && e != EMLINK) {
        return e;
    }
    struct stat st {};
    // lstat rather than stat, so that a symbolic link pointing nowhere still counts as a taken
    // name.
    if (::lstat(to.c_str(), &st) == 0) {
        return EEXIST;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::vector<std::string> temp_names(const std::string& temp_path) {
    std::vector<std::string> names;
    names.reserve(kTempNumbers + 1);
    names.push_back(temp_path);
    for (int i = 0; i < kTempNumbers; ++i) {
        names.push_back(temp_path + std::to_string(i));
    }
    return names;
}

int remove_temp_leftovers(const std::string& temp_path) {
    int removed = 0;
    for (const std::string& name : temp_names(temp_path)) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) &&
            ::unlink(name.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

int write_atomically(const std::string& host_path, std::span<const std::uint8_t> bytes,
                     const AtomicWrite& how) {
    struct stat old {};
    const bool exists = ::stat(host_path.c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode)) {
            return EISDIR;
        }
        if (!how.replace) {
            return EEXIST;
        }
        if (!detail::host_writable(host_path, old.st_mode)) {
            return EACCES;
        }
    } else if (errno != ENOENT) {
        return errno;
    }

    Temporary t;
    if (int e = open_temporary(how.temp_path.empty() ? host_path + kTempSuffix : how.temp_path, t);
        e != 0) {
        return e;
    }
    if (int e = write_all(t.fd, bytes, how); e != 0) {
        return e;
    }
    step(how);
    // Done while the file still has its temporary name, so the final name never shows the wrong
    // mode. Unlike the mode given to open, this one is not cut by the umask.
    if (exists && ::fchmod(t.fd, old.st_mode & 07777) != 0) {
        return errno;
    }
    // The contents must be on disk before the rename, or a crash could leave the final name on
    // incomplete data.
    if (::fsync(t.fd) != 0) {
        return errno;
    }
    // Ownership leaves the Temporary before the close, so a failed close is not followed by a
    // second one on a number that may have been reused.
    const int fd = std::exchange(t.fd, -1);
    if (::close(fd) != 0 && errno != EINTR) {
        return errno;
    }
    step(how);
    if (how.replace) {
        if (::rename(t.path.c_str(), host_path.c_str()) != 0) {
            return errno;
        }
    } else if (int e = rename_no_replace(t.path, host_path); e != 0) {
        return e;
    }
    t.release();
    // Make the rename itself durable.
    const int dfd = ::open(parent_of(host_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a directory that cannot be opened does not turn
    // the result into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return 0;
}

int write_atomically(const std::string& host_path, std::string_view bytes, const AtomicWrite& how) {
    return write_atomically(
        host_path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        how);
}

bool write_file_atomically(std::string_view dos_path, std::span<const std::uint8_t> bytes,
                           const AtomicWrite& how) {
    const auto target = host_target(dos_path);
    if (!target) {
        return false;
    }
    const int e = write_atomically(target->path, bytes, how);
    if (e != 0) {
        return detail::fail_host(e);
    }
    detail::clear_error();
    return true;
}

} // namespace qrv::dos
