/*
 * Connects the paths kept in records with files on the host: it turns a record path into a host
 * path, reads whole files up to a size limit, and writes or renames through the DOS layer. Callers
 * translate first, since the file functions use their path as given. Errors come back as the
 * system's text; for writing and renaming an empty string means success.
 */
#include "source/illustration/host_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/dos/dos_atomic_write.h"
#include "platform/dos/dos_path.h"

namespace qrv {

namespace {

// Built at first use, so a translator can be installed even during static initialisation.
PathTranslator& translator() {
    static PathTranslator t;
    return t;
}

std::string errno_text(int e) {
    return std::strerror(e);
}

} // namespace

// Hands back the previous translator, so that a caller can restore it afterwards.
PathTranslator set_path_translator(PathTranslator t) {
    return std::exchange(translator(), std::move(t));
}

bool is_dos_path(std::string_view path) {
    return (path.size() >= 2 && path[1] == ':') || path.find('\\') != std::string_view::npos;
}

std::string host_path(std::string_view record_path) {
    // An installed translator gets each path, host paths included, and its answer is final.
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
    // Opening a directory for reading succeeds, so the type has to be checked on the open
    // descriptor.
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
        // Tested before the chunk is added, so the result stays within the limit even if the file
        // grows while it is read.
        if (result.bytes.size() + static_cast<std::size_t>(n) > kMaxIllustrationFileSize) {
            result.error_text = errno_text(EFBIG);
            ::close(fd);
            return result;
        }
        result.bytes.insert(result.bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    // Reached only at the end of the file. An empty file is a success without bytes, while a
    // failed read may leave some behind.
    result.ok = true;
    return result;
}

std::string rename_no_replace(const std::string& from, const std::string& to) {
    const int e = dos::rename_no_replace(from, to);
    return e == 0 ? std::string() : errno_text(e);
}

std::string write_file_safely(const std::string& path, std::span<const std::uint8_t> bytes,
                              bool replace) {
    dos::AtomicWrite how;
    how.replace = replace;
    const int e = dos::write_atomically(path, bytes, how);
    return e == 0 ? std::string() : errno_text(e);
}

// Follows symbolic links and accepts directories too; a link to a missing target counts as absent.
bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace qrv
