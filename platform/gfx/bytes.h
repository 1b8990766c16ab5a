// Whole host files for the graphics kit's formats; their fields are read and written through
// platform/bytes/le_bytes.h.
#pragma once

#include "platform/bytes/le_bytes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qrv::gfx {

// Reads a whole host file; false when it cannot be opened or read.
bool read_host_file(const std::string& path, std::vector<std::uint8_t>& out);

// The largest picture, font or picture library the kit reads (a real one stays far below it).
inline constexpr std::size_t kKitFileLimit = 16 * 1024 * 1024;
// Reads a whole file of the kit: 0, err_not_found when it cannot be opened or read, err_bad_file
// when it is larger than kKitFileLimit (then it is never read whole).
int read_kit_file(const std::string& path, std::vector<std::uint8_t>& out);
// Writes a whole host file through a temporary name, so a failure leaves no half-written file.
bool write_host_file(const std::string& path, std::span<const std::uint8_t> data);

} // namespace qrv::gfx
