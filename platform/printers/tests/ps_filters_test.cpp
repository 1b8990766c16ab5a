// The PostScript engine's raster encodings against decoders written from the Level 2 filter
// rules: every input comes back byte for byte, and the text keeps to short printable lines.
#include "platform/printers/ps_filters.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace qrv::printers {
namespace {

using Bytes = std::vector<std::uint8_t>;

// /RunLengthDecode: nothing after the end-of-data record may be needed.
std::optional<Bytes> run_length_decode(const Bytes& in) {
    Bytes out;
    for (std::size_t i = 0; i < in.size();) {
        const std::uint8_t n = in[i++];
        // The end record must also be the last byte, so stray output after it fails the decode.
        if (n == 128) {
            return i == in.size() ? std::optional<Bytes>(out) : std::nullopt;
        }
        if (n < 128) {
            // A literal record holds n + 1 bytes, so n = 2 copies three; a record cut short by the
            // end of input is rejected.
            if (i + n + 1 > in.size()) {
                return std::nullopt;
            }
            out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(i),
                       in.begin() + static_cast<std::ptrdiff_t>(i + n + 1));
            i += n + 1;
        } else {
            if (i >= in.size()) {
                return std::nullopt;
            }
            // Repeat counts run backwards: 255 gives 2 copies and 129 gives 128, the longest run
            // one record can hold.
            out.insert(out.end(), 257 - n, in[i++]);
        }
    }
    return std::nullopt; // no end-of-data record
}

// /ASCII85Decode, white space ignored, up to "~>".
std::optional<Bytes> ascii85_decode(const std::string& in) {
    Bytes out;
    std::uint32_t group[5];
    int count = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '\n' || c == ' ') {
            continue;
        }
        if (c == '~') {
            // A lone leftover digit is an error, as a final group of count digits carries count -
            // 1 bytes and one digit would carry none.
            if (i + 1 >= in.size() || in[i + 1] != '>' || count == 1) {
                return std::nullopt;
            }
            if (count > 0) {
                // Missing digits are filled with the highest value, 84, to make up for what the
                // encoder cut off. The byte 7 is encoded as digits 2 and 21; padded with 84s they
                // give 117911999, whose top byte is 7, while zeros would give 117297875 and a top
                // byte of 6.
                for (int k = count; k < 5; ++k) {
                    group[k] = 84;
                }
                std::uint64_t v = 0;
                for (std::uint32_t d : group) {
                    v = v * 85 + d;
                }
                for (int k = 0; k < count - 1; ++k) {
                    out.push_back(static_cast<std::uint8_t>(v >> (24 - 8 * k)));
                }
            }
            return out;
        }
        // Shorthand for four zero bytes, valid only between groups; inside a group it falls
        // through to the range check, which refuses it.
        if (c == 'z' && count == 0) {
            out.insert(out.end(), 4, 0);
            continue;
        }
        if (c < '!' || c > 'u') {
            return std::nullopt;
        }
        group[count++] = static_cast<std::uint32_t>(c - '!');
        if (count == 5) {
            // Five digits can reach 85^5 - 1 = 4437053124, more than 32 bits hold, so the sum is
            // kept in 64 bits and the excess can be detected.
            std::uint64_t v = 0;
            for (std::uint32_t d : group) {
                v = v * 85 + d;
            }
            if (v > 0xFFFFFFFFu) {
                return std::nullopt;
            }
            for (int k = 0; k < 4; ++k) {
                out.push_back(static_cast<std::uint8_t>(v >> (24 - 8 * k)));
            }
            count = 0;
        }
    }
    return std::nullopt; // no end mark
}

// Shared by both round-trip tests: tiny inputs including the empty one, then lengths on either
// side of one and two full 128-byte records, then random rows.
std::vector<Bytes> inputs() {
    std::vector<Bytes> cases = {{}, {7}, {0, 0, 0, 0}, {0xFF, 0xFF}, {1, 2}, {1, 1, 2}};
    for (std::size_t n : {127u, 128u, 129u, 130u, 255u, 256u, 257u, 1000u}) {
        cases.push_back(Bytes(n, 0xFF)); // one long run
        Bytes alternate(n);
        for (std::size_t i = 0; i < n; ++i) {
            alternate[i] = static_cast<std::uint8_t>(i % 2 == 0 ? 0x12 : 0x34);
        }
        cases.push_back(alternate); // no run at all
    }
    // The fixed seed yields the same rows on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int k = 0; k < 50; ++k) {
        // Raster-like rows: runs of white with short patches of colour.
        Bytes row;
        while (row.size() < 1000) {
            const std::size_t len = rng() % 200 + 1;
            const bool patch = rng() % 3 == 0;
            for (std::size_t i = 0; i < len; ++i) {
                row.push_back(patch ? static_cast<std::uint8_t>(rng()) : 0xFF);
            }
        }
        // The row has at least 1000 bytes here, so this only ever shortens it, to between 1 and
        // 1000, and may cut through a run or patch.
        row.resize(rng() % 1000 + 1);
        cases.push_back(row);
    }
    return cases;
}

TEST(PsFilters, RunLengthsComeBackWhole) {
    for (const Bytes& in : inputs()) {
        Bytes runs;
        ps_run_length(in, runs);
        const auto back = run_length_decode(runs);
        ASSERT_TRUE(back.has_value()) << in.size() << " bytes";
        EXPECT_EQ(*back, in);
    }
    // Coming back whole doesn't prove that anything was compressed, so the size is pinned too:
    // 8000 bytes need 63 runs, the last one partial, which makes 126 bytes plus the end record,
    // 127 in all.
    Bytes white(8000, 0xFF); // a white raster pass: two bytes a run of 128
    Bytes runs;
    ps_run_length(white, runs);
    EXPECT_EQ(runs.size(), (8000 + 127) / 128 * 2 + 1);
}

TEST(PsFilters, Base85TextComesBackWholeInShortLines) {
    for (const Bytes& in : inputs()) {
        std::string text;
        ps_ascii85(in, text);
        const auto back = ascii85_decode(text);
        ASSERT_TRUE(back.has_value()) << in.size() << " bytes: " << text;
        EXPECT_EQ(*back, in);
        std::size_t line = 0;
        for (char c : text) {
            // Counts the characters since the last newline, leaving the newline itself out of the
            // limit of 75.
            line = c == '\n' ? 0 : line + 1;
            ASSERT_LE(line, 75u) << text;
            ASSERT_TRUE(c == '\n' || (c >= '!' && c <= 'u') || c == 'z' || c == '~' || c == '>')
                << int{c};
        }
        EXPECT_EQ(text.back(), '\n');
    }
    // The decoder accepts zeros written as "!!!!!" as well, so only an exact comparison shows that
    // the encoder uses the short form, one z for each group of four.
    std::string zeros;
    ps_ascii85(Bytes(8, 0), zeros);
    EXPECT_EQ(zeros, "zz~>\n");
}

} // namespace
} // namespace qrv::printers
