/*
 * Pins the stored byte layout of the illustration record and the edge cases of the rounding,
 * quoting and line helpers. The layout tests go both ways: one encodes a filled record and reads
 * single fields at literal offsets, the other decodes a buffer of one repeated letter. The helper
 * tests run on literal texts and tables of cases, so a new edge case is mostly one more table row.
 */
#include "source/illustration/policy_illustration.h"

#include <cmath>
#include <gtest/gtest.h>

#include "source/fixtures/sample_case.h"
#include "source/illustration/byte_io.h"
#include "source/illustration/text_lines.h"
#include "source/illustration/text_utils.h"

namespace qrv {
namespace {

// The offsets are written as numbers on purpose: an encoder and decoder that moved a field
// together would still pass the round trip at the end, but not these checks.
TEST(PolicyIllustrationLayout, FieldsSitAtTheirStoredOffsets) {
    PolicyIllustration p = fixtures::sample_life();
    p.Version = 1;
    p.Flags = 0x1280;
    p.Options = 3;
    p.PlanKind = 0x0102;
    p.HeaderExtra = {7, 8, 9};
    p.OptionBits = 0x0401;
    p.Directory.set("C:\\ILLUS\\");
    p.FileName.set("2B3C4D5E.ILX");
    p.SecondWithdrawals[99] = -77;
    const auto b = encode_illustration(p);
    const std::span<const std::uint8_t> s(b);
    EXPECT_EQ(get_i16(s, 0), 1);
    EXPECT_EQ(get_u16(s, 2), 0x1280);
    EXPECT_EQ(b[4], 3);
    EXPECT_EQ(get_u16(s, 6), 0x0102);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[8])), "Whole Life Paid-Up at 95");
    EXPECT_EQ(get_i32(s, 82), 250000);
    EXPECT_EQ(get_i32(s, 86), 7250);
    EXPECT_EQ(get_i32(s, 90), 4200);
    EXPECT_EQ(get_i16(s, 94), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[96])), "Annual");
    EXPECT_EQ(get_u16(s, 116), 0x0401);
    EXPECT_EQ(b[132], 7);
    EXPECT_EQ(b[134], 9);
    EXPECT_EQ(get_i16(s, 135), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[139])), "John Q. Sample");
    EXPECT_EQ(get_i16(s, 175), 45);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[177])), "Male");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[185])), "Preferred");
    // Year row 2 (policy year 3) starts at 213 + 2 * 22.
    EXPECT_EQ(get_i16(s, 213 + 44), 3);
    // AccumulationValue is the last field of a row: 2 bytes of year and four 4-byte amounts
    // precede it, hence 18.
    EXPECT_EQ(get_i32(s, 213 + 44 + 18), p.Years[2].AccumulationValue);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[2413])), "C:\\ILLUS\\");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[2477])), "2B3C4D5E.ILX");
    EXPECT_EQ(get_i32(s, 2490), p.Dividends[0]);
    // Each yearly array takes 400 bytes, so year 3 (index 2) lies 2 * 4 = 8 bytes into the loans.
    EXPECT_EQ(get_i32(s, 2890 + 8), 2000); // loans of year 3
    EXPECT_EQ(get_i32(s, 3290), p.Values4[0]);
    EXPECT_EQ(get_i32(s, 3690 + 24), 500); // repayments of year 7
    EXPECT_EQ(get_i32(s, 4090), p.Values5[0]);
    EXPECT_EQ(get_i32(s, 4490 + 8), 2000);
    // Index 99 is 396 bytes into the last array; its four bytes end at 4890 + 400 = 5290, the
    // record size.
    EXPECT_EQ(get_i32(s, 4890 + 396), -77);
    EXPECT_EQ(decode_illustration(b), p);
}

// With no zero byte in the input, each text must stop one short of its field width, such as 73
// characters for the 74-byte ProductName.
TEST(PolicyIllustrationLayout, StoredTextsAreTerminatedWithinTheirField) {
    std::array<std::uint8_t, PolicyIllustration::kSize> b{};
    b.fill('A');
    const PolicyIllustration p = decode_illustration(b);
    EXPECT_EQ(p.ProductName.view().size(), 73u);
    EXPECT_EQ(p.PremiumModeText.view().size(), 19u);
    EXPECT_EQ(p.Client.Name.view().size(), 35u);
    EXPECT_EQ(p.Client.Sex.view().size(), 7u);
    EXPECT_EQ(p.Directory.view().size(), 63u);
    EXPECT_EQ(p.FileName.view().size(), 12u);
}

// The suite's rounding (its cases are with lib/text's), with no result outside the 32-bit range.
TEST(RoundInRange, RoundsAsTheSuiteDoesAndRefusesWhatDoesNotFit) {
    // Halves go away from zero, and a value 0.0000001 below a half still counts as one.
    // 2147483647.4 is accepted because its rounded value fits.
    const struct {
        double x;
        std::optional<std::int32_t> want;
    } cases[] = {
        {-7.5, -8},
        {2.4999999, 3},
        {2.4999998, 2},
        {2147483647.4, 2147483647},
        {3e9, std::nullopt},
        {-3e9, std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round_in_range(c.x), c.want) << c.x;
    }
}

TEST(QuotedTokens, ContinueAfterEachClosingQuote) {
    QuotedTokens q(R"("a", "bcdef" tail)");
    EXPECT_EQ(q.next(10), "a");
    EXPECT_EQ(q.next(3), "bcd"); // cut to 3, the next call still continues behind the quote
    EXPECT_EQ(q.rest(), " tail");
    EXPECT_FALSE(q.next(10).has_value());
    QuotedTokens open(R"("never closed)");
    EXPECT_FALSE(open.next(10).has_value());
}

TEST(TextLines, ReadDosText) {
    // The Ctrl-Z case splits its literal because the following b is a hexadecimal digit and would
    // otherwise join the escape.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}}, // a last line without LF counts
        {"a\r\n\x1A"
         "b\r\n",
         {"a"}},              // Ctrl-Z ends the text
        {"a\rb\n", {"a\rb"}}, // a CR inside a line stays
        {"\r\n\r\n", {"", ""}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // TextLines holds a view of these bytes, so the vector must outlive it.
        const std::vector<std::uint8_t> bytes(c.text.begin(), c.text.end());
        TextLines lines(bytes);
        std::vector<std::string> got;
        std::string line;
        while (lines.next(line) == TextLines::Got::Line) {
            got.push_back(line);
        }
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

// The limit applies to the content alone: 255 characters plus CR LF pass, 256 do not. Reading then
// resumes at the line after the overlong one.
TEST(TextLines, AnOverlongLineIsReportedNotSplit) {
    const std::string text = std::string(255, 'x') + "\r\n" + std::string(256, 'y') + "\nz\n";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    TextLines lines(bytes);
    std::string line;
    EXPECT_EQ(lines.next(line), TextLines::Got::Line);
    EXPECT_EQ(line.size(), 255u);
    EXPECT_EQ(lines.next(line), TextLines::Got::Overlong);
    EXPECT_EQ(lines.next(line), TextLines::Got::Line);
    EXPECT_EQ(line, "z");
    EXPECT_EQ(lines.next(line), TextLines::Got::End);
}

} // namespace
} // namespace qrv
