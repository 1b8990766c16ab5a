#pragma once
// The records of a data file as the programs leave it (DATA.QRV): a chain of records, each
// starting with its total length and a second word (little-endian), then its seven-letter tag;
// a record of length 0 ends the chain.

#include "lib/store/store_record.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qrv::test_support {

inline std::span<const std::uint8_t> data_bytes(std::string_view data) {
    return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
}

// Where the record tagged `tag` starts, found by walking the chain; npos when it is not there.
inline std::size_t record_offset(std::string_view data, std::string_view tag) {
    const std::span<const std::uint8_t> bytes = data_bytes(data);
    std::size_t at = 0;
    while (at + kRecordWalkSize <= bytes.size()) {
        const RecordHeader h = decode_record_header(bytes.subspan(at));
        if (h.total < kRecordWalkSize) {
            break;
        }
        if (h.tag_view() == tag) {
            return at;
        }
        at += h.total;
    }
    return std::string_view::npos;
}

// The whole record tagged `tag` (as long as its length word says, cut at the file's end); empty
// when it is not there.
inline std::string data_record(std::string_view data, std::string_view tag) {
    const std::size_t at = record_offset(data, tag);
    if (at == std::string_view::npos) {
        return {};
    }
    return std::string(data.substr(at, decode_record_header(data_bytes(data).subspan(at)).total));
}

} // namespace qrv::test_support
