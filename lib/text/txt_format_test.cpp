#include "lib/text/txt_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qrv {
namespace {

struct Case {
    const char* format;
    std::vector<FmtArg> args;
    std::string expected;
};

std::string run(const char* format, const std::vector<FmtArg>& args, int* count = nullptr) {
    std::string out;
    const int n = txt_vsprintf(out, format, args);
    if (count)
        *count = n;
    return out;
}

// What every flag and conversion does, one row each.
TEST(TxtFormat, TableOfConversions) {
    const std::vector<Case> cases = {
        {"%,10ld", {1234567}, " 1,234,567"},
        {"%,8ld", {12345678}, "12345678"},
        {"%,6ld", {1234567}, "1,234,567"},
        {"%$,ld", {-1234}, "$-1,234"},
        {"%05d", {-12}, "00-12"},
        {"%^5d", {0}, "     "},
        {"%^,.2ld", {0}, ""},
        {"%.3ld", {12345}, "12.345"},
        {"%.2d", {5}, "0.05"},
        {"%.2d", {-5}, "-0.05"},
        {"%.0d", {7}, "7"},
        {"%=8s", {"abc"}, "  abc   "},
        {"%*p-", {5}, "-----"},
        {"%38p -%d-", {3}, std::string(38, ' ') + "-3-"},
        {"%-12.3s", {"abcdef"}, "abc         "},
        {"%k", {}, "k"},
        {"%5%d", {42}, "42"},
        {"%X", {-1}, "FFFF"},
        {"%lu", {4294967295u}, "4294967295"},
        {"%%", {}, "%"},
        {"a%%b", {}, "a%b"},
        {"%x", {0xBEEF}, "beef"},
        {"%lX", {0x12345678}, "12345678"},
        {"%o", {8}, "10"},
        {"%lo", {0x10000}, "200000"},
        {"%c", {'A'}, "A"},
        {"%c", {0x141}, "A"},
        {"%3c", {'z'}, "  z"},
        {"%S", {"Mixed Case 1"}, "MIXED CASE 1"},
        {"%.2S", {"abc"}, "AB"},
        {"%-6d|", {42}, "42    |"},
        {"%=7d", {42}, "  42   "},
        {"%-=6d|", {1}, "  1   |"},
        {"%=-6d|", {1}, "1     |"},
        {"%p*8d", {12}, "******12"},
        {"%p08d", {12}, "00000012"},
        {"%0p#6d", {1}, "#####1"},
        {"%$10.2ld", {123456}, "  $1234.56"},
        {"%$,10.2ld", {123456}, " $1,234.56"},
        {"%,.2ld", {-123456789}, "-1,234,567.89"},
        {"%,d", {999}, "999"},
        {"%,d", {-1000}, "-1,000"},
        {"%,12ld", {-1234567890}, " -1234567890"},
        {"%^s", {"0.00"}, ""},
        {"%^s", {"0.01"}, "0.01"},
        {"%$d", {7}, "$7"},
        {"%ld", {INT32_MIN}, "-2147483648"},
        {"%.2ld", {INT32_MIN}, "-21474836.48"},
        {"%2s", {"long text"}, "long text"},
        {"%s", {""}, ""},
        {"%5s|", {static_cast<const char*>(nullptr)}, "     |"},
        {"%3p", {}, std::string(3, '\0')},
        {"x%", {}, "x"},
        {"%-", {}, ""},
        {"%l", {}, ""},
        {"%lld", {70000}, "70000"},
        {"%q%d", {9}, "q9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.format, c.args), c.expected) << "format " << c.format;
}

// Doubles round as the C library does on the binary value; the exponent of `e` is plain.
TEST(TxtFormat, FloatingConversions) {
    const std::vector<Case> cases = {
        {"%f", {1.5}, "1.500000"},
        {"%.2f", {2.675}, "2.67"}, // 2.675 is stored slightly below
        {"%.0f", {2.5}, "2"},
        {"%.0f", {3.5}, "4"},
        {"%.3f", {0.0005}, "0.001"},
        {"%.1f", {-0.25}, "-0.2"},
        {"%,.2f", {1234567.891}, "1,234,567.89"},
        {"%$,12.2f", {-1234.5}, "  $-1,234.50"},
        {"%e", {12345.678}, "1.234568e4"},
        {"%.2E", {0.000123}, "1.23E-4"},
        {"%e", {0.0}, "0.000000e0"},
        {"%.3e", {-9.9996}, "-1.000e1"},
        {"%.1e", {1e100}, "1.0e100"},
        {"%g", {0.0001}, "0.0001"},
        {"%g", {0.00001}, "1e-05"},
        {"%g", {123456.0}, "123456"},
        {"%g", {1234567.0}, "1.23457e+06"},
        {"%.3g", {3.14159}, "3.14"},
        {"%10.1f|", {3.14159}, "       3.1|"},
        {"%-8.1f|", {-3.0}, "-3.0    |"},
        {"%f", {7}, "0.000000"}, // an integer is not a double
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.format, c.args), c.expected) << "format " << c.format;
}

// Without `l` the integer conversions see the low 16 bits of the argument.
TEST(TxtFormat, SixteenBitTruncation) {
    const std::vector<Case> cases = {
        {"%d", {40000}, "-25536"},   {"%ld", {40000}, "40000"}, {"%u", {-1}, "65535"},
        {"%lu", {-1}, "4294967295"}, {"%x", {0x12345}, "2345"}, {"%d", {65536}, "0"},
        {"%.2u", {70000}, "44.64"},  {"%o", {0x10008}, "10"},   {"%ld", {0x100000000LL}, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.format, c.args), c.expected) << "format " << c.format;
}

// `*` takes a 16-bit argument for width or precision, and gives it back when the directive
// turns out not to be a conversion.
TEST(TxtFormat, StarArguments) {
    const std::vector<Case> cases = {
        {"%*d", {5, 42}, "   42"},
        {"%.*s", {2, "abcdef"}, "ab"},
        {"%*.*s|", {6, 3, "abcdef"}, "   abc|"},
        {"%*k%d", {7}, "k7"},         // the 7 taken by * is given back to %d
        {"%*.*q%d%d", {1, 2}, "q12"}, // both given back
        {"%-*d|", {4, 3}, "3   |"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.format, c.args), c.expected) << "format " << c.format;
}

// `p` as a flag takes the next format character as fill; as a conversion it repeats it. At the
// end of the format it takes the terminator and the format ends.
TEST(TxtFormat, PFlagAndConversion) {
    char buf[12];
    std::memset(buf, 'x', sizeof buf);
    // "%s%*p": the text, then NULs to clear the rest of the buffer.
    const int n = txt_snprintf(buf, sizeof buf, "%s%*p", "ab", 6);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(std::string(buf, 3), std::string("ab\0", 3));
    for (int k = 2; k < 9; ++k)
        EXPECT_EQ(buf[k], '\0') << k;
    EXPECT_EQ(buf[9], 'x'); // nothing past the last character written

    int count = 0;
    EXPECT_EQ(run("ab%p", {}, &count), "ab");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(run("%3p=x", {}, &count), "===x");
    EXPECT_EQ(count, 4);
    // No other flag applies to the repeated character.
    EXPECT_EQ(run("%$,^-3p.", {}), "...");
}

// `!` calls its function in place and writes nothing.
TEST(TxtFormat, FunctionCallsInPlace) {
    std::string out;
    std::string log;
    const int n = txt_sprintf(out, "%!%=10s%!",
                              FmtFn{[&] { log += "on@" + std::to_string(out.size()) + " "; }},
                              "mid", FmtFn{[&] { log += "off@" + std::to_string(out.size()); }});
    EXPECT_EQ(out, "   mid    ");
    EXPECT_EQ(n, 10);
    EXPECT_EQ(log, "on@0 off@10");

    // A bold title row: the first function runs, the centred text, the second function.
    log.clear();
    txt_sprintf(out, "%!%=80s%!", FmtFn{[&] { log += "bold on;"; }}, "Title",
                FmtFn{[&] { log += "bold off;" + std::to_string(out.size()); }});
    EXPECT_EQ(out, std::string(37, ' ') + "Title" + std::string(38, ' '));
    EXPECT_EQ(log, "bold on;bold off;80");
}

TEST(TxtFormat, CountIncludesFill) {
    int count = 0;
    EXPECT_EQ(run("[%=9s]", {"ab"}, &count), "[   ab    ]");
    EXPECT_EQ(count, 11);
}

// Missing or mismatched arguments read as 0 or "", never as garbage.
TEST(TxtFormat, MissingAndMismatchedArguments) {
    const std::vector<Case> cases = {
        {"%d|%s|%f|%!", {}, "0||0.000000|"},
        {"%d", {"text"}, "0"},
        {"%s", {12}, ""},
        {"%d %d", {1}, "1 0"},
        {"%*d", {}, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.format, c.args), c.expected) << "format " << c.format;
}

// Huge widths and precisions are clamped instead of exhausting memory; texts are cut at 256.
TEST(TxtFormat, LimitsAreClamped) {
    EXPECT_EQ(run("%99999999d", {1}).size(), kFmtMaxWidth);
    EXPECT_EQ(run("%*d", {-1, 1}).size(), kFmtMaxWidth); // 65535, clamped
    EXPECT_EQ(run("%.200d", {1}).size(), 202u);
    EXPECT_EQ(run("%.99999d", {1}).size(), kFmtMaxText);
    const std::string longer(300, 'a');
    EXPECT_EQ(run("%s", {longer}).size(), kFmtMaxText);
    EXPECT_EQ(run("%.300f", {1.0}).size(), kFmtMaxText);
}

TEST(TxtFormat, BoundedBufferStaysTerminated) {
    char buf[5];
    EXPECT_EQ(txt_snprintf(buf, sizeof buf, "%s-%d", "abc", 42), 6);
    EXPECT_STREQ(buf, "abc-");
    EXPECT_EQ(txt_snprintf(buf, 1, "%s", "abc"), 3);
    EXPECT_STREQ(buf, "");
}

TEST(TxtFormat, Helpers) {
    const struct {
        std::uint32_t value;
        unsigned n;
        const char* text;
    } unsigned_cases[] = {{0, 0, "0"},
                          {0, 2, "0.00"},
                          {5, 2, "0.05"},
                          {12345, 3, "12.345"},
                          {4294967295u, 4, "429496.7295"},
                          {7, 1, "0.7"}};
    for (const auto& c : unsigned_cases)
        EXPECT_EQ(txt_ulong_decimals(c.value, c.n), c.text);
    EXPECT_EQ(txt_long_decimals(-5, 2), "-0.05");
    EXPECT_EQ(txt_long_decimals(INT32_MIN, 0), "-2147483648");

    const struct {
        const char* in;
        const char* out;
    } comma_cases[] = {{"1234567", "1,234,567"},    {"123", "123"},
                       {"1234.5678", "1,234.5678"}, {"$-1234", "$-1,234"},
                       {"ab12345", "ab12,345"},     {"", ""},
                       {"100000", "100,000"},       {".123456", ".123456"}};
    for (const auto& c : comma_cases) {
        std::string s = c.in;
        txt_insert_commas(s);
        EXPECT_EQ(s, c.out) << c.in;
        txt_strip_commas(s);
        std::string plain = c.in;
        txt_strip_commas(plain);
        EXPECT_EQ(s, plain);
    }
    std::string s = "bc";
    txt_insert_char(s, 'a');
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(txt_float(1.0, 2, 'q'), "");
}

} // namespace
} // namespace qrv
