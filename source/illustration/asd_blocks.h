// .ASD: the binary block file. Each block is a 12-byte header (name, body length) and a body
// that starts with a version word. Blocks are found only in file order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "source/illustration/load_result.h"
#include "source/illustration/policy_data_block.h"
#include "source/illustration/policy_illustration.h"

namespace qrv {

struct AsdBlockHeader {
    static constexpr std::size_t kSize = 12;
    std::array<std::uint8_t, 8> Name{};
    std::int32_t Length = 0;
};

// A read position in a file held in memory.
struct ByteStream {
    std::span<const std::uint8_t> data;
    std::size_t pos = 0;
    std::size_t remaining() const { return data.size() - pos; }
};

enum class BlockSearch { Found, End, Damaged };

// From the current position, reads headers and skips bodies until the first 7 name bytes equal
// those of `name` (a shorter name matches on its terminating NUL). At Found the stream stands at
// the body. A negative body length is Damaged; a body that runs past the end of the file ends
// the search.
BlockSearch ill_asd_find_block(ByteStream& s, std::string_view name, AsdBlockHeader* header);

// Reads the version word and, when it is at most `highest_version`, min(Length, record size)
// bytes in all (the version word first) into `record`. Returns the number of bytes read; 0 when
// the version cannot be read or is too high (the stream then stands where it stood). Bytes that
// the file does not hold are not read (the count says so).
std::int32_t ill_asd_read_body(ByteStream& s, const AsdBlockHeader& header,
                               std::span<std::uint8_t> record, std::int16_t highest_version);

// Skips what is left of a body after `read` of its bytes were read.
void ill_asd_skip_rest(ByteStream& s, const AsdBlockHeader& header, std::int32_t read);

// A version-0 body that must fill `body` completely (longer bodies are cut, the rest skipped).
// With search the named block is found first (its header copied out when asked for), else the
// stream stands at the body of `header`. No message.
bool ill_asd_read_fixed_block(ByteStream& s, std::string_view name, std::span<std::uint8_t> body,
                              bool search, AsdBlockHeader* header);

// The CLIENT1 body (version 0, all 76 bytes). With search the block is found first, else the
// stream stands at the body of `header`. No message.
bool ill_asd_read_client(ByteStream& s, ClientBlock& client, bool search, AsdBlockHeader* header);

// A POLICY block into `block` (zeroed first). A body cut short or contradicting its own length
// gives the "Error reading Policy Data" message.
LoadResult ill_asd_read_policy(ByteStream& s, PolicyDataBlock& block, bool search,
                               Messages messages);

} // namespace qrv
