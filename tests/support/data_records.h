#pragma once
// The records of a data file as the programs leave it (DATA.QRV): a chain of records, each
// starting with its total length and a second word (little-endian), then its seven-letter tag;
// a record of length 0 ends the chain.

#include <cstddef>
#include <string>
#include <string_view>

namespace qrv::test_support {

// Where the record tagged `tag` starts, found by walking the chain; npos when it is not there.
inline std::size_t record_offset(std::string_view data, std::string_view tag) {
    constexpr std::size_t kHead = 4 + 7;
    std::size_t at = 0;
    while (at + kHead <= data.size()) {
        const std::size_t total = static_cast<unsigned char>(data[at]) |
                                  static_cast<std::size_t>(static_cast<unsigned char>(data[at + 1]))
                                      << 8;
        if (total < kHead) {
            break;
        }
        if (data.substr(at + 4, 7) == tag) {
            return at;
        }
        at += total;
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
    const std::size_t total = static_cast<unsigned char>(data[at]) |
                              static_cast<std::size_t>(static_cast<unsigned char>(data[at + 1]))
                                  << 8;
    return std::string(data.substr(at, total));
}

} // namespace qrv::test_support
