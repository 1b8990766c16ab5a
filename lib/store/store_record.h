// The 15-byte header that starts every record of DATA.QRV.
//
// Records are read and written field by field from byte buffers, never by copying structures.
#pragma once

#include "platform/bytes/le_bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qrv {

inline constexpr std::size_t kRecordHeaderSize = 15;
inline constexpr std::size_t kRecordTagSize = 7;
// The part of a header that every walk of the chain reads: total, second word and tag.
inline constexpr std::size_t kRecordWalkSize = 11;

// DataRecordHeader: total length (header included; 0 only in the terminator), the second word
// (a version or the length of the data part), the 7-character tag, month and year of the last
// load.
struct RecordHeader {
    std::uint16_t total = 0;
    std::uint16_t second = 0;
    std::array<char, kRecordTagSize> tag{};
    std::uint16_t month = 0;
    std::uint16_t year = 0;

    std::string_view tag_view() const { return std::string_view(tag.data(), tag.size()); }
    void set_tag(std::string_view t) {
        tag.fill('\0');
        for (std::size_t i = 0; i < tag.size() && i < t.size(); ++i)
            tag[i] = t[i];
    }
};

// Reads the header at the start of `p`; fields past the end of `p` read as 0.
inline RecordHeader decode_record_header(std::span<const std::uint8_t> p) {
    RecordHeader h;
    h.total = get_u16(p, 0);
    h.second = get_u16(p, 2);
    for (std::size_t i = 0; i < kRecordTagSize && 4 + i < p.size(); ++i)
        h.tag[i] = static_cast<char>(p[4 + i]);
    h.month = get_u16(p, 11);
    h.year = get_u16(p, 13);
    return h;
}

// Writes the header at the start of `p`; nothing is written past its end.
inline void encode_record_header(const RecordHeader& h, std::span<std::uint8_t> p) {
    put_u16(p, 0, h.total);
    put_u16(p, 2, h.second);
    for (std::size_t i = 0; i < kRecordTagSize && 4 + i < p.size(); ++i)
        p[4 + i] = static_cast<std::uint8_t>(h.tag[i]);
    put_u16(p, 11, h.month);
    put_u16(p, 13, h.year);
}

} // namespace qrv
