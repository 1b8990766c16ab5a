/*
 * Tests the byte codec in three groups: the reader against the writer, text fields, and integers
 * at fixed offsets. Failure cases run from tables, with a text naming the case in the message.
 * Buffers are mostly prefilled with non-zero bytes, so that a zero result or an untouched
 * neighbour proves something.
 */
#include "platform/bytes/le_bytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace qrv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The buffer carries no type marks, so the reads must repeat the writes in the same order and
// widths.
TEST(ByteReader, WhatTheWriterWroteReadsBackInOrder) {
    Bytes b;
    ByteWriter w(b);
    w.u8(0xAB);
    w.u16(0x1234);
    w.i16(-2);
    // Negative values, and a 32-bit value with its top bit set, check that sign and high bytes
    // survive the trip.
    w.u32(0xDEADBEEF);
    w.i32(-100000);
    // Four characters and two NULs; reading it back consumes all 6 bytes although the text is
    // shorter.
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

// Each case asks for more than its size allows and must yield the empty result as well as clear
// ok().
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
             // The sevens reveal a copy that began before the length was checked.
             std::uint8_t out[3] = {7, 7, 7};
             return !r.bytes(out) && out[0] == 7;
         }},
    };
    // All bytes are 0xFF, so a zero cannot come from the data. The span is cut from a longer
    // buffer, so an overrun would read real 0xFF bytes and show up as a wrong value.
    const Bytes data(8, 0xFF);
    for (const Case& c : cases) {
        ByteReader r(std::span<const std::uint8_t>(data).first(c.size));
        EXPECT_TRUE(c.read(r)) << c.what;
        EXPECT_FALSE(r.ok()) << c.what;
        // Once failed, it stays failed even for reads that fit.
        r.seek(0);
        // After seek(0) this read fits in every case but the one of size 0, so ok() stays false
        // because of the earlier failure.
        r.u8();
        EXPECT_FALSE(r.ok()) << c.what;
    }
}

// The end is a valid position: seeking to it and taking zero bytes there both succeed.
TEST(ByteReader, ReadingExactlyToTheEndIsNoFailure) {
    const Bytes data = {1, 0, 2, 0, 0, 0};
    ByteReader r(data);
    EXPECT_EQ(r.u16(), 1);
    EXPECT_EQ(r.u32(), 2u);
    EXPECT_TRUE(r.seek(data.size()));
    EXPECT_TRUE(r.take(0).empty());
    EXPECT_TRUE(r.ok());
}

// The only NUL is at index 2, so the field at 0 ends early and those from 3 are limited by width
// or buffer.
TEST(TextField, ReadStopsAtTheNulAndNeverLeavesTheField) {
    const Bytes data = {'A', 'B', 0, 'C', 'D', 'E', 'F'};
    EXPECT_EQ(get_text(data, 0, 5), "AB");
    EXPECT_EQ(get_text(data, 3, 2), "CD");     // no NUL inside the field: its width
    EXPECT_EQ(get_text(data, 3, 100), "CDEF"); // a field past the end stops at the end
    EXPECT_EQ(get_text(data, 50, 4), "");
}

// The 0xEE bytes around the field show that nothing outside it is written.
TEST(TextField, WrittenFieldIsAlwaysTerminatedAndPadded) {
    Bytes b(8, 0xEE);
    put_text(b, 1, 4, "TOOLONG");
    EXPECT_EQ(b, (Bytes{0xEE, 'T', 'O', 'O', 0, 0xEE, 0xEE, 0xEE}));
    // Writing a shorter text over "TOO" shows that the old characters are replaced by NULs.
    put_text(b, 1, 4, "A");
    EXPECT_EQ(b, (Bytes{0xEE, 'A', 0, 0, 0, 0xEE, 0xEE, 0xEE}));
    // Width 4 would keep all three letters, but only two bytes lie between offset 6 and the end.
    put_text(b, 6, 4, "XYZ"); // only the part inside the buffer is written
    EXPECT_EQ(b[6], 'X');
    EXPECT_EQ(b[7], 'Y');
}

