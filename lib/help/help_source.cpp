/*
 * Reads bytes at any offset from a help file held in memory or open on the host. The fixed-width
 * readers go through read_exact to the virtual read_at, so a source only has to report honestly
 * how many bytes it delivered. A short read then becomes an empty result and not a partly filled
 * value.
 */
#include "lib/help/help_source.h"

#include "platform/bytes/le_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qrv::help {

bool HelpSource::read_exact(std::uint64_t offset, std::span<std::uint8_t> out) {
    // An empty span succeeds at any offset, since zero bytes were asked for and zero delivered.
    return read_at(offset, out) == out.size();
}

std::optional<std::uint8_t> HelpSource::byte_at(std::uint64_t offset) {
    std::uint8_t b[1];
    if (!read_exact(offset, b)) {
        return std::nullopt;
    }
    return b[0];
}

std::optional<std::uint16_t> HelpSource::u16_at(std::uint64_t offset) {
    std::uint8_t b[2];
    if (!read_exact(offset, b)) {
        return std::nullopt;
    }
    return qrv::get_u16(b, 0);
}

std::optional<std::uint32_t> HelpSource::u32_at(std::uint64_t offset) {
    std::uint8_t b[4];
    if (!read_exact(offset, b)) {
        return std::nullopt;
    }
    return qrv::get_u32(b, 0);
}

std::size_t MemorySource::read_at(std::uint64_t offset, std::span<std::uint8_t> out) {
    // Must come before the subtraction below, which is unsigned and would wrap. With 10 bytes,
    // offset 7 and room for 8, 3 are copied.
    if (offset >= bytes_.size()) {
        return 0;
    }
    const std::size_t n = std::min<std::uint64_t>(out.size(), bytes_.size() - offset);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), n, out.begin());
    return n;
}

std::unique_ptr<FileSource> FileSource::open(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        if (error != nullptr) {
            *error = std::strerror(errno);
        }
        return nullptr;
    }
    // Stays -1 when the seek fails, so one test covers both failures.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
    }
    if (size < 0) {
        if (error != nullptr) {
            *error = std::strerror(errno);
        }
        std::fclose(file);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique. The new object owns the file
    // and closes it.
    return std::unique_ptr<FileSource>(new FileSource(file, static_cast<std::uint64_t>(size)));
}

FileSource::~FileSource() {
    std::fclose(file_);
}

std::size_t FileSource::read_at(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (offset >= size_ || out.empty()) {
        return 0;
    }
    // Seeks on every call, so reads do not depend on the position left by an earlier one.
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
        return 0;
    }
    return std::fread(out.data(), 1, out.size(), file_);
}

} // namespace qrv::help
