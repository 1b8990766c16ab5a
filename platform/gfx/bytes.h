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
// Writes a whole host file through a temporary name, so a failure leaves no half-written file.
bool write_host_file(const std::string& path, std::span<const std::uint8_t> data);

} // namespace qrv::gfx