// The fields at 1, 3 and 5 adjoin without gaps, and the zeros at both ends must remain.
TEST(FixedOffsets, FieldsInsideTheSpanAreLittleEndian) {
    Bytes b(10, 0);
    put_u16(b, 1, 0x1234);
    put_i16(b, 3, -2);
    put_u32(b, 5, 0xA1B2C3D4);
    EXPECT_EQ(b, (Bytes{0, 0x34, 0x12, 0xFE, 0xFF, 0xD4, 0xC3, 0xB2, 0xA1, 0}));
    EXPECT_EQ(get_u16(b, 1), 0x1234);
    EXPECT_EQ(get_i16(b, 3), -2);
    EXPECT_EQ(get_u32(b, 5), 0xA1B2C3D4u);
    EXPECT_EQ(get_i32(b, 5), static_cast<std::int32_t>(0xA1B2C3D4u));
    // Bytes 6 to 9 overlap the earlier u32, so its first byte at 5 must still be 0xD4 afterwards.
    put_i32(b, 6, -100000); // the last field may end at the end of the span
    EXPECT_EQ(get_i32(b, 6), -100000);
    EXPECT_EQ(b[5], 0xD4);

    // The appending forms produce the same bytes.
    Bytes appended;
    append_u16(appended, 0x1234);
    append_i16(appended, -2);
    append_i32(appended, -100000);
    // -100000 is 0xFFFE7960, stored low byte first.
    EXPECT_EQ(appended, (Bytes{0x34, 0x12, 0xFE, 0xFF, 0x60, 0x79, 0xFE, 0xFF}));
}

TEST(FixedOffsets, AccessOutsideTheSpanReadsZeroAndWritesNothing) {
    // The largest offset: adding a width of 2 would wrap to 1 and seem to lie inside the span.
    // Likewise kFar - 2 plus 4 gives 1.
    constexpr std::size_t kFar = static_cast<std::size_t>(-1);
    struct Case {
        const char* what;
        std::size_t at;
        std::function<bool(std::span<const std::uint8_t>, std::size_t)> read_is_zero;
        std::function<void(std::span<std::uint8_t>, std::size_t)> write;
    };
    const Case cases[] = {
        {"u16 over the last byte", 2, [](auto b, auto at) { return get_u16(b, at) == 0; },
         [](auto b, auto at) { put_u16(b, at, 0x1111); }},
        {"i16 at the end", 3, [](auto b, auto at) { return get_i16(b, at) == 0; },
         [](auto b, auto at) { put_i16(b, at, -1); }},
        {"u32 longer than the span", 0, [](auto b, auto at) { return get_u32(b, at) == 0; },
         [](auto b, auto at) { put_u32(b, at, 0x11111111); }},
        {"i32 over the end", 1, [](auto b, auto at) { return get_i32(b, at) == 0; },
         [](auto b, auto at) { put_i32(b, at, -1); }},
        {"u16 far away", kFar, [](auto b, auto at) { return get_u16(b, at) == 0; },
         [](auto b, auto at) { put_u16(b, at, 0x1111); }}, // no wrap-around of the offset
        {"u32 just short of wrapping", kFar - 2,
         [](auto b, auto at) { return get_u32(b, at) == 0; },
         [](auto b, auto at) { put_u32(b, at, 0x11111111); }},
    };
    for (const Case& c : cases) {
        // Non-zero filling makes a zero result come from the bounds check, not from the data.
        Bytes b = {0xEE, 0xEE, 0xEE};
        EXPECT_TRUE(c.read_is_zero(b, c.at)) << c.what;
        c.write(b, c.at);
        // Comparing the whole buffer also catches a partial write, such as the low byte of the u16
        // at offset 2.
        EXPECT_EQ(b, (Bytes{0xEE, 0xEE, 0xEE})) << c.what;
    }
}

} // namespace
} // namespace qrv
