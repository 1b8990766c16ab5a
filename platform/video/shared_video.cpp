/*
 * Keeps the video memory in an anonymous memory file, mapped shared, so that the contents outlive
 * the program image when exec replaces it. The first call looks for a descriptor named in the
 * environment and takes it over if it proves to be a screen file. Otherwise it creates and fills a
 * new file and puts its number in the environment for the next program.
 */
#include "platform/video/shared_video.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <string>

#include "platform/bytes/le_bytes.h"

namespace qrv::video {

namespace {

// Layout of the shared file: a header read and written byte by byte, the memory at kOffset.
//   0  "QRVS"   4  layout version (1 byte)   8  size of the memory block (4 bytes, little-endian)
constexpr std::size_t kOffset = 64;
constexpr std::uint8_t kVersion = 1;
constexpr char kName[] = "qrv-screen";
constexpr std::size_t kSize = kOffset + sizeof(VideoMemory);

using Header = std::span<std::uint8_t, kOffset>;

void write_header(Header h) {
    std::memcpy(h.data(), "QRVS", 4);
    h[4] = kVersion;
    put_u32(h, 8, static_cast<std::uint32_t>(sizeof(VideoMemory)));
}

bool header_ok(Header h) {
    return std::memcmp(h.data(), "QRVS", 4) == 0 && h[4] == kVersion &&
           get_u32(h, 8) == sizeof(VideoMemory);
}

// The descriptor named by the variable, when it is one of our screen files.
int inherited_fd() {
    const char* s = std::getenv(kScreenFdVariable);
    if (s == nullptr) {
        return -1;
    }
    int fd = -1;
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, fd);
    // The whole text must be a number, so "5x" is refused, and descriptors 0 to 2 are the standard
    // streams.
    if (ec != std::errc{} || p != end || fd < 3) {
        return -1;
    }
    char link[64];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    // readlink() adds no terminator, so one byte is held back for it.
    const ssize_t n = ::readlink(proc.c_str(), link, sizeof link - 1);
    if (n <= 0) {
        return -1;
    }
    link[n] = '\0';
    struct stat st {};
    // The link of a memory file reads "/memfd:", the name and then " (deleted)", so just the first
    // 17 characters are compared. They must match kName, or no inherited screen is recognised.
    if (std::strncmp(link, "/memfd:qrv-screen", 17) != 0 || ::fstat(fd, &st) != 0 ||
        static_cast<std::size_t>(st.st_size) != kSize) {
        return -1;
    }
    return fd;
}

VideoMemory* map(int fd, bool fresh, std::uint8_t fresh_mode) {
    void* p = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        return nullptr;
    }
    auto* bytes = static_cast<unsigned char*>(p);
    const Header header(bytes, kOffset);
    // A file of the right size with a wrong header is filled anew in place, and the descriptor
    // stays in use.
    if (!fresh && !header_ok(header)) {
        fresh = true;
    }
    if (fresh) {
        auto* m = new (bytes + kOffset) VideoMemory{};
        m->mode = fresh_mode;
        reset_text_memory(m->text);
        if (fresh_mode == kModeText80Mono) {
            m->text.cursor_shape = kCursorMono;
        }
        // The header goes in last, so header_ok() does not accept a new file before its memory has
        // been set up.
        write_header(header);
        return m;
    }
    return std::launder(reinterpret_cast<VideoMemory*>(bytes + kOffset));
}

} // namespace

VideoMemory* shared_video_memory(std::uint8_t fresh_mode) {
    // The initialiser runs once, so fresh_mode counts on the first call only, and a failure is
    // remembered as null for later calls.
    static VideoMemory* memory = [fresh_mode]() -> VideoMemory* {
        if (int fd = inherited_fd(); fd >= 0) {
            if (VideoMemory* m = map(fd, false, fresh_mode)) {
                return m;
            }
        }
        // Not close-on-exec: the next program inherits it.
        const int fd = ::memfd_create(kName, 0);
        if (fd < 0) {
            return nullptr;
        }
        // A new memory file has length 0, and touching mapped pages beyond its end would raise
        // SIGBUS.
        if (::ftruncate(fd, static_cast<off_t>(kSize)) != 0) {
            ::close(fd);
            return nullptr;
        }
        VideoMemory* m = map(fd, true, fresh_mode);
        if (m == nullptr) {
            ::close(fd);
            return nullptr;
        }
        ::setenv(kScreenFdVariable, std::to_string(fd).c_str(), 1);
        return m;
    }();
    return memory;
}

} // namespace qrv::video
