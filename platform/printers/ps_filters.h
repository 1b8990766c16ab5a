// The encodings of PostScript Level 2 that the PostScript engine writes raster data in: run
// lengths (read back by /RunLengthDecode) inside base-85 text (/ASCII85Decode), so that binary
// data travels as short printable lines.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qrv::printers {

// Run-length records of the bytes, ended by the end-of-data record (128): a length byte 0-127
// copies that many bytes plus one, 129-255 repeats the next byte 257 minus that many times.
void ps_run_length(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out);

// Base-85 text of the bytes and its end mark "~>", in lines of at most 75 characters: four bytes
// become five characters '!' to 'u', four zero bytes 'z', a last group of n bytes n + 1
// characters.
void ps_ascii85(std::span<const std::uint8_t> bytes, std::string& out);

} // namespace qrv::printers
