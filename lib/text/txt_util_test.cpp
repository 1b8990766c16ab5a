/*
 * Table and sequence tests for the rounding, minimum and maximum, token reader, date and trimming
 * helpers. The token tests depend on call order, since a null text continues from the call before
 * it. The trimming table puts each input through both the char* and the std::string overloads,
 * which must agree.
 */
#include "lib/text/txt_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace qrv {
namespace {

TEST(NumRoundLong, ToleranceAndDirection) {
    const struct {
        double x;
        std::int32_t expected;
    } cases[] = {
        {2.4999999, 3},
        {2.4999998, 2},
        {0.49999995, 1},
        {0.4999998, 0},
        {-2.5, -3},
        {-2.4999998, -2},
        {-2.4999999, -3},
        {0.0, 0},
        {-0.0, 0},
        {1e6 + 0.5, 1000001},
        {1200.5, 1201},
        {-1200.5, -1201},
        {-7.2, -7},
        {2147483646.6, 2147483647},
        {2147483647.4, 2147483647},
        {1e12, std::numeric_limits<std::int32_t>::max()},
        {-1e12, std::numeric_limits<std::int32_t>::min()},
        {1e300, std::numeric_limits<std::int32_t>::max()},
        {-1e300, std::numeric_limits<std::int32_t>::min()},
        {-2147483648.2, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
        {std::nan(""), 0},
    };
    // The input is printed on failure, since the rows have no names.
    for (const auto& c : cases)
        EXPECT_EQ(num_round_long(c.x), c.expected) << c.x;
}

TEST(MinMax, SignedComparisons) {
    EXPECT_EQ(int_min(-3, 2), -3);
    EXPECT_EQ(int_max(-3, 2), 2);
    // The two ends of the 16-bit range: an unsigned comparison would pick 32767 as the smaller.
    EXPECT_EQ(int_min(-32768, 32767), -32768);
    EXPECT_EQ(lng_min(-70000, 5), -70000);
    EXPECT_EQ(lng_max(-70000, 5), 5);
    EXPECT_EQ(lng_max(std::numeric_limits<std::int32_t>::min(), -1), -1);
}

TEST(TxtNextQuoted, ContinuesWhereThePreviousCallStopped) {
    const char* text = "\"a\", \"bc\"";
    char buf[8];
    const char* p = txt_next_quoted(buf, text, 5);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(buf, "a");
    // The token with its quotes takes offsets 0 to 2, so the scan stands on the comma at offset 3.
    EXPECT_EQ(p, text + 3);
    p = txt_next_quoted(buf, nullptr, 5);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(buf, "bc");
    // The second token closes the text, so the returned pointer is valid but rests on the
    // terminator; the next search finds no quote there and gives null.
    EXPECT_EQ(*p, '\0');
    EXPECT_EQ(txt_next_quoted(buf, nullptr, 5), nullptr);
    EXPECT_STREQ(buf, "");
    // After "no token" there is nothing to continue from.
    EXPECT_EQ(txt_next_quoted(buf, nullptr, 5), nullptr);
}

TEST(TxtNextQuoted, LongTokenIsCutAndTheScanContinuesAfterIt) {
    char buf[4];
    // Filled with non-zero bytes, so that the string comparison holds only if the reader itself
    // writes the terminator. With n = 3 it uses all four bytes.
    std::memset(buf, 'x', sizeof buf);
    const char* text = "\"abcdef\" \"g\"";
    ASSERT_NE(txt_next_quoted(buf, text, 3), nullptr);
    EXPECT_STREQ(buf, "abc");
    // Finding "g" shows that the uncopied "def" was skipped rather than read as the next token.
    ASSERT_NE(txt_next_quoted(buf, nullptr, 3), nullptr);
    EXPECT_STREQ(buf, "g");
}

TEST(TxtNextQuoted, NoTokenCases) {
    char buf[4];
    EXPECT_EQ(txt_next_quoted(buf, "no quotes", 3), nullptr);
    EXPECT_EQ(txt_next_quoted(buf, "\"unclosed", 3), nullptr);
    // The characters of the unclosed token were already copied when the end was reached, so the
    // buffer has to be wiped a second time.
    EXPECT_STREQ(buf, "");
    // A null buffer only skips the token.
    const char* text = "\"skip\"\"next\"";
    // The quoted "skip" fills offsets 0 to 5. Offset 6 is the opening quote of the next token,
    // which shows that tokens need no separator.
    EXPECT_EQ(txt_next_quoted(nullptr, text, 3), text + 6);
    EXPECT_NE(txt_next_quoted(buf, nullptr, 3), nullptr);
    EXPECT_STREQ(buf, "nex");
}

// Months 0 and 13 fall just outside the range and take the nearest name, while day and year are
// printed unchanged.
TEST(TxtLongDate, MonthNamesAndOutOfRangeMonths) {
    const struct {
        int year, month, day;
        const char* text;
    } cases[] = {
        {1996, 1, 5, "January 5, 1996"},     {2026, 12, 27, "December 27, 2026"},
        {2000, 9, 30, "September 30, 2000"}, {2001, 0, 1, "January 1, 2001"},
        {2001, 13, 2, "December 2, 2001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(txt_long_date(c.year, c.month, c.day), c.text);
    }
}

// The rows with \xB0, \xFF, \x01 and \x1F separate the two character sets: txt_trim removes these
// bytes, the one-sided trims keep them. "\xFF \xFF" stays whole on the one-sided trims because its
// blank is not at an edge.
TEST(TxtTrim, Table) {
    const struct {
        const char* in;
        const char* trim;
        const char* right;
        const char* left;
    } cases[] = {
        {"  ab c  ", "ab c", "  ab c", "ab c  "},
        {"\xB0x\xB0", "x", "\xB0x\xB0", "\xB0x\xB0"},
        {"\t\r\n", "", "", ""},
        {"\x01q\x1F", "q", "\x01q\x1F", "\x01q\x1F"},
        {"", "", "", ""},
        {"\xFF \xFF", "", "\xFF \xFF", "\xFF \xFF"},
        {"\vA\f", "A", "\vA", "A\f"},
    };
    for (const auto& c : cases) {
        char buf[32];
        // The input is copied afresh before each call because the char* trims change the buffer; a
        // row's text must fit in 32 bytes with its terminator.
        std::strcpy(buf, c.in);
        txt_trim(buf);
        EXPECT_STREQ(buf, c.trim) << c.in;
        std::strcpy(buf, c.in);
        txt_trim_right(buf);
        EXPECT_STREQ(buf, c.right) << c.in;
        std::strcpy(buf, c.in);
        txt_trim_left(buf);
        EXPECT_STREQ(buf, c.left) << c.in;

        std::string s = c.in;
        txt_trim(s);
        EXPECT_EQ(s, c.trim);
        s = c.in;
        txt_trim_right(s);
        EXPECT_EQ(s, c.right);
        s = c.in;
        txt_trim_left(s);
        EXPECT_EQ(s, c.left);
    }
}

} // namespace
} // namespace qrv
