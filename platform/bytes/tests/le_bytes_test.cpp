#include "platform/bytes/le_bytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace qrv {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteReader, WhatTheWriterWroteReadsBackInOrder) {
    Bytes b;
    ByteWriter w(b);
    w.u8(0xAB);
    w.u16(0x1234);
    w.i16(-2);
    w.u32(0xDEADBEEF);
    w.i32(-100000);
    w.text("NAME", 6);
    w.zeros(2);
    ASSERT_EQ(b.size(), 1u + 2 + 2 + 4 + 4 + 6 + 2);
    EXPECT_EQ(b[1], 0x34); // little-endian
    EXPECT_EQ(b[2], 0x12);

    ByteReader r(b);
    EXPECT_EQ(r.u8(), 0xAB);
    EXPECT_EQ(r.u16(), 0x1234);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.u32(), 0xDEADBEEFu);
    EXPECT_EQ(r.i32(), -100000);
    EXPECT_EQ(r.text(6), "NAME");
    EXPECT_TRUE(r.skip(2));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteReader, EveryReadPastTheEndFailsAndReadsNothing) {
    struct Case {
        const char* what;
        std::size_t size;
        std::function<bool(ByteReader&)> read; // true when the value read is the "nothing" one
    };
    const Case cases[] = {
        {"u8 of nothing", 0, [](ByteReader& r) { return r.u8() == 0; }},
        {"u16 of one byte", 1, [](ByteReader& r) { return r.u16() == 0; }},
        {"u32 of three bytes", 3, [](ByteReader& r) { return r.u32() == 0; }},
        {"i32 of three bytes", 3, [](ByteReader& r) { return r.i32() == 0; }},
        {"text wider than the rest", 4, [](ByteReader& r) { return r.text(5).empty(); }},
        {"take too many", 4, [](ByteReader& r) { return r.take(5).empty(); }},
        {"skip too far", 4, [](ByteReader& r) { return !r.skip(5); }},
        {"seek too far", 4, [](ByteReader& r) { return !r.seek(5); }},
        {"bytes too many", 2,
         [](ByteReader& r) {
             std::uint8_t out[3] = {7, 7, 7};
             return !r.bytes(out) && out[0] == 7;
         }},
    };
    const Bytes data(8, 0xFF);
    for (const Case& c : cases) {
        ByteReader r(std::span<const std::uint8_t>(data).first(c.size));
        EXPECT_TRUE(c.read(r)) << c.what;
        EXPECT_FALSE(r.ok()) << c.what;
        // Once failed, it stays failed even for reads that fit.
        r.seek(0);
        r.u8();
        EXPECT_FALSE(r.ok()) << c.what;
    }
}

TEST(ByteReader, ReadingExactlyToTheEndIsNoFailure) {
    const Bytes data = {1, 0, 2, 0, 0, 0};
    ByteReader r(data);
    EXPECT_EQ(r.u16(), 1);
    EXPECT_EQ(r.u32(), 2u);
    EXPECT_TRUE(r.seek(data.size()));
    EXPECT_TRUE(r.take(0).empty());
    EXPECT_TRUE(r.ok());
}

TEST(TextField, ReadStopsAtTheNulAndNeverLeavesTheField) {
    const Bytes data = {'A', 'B', 0, 'C', 'D', 'E', 'F'};
    EXPECT_EQ(get_text(data, 0, 5), "AB");
    EXPECT_EQ(get_text(data, 3, 2), "CD");     // no NUL inside the field: its width
    EXPECT_EQ(get_text(data, 3, 100), "CDEF"); // a field past the end stops at the end
    EXPECT_EQ(get_text(data, 50, 4), "");
}

TEST(TextField, WrittenFieldIsAlwaysTerminatedAndPadded) {
    Bytes b(8, 0xEE);
    put_text(b, 1, 4, "TOOLONG");
    EXPECT_EQ(b, (Bytes{0xEE, 'T', 'O', 'O', 0, 0xEE, 0xEE, 0xEE}));
    put_text(b, 1, 4, "A");
    EXPECT_EQ(b, (Bytes{0xEE, 'A', 0, 0, 0, 0xEE, 0xEE, 0xEE}));
    put_text(b, 6, 4, "XYZ"); // only the part inside the buffer is written
    EXPECT_EQ(b[6], 'X');
    EXPECT_EQ(b[7], 'Y');
}

TEST(FixedOffsets, AccessOutsideTheSpanReadsZeroAndWritesNothing) {
    Bytes b = {0x01, 0x02, 0x03};
    EXPECT_EQ(get_u16(b, 1), 0x0302);
    EXPECT_EQ(get_u16(b, 2), 0);
    EXPECT_EQ(get_u32(b, 0), 0u);
    EXPECT_EQ(get_u16(b, static_cast<std::size_t>(-1)), 0); // no wrap-around of the offset
    put_u32(b, 0, 0xFFFFFFFF);
    put_u16(b, 2, 0xFFFF);
    EXPECT_EQ(b, (Bytes{0x01, 0x02, 0x03}));
    put_i16(b, 1, -1);
    EXPECT_EQ(b, (Bytes{0x01, 0xFF, 0xFF}));
}

} // namespace
} // namespace qrv
