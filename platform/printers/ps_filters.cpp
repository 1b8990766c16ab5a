/*
 * Encodes raster bytes in two independent steps, each adding to the end of the caller's buffer
 * without clearing it. ps_run_length shortens repeated bytes and ps_ascii85 turns binary data into
 * printable lines; both write their own end mark, even for empty input.
 */
#include "platform/printers/ps_filters.h"

namespace qrv::printers {

void ps_run_length(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        // A run of at least two equal bytes is repeated; anything else is copied up to the next
        // such run.
        std::size_t run = 1;
        // Runs stop at 128 because the length byte can express no more; a longer run goes on in
        // the next record. The bytes 5 5 5 7 8 8 become 254 5, 0 7, 255 8 and the end mark 128.
        while (i + run < n && run < 128 && bytes[i + run] == bytes[i]) {
            ++run;
        }
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(257 - run));
            out.push_back(bytes[i]);
            i += run;
            continue;
        }
        std::size_t end = i + 1;
        // Looking one byte ahead ends the copy before a pair, which then starts a repeat record of
        // its own.
        while (end < n && end - i < 128 && !(end + 1 < n && bytes[end] == bytes[end + 1])) {
            ++end;
        }
        out.push_back(static_cast<std::uint8_t>(end - i - 1));
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i),
                   bytes.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    out.push_back(128);
}

void ps_ascii85(std::span<const std::uint8_t> bytes, std::string& out) {
    std::size_t column = 0;
    auto put = [&](char c) {
        out.push_back(c);
        if (++column == 75) {
            out.push_back('\n');
            column = 0;
        }
    };
    std::size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4) {
        const std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 24 |
                                static_cast<std::uint32_t>(bytes[i + 1]) << 16 |
                                static_cast<std::uint32_t>(bytes[i + 2]) << 8 | bytes[i + 3];
        if (v == 0) {
            put('z');
            continue;
        }
        char digits[5];
        std::uint32_t rest = v;
        for (int k = 4; k >= 0; --k) {
            digits[k] = static_cast<char>('!' + rest % 85);
            rest /= 85;
        }
        for (char c : digits) {
            put(c);
        }
    }
    if (const std::size_t left = bytes.size() - i; left > 0) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            v = v << 8 | (k < left ? bytes[i + k] : 0U);
        }
        char digits[5];
        for (int k = 4; k >= 0; --k) {
            digits[k] = static_cast<char>('!' + v % 85);
            v /= 85;
        }
        // The missing bytes count as zero and only the digits needed are kept: a single 0xFF gives
        // "rr". A short group of zeros is written as '!' characters, since 'z' stands for four
        // whole bytes.
        for (std::size_t k = 0; k <= left; ++k) {
            put(digits[k]);
        }
    }
    // With 74 characters on the line the two of the end mark would exceed 75, so they move to a
    // new line.
    if (column > 73) {
        out.push_back('\n');
    }
    out += "~>\n";
}

} // namespace qrv::printers
