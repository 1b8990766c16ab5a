#include "source/illustration/host_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/dos/dos_path.h"

namespace qrv {

namespace {

PathTranslator& translator() {
    static PathTranslator t;
    return t;
}

std::string errno_text(int e) {
    return std::strerror(e);
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

PathTranslator set_path_translator(PathTranslator t) {
    return std::exchange(translator(), std::move(t));
}

bool is_dos_path(std::string_view path) {
    return (path.size() >= 2 && path[1] == ':') || path.find('\\') != std::string_view::npos;
}

std::string host_path(std::string_view record_path) {
    if (translator()) {
        return translator()(record_path);
    }
    if (is_dos_path(record_path)) {
        if (const auto target = dos::host_target(record_path)) {
            return target->path;
        }
    }
    // A host path as it stands; a DOS path that does not resolve stays as it is, so that opening
    // it fails.
    return std::string(record_path);
}

FileBytes read_whole_file(const std::string& path) {
    FileBytes result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.error_text = errno_text(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.error_text = errno_text(S_ISREG(st.st_mode) ? errno : EISDIR);
        ::close(fd);
        return result;
    }
    std::uint8_t chunk[8192];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error_text = errno_text(errno);
            ::close(fd);
            return result;
        }
        if (n == 0) {
            break;
        }
        if (result.bytes.size() + static_cast<std::size_t>(n) > kMaxIllustrationFileSize) {
            result.error_text = errno_text(EFBIG);
            ::close(fd);
            return result;
        }
        result.bytes.insert(result.bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    result.ok = true;
    return result;
}

std::string rename_no_replace(const std::string& from, const std::string& to) {
    // A hard link fails when the name exists, so no file is ever replaced; then the old name
    // goes. Where the file system has no links, check and rename.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) != 0) {
            const int e = errno;
            ::unlink(to.c_str());
            return errno_text(e);
        }
        return {};
    }
    const int e = errno;
    if (e == EEXIST || e == ENOENT || e == EACCES || e == EROFS || e == ENOTDIR) {
        return errno_text(e);
    }
    if (file_exists(to)) {
        return errno_text(EEXIST);
    }
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return errno_text(errno);
    }
    return {};
}

std::string write_file_safely(const std::string& path, std::span<const std::uint8_t> bytes,
                              bool replace) {
    std::string temp = path + ".~tmp";
    int fd = -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) {
            break;
        }
        temp = path + ".~tmp" + std::to_string(attempt);
    }
    if (fd < 0) {
        return errno_text(errno);
    }
    if (!write_all(fd, bytes) || ::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return errno_text(e);
    }
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return errno_text(e);
    }
    std::string error;
    if (replace) {
        if (std::rename(temp.c_str(), path.c_str()) != 0) {
            error = errno_text(errno);
        }
    } else {
        error = rename_no_replace(temp, path);
    }
    if (!error.empty()) {
        ::unlink(temp.c_str());
    }
    return error;
}

bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace qrv
