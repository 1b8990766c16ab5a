// Builders of help files for the reader's tests: a document from help source text, and
// raw byte buffers for files the compiler would never write.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/help/help_source.h"
#include "platform/bytes/le_bytes.h"
#include "tools/helpc/help_compiler.h"

namespace qrv::help::testing {

// Turns each parse error into a test failure without stopping the test; if no document came out,
// the caller gets an empty one and runs on.
inline helpc::HelpDocument compile(std::string_view source) {
    std::vector<helpc::CompileError> errors;
    auto doc = helpc::parse_help_source(source, errors);
    for (const auto& e : errors) {
        ADD_FAILURE() << "line " << e.line << ": " << e.message;
    }
    return doc ? *doc : helpc::HelpDocument{};
}

// Appends values in little-endian order; each writing method returns the object, so a file layout
// can be written as one chain of calls.
class Bytes {
public:
    Bytes& u8(std::uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& u16(std::uint16_t v) {
        append_u16(data, v);
        return *this;
    }
    Bytes& u32(std::uint32_t v) {
        append_u32(data, v);
        return *this;
    }
    Bytes& text(std::string_view s) {
        for (const char c : s) {
            data.push_back(static_cast<std::uint8_t>(c));
        }
        return *this;
    }
    Bytes& zeros(std::size_t n) {
        data.insert(data.end(), n, 0);
        return *this;
    }
    Bytes& put16(std::size_t at, std::uint16_t v) {
        put_u16(data, at, v);
        return *this;
    }
    Bytes& put32(std::size_t at, std::uint32_t v) {
        put_u32(data, at, v);
        return *this;
    }
    std::size_t size() const { return data.size(); }
    MemorySource source() const { return MemorySource(data); }
    std::vector<std::uint8_t> data;
};

// A topic record {L, K, text}.
inline Bytes record(std::string_view text, std::uint16_t links = 0) {
    // L is one more than the number of text bytes, and no terminator is written: "x\ny" gives L =
    // 4, K = links and three bytes. L has 16 bits, so the text may hold at most 65534 bytes.
    Bytes b;
    b.u16(static_cast<std::uint16_t>(text.size() + 1)).u16(links).text(text);
    return b;
}

} // namespace qrv::help::testing
