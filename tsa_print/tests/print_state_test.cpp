// The state record and the values file: offsets, round trips, short and missing files.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "platform/bytes/le_bytes.h"
#include "tests/support/scratch_dir.h"
#include "tsa_print/print_state.h"

namespace qrv::tsaxprnt {
namespace {

// Builds the values file image that the decoding, record and file tests share, with each plan
// field written little-endian at a fixed offset from 15 to 60. The tests decode it whole or cut
// short, carry its fields into a state record and back, and read it from disk. Throughout, a short
// values file is accepted in part, while a short state record is refused.
std::array<std::uint8_t, 67> sample_values_file() {
    std::array<std::uint8_t, 67> b{};
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = static_cast<std::uint8_t>(0xA0 + i); // the reserved bytes must be left alone
    }
    put_i16(b, 15, 65);
    put_i16(b, 17, 70);
    put_i16(b, 19, 38);
    put_i32(b, 21, 2000);
    put_i16(b, 25, 8);
    put_i32(b, 27, 74210);
    put_i16(b, 31, 47);
    put_i16(b, 33, 19);
    put_i32(b, 35, 74758);
    put_i16(b, 39, -1);
    put_i16(b, 41, -1);
    put_i16(b, 43, 0);
    put_i32(b, 45, -1);
    put_i32(b, 49, 431227);
    put_i32(b, 53, 401034);
    put_i32(b, 57, 30193);
    return b;
}

TEST(PlanFields, EveryFieldComesFromItsOffset) {
    const auto file = sample_values_file();
    PlanFields p;
    // The return value counts the bytes taken: the full size here, the given length when the image
    // is short.
    EXPECT_EQ(qrv::decode_plan_values(file, p), kPlanValuesSize);
    EXPECT_EQ(p.RetireAge, 65);
    EXPECT_EQ(p.RateTenths, 70);
    EXPECT_EQ(p.CurrentAge, 38);
    EXPECT_EQ(p.AnnualAmount, 2000);
    EXPECT_EQ(p.WhatIfYearsWaited, 8);
    EXPECT_EQ(p.WhatIfEarlyValue, 74210);
    EXPECT_EQ(p.WhatIfLateStartAge, 47);
    EXPECT_EQ(p.WhatIfLateYears, 19);
    EXPECT_EQ(p.WhatIfLateValue, 74758);
    EXPECT_EQ(p.CowRateTenths, -1);
    EXPECT_EQ(p.CowStartAge, -1);
    EXPECT_EQ(p.CowLaterStartAge, 0);
    EXPECT_EQ(p.CowAmount, -1);
    EXPECT_EQ(p.CowCapitalNow, 431227);
    EXPECT_EQ(p.CowCapitalLater, 401034);
    EXPECT_EQ(p.CowCost, 30193);
}

TEST(PlanFields, AShortImageReplacesOnlyTheBytesItHolds) {
    const auto file = sample_values_file();
    // The cuts inside a field show the merge by bytes. 2000 is 0x07D0, so 22 bytes bring only 0xD0
    // and the old 12 becomes 208; 30193 is 0x75F1, so 58 bytes turn the old 13 into 241.
    struct Case {
        std::size_t length;
        std::int16_t retire_age;
        std::int32_t annual_amount;
        std::int32_t cow_cost;
    };
    // A field cut by the end takes the bytes present and keeps its own beyond them.
    const Case cases[] = {{0, 11, 12, 13},      {15, 11, 12, 13},   {16, 65, 12, 13},
                          {22, 65, 208, 13},    {25, 65, 2000, 13}, {58, 65, 2000, 241},
                          {61, 65, 2000, 30193}};
    for (const Case& c : cases) {
        // Fresh fields for each length, or values left by one case would hide what the next one
        // fails to keep.
        PlanFields p;
        p.RetireAge = 11;
        p.AnnualAmount = 12;
        p.CowCost = 13;
        EXPECT_EQ(qrv::decode_plan_values(std::span(file.data(), c.length), p), c.length);
        EXPECT_EQ(p.RetireAge, c.retire_age) << c.length;
        EXPECT_EQ(p.AnnualAmount, c.annual_amount) << c.length;
        EXPECT_EQ(p.CowCost, c.cow_cost) << c.length;
    }
}

TEST(PrintStateRecord, RoundTripKeepsTheHeaderAndPutsTheFieldsAtTheirOffsets) {
    PrintState s;
    // The header gets 1 to 15, unlike the 0xA0 filler at the same offsets of the values file, so
    // the checks on bytes 0 and 14 show that the record takes it from the state.
    for (std::size_t i = 0; i < s.header.size(); ++i) {
        s.header[i] = static_cast<std::uint8_t>(i + 1);
    }
    const auto file = sample_values_file();
    qrv::decode_plan_values(std::span(file).first(kPlanFieldsEnd), s.plan);
    s.plan.Reserved = {};
    s.MainField = 1;
    // Both words have two different bytes, so a swapped byte order would show at offsets 63 to 66.
    s.PageMask = 0x1234;
    s.MaskWord = 0xBEEF;
    const PrintStateBytes b = encode_print_state(s);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[14], 15);
    EXPECT_EQ(b[15], 65);
    EXPECT_EQ(b[21], 2000 & 0xFF);
    EXPECT_EQ(b[22], 2000 >> 8);
    for (std::size_t i = 45; i < 49; ++i) {
        EXPECT_EQ(b[i], 0xFF) << i; // CowAmount -1
    }
    EXPECT_EQ(b[61], 1);
    EXPECT_EQ(b[62], 0);
    EXPECT_EQ(b[63], 0x34);
    EXPECT_EQ(b[64], 0x12);
    EXPECT_EQ(b[65], 0xEF);
    EXPECT_EQ(b[66], 0xBE);
    // The plan bytes of the record are those of the values file.
    for (std::size_t i = kPlanFieldsFirst; i < kPlanFieldsEnd; ++i) {
        EXPECT_EQ(b[i], file[i]) << i;
    }
    PrintState back;
    ASSERT_TRUE(decode_print_state(b, back));
    EXPECT_EQ(back, s);
    PrintState untouched;
    untouched.MainField = 7;
    // One byte short of the record is refused, and the state passed in keeps its MainField;
    // nothing is merged as it is for the values file.
    EXPECT_FALSE(decode_print_state(std::span(b.data(), 66), untouched));
    EXPECT_EQ(untouched.MainField, 7);
}

TEST(PrintStateRecord, SelectAllPagesSetsTheMaskAndClearsTheWord) {
    PrintState s;
    // Both start at values other than the expected ones, so the results can only come from the
    // call.
    s.PageMask = 3;
    s.MaskWord = 9;
    app_select_all_pages(s);
    EXPECT_EQ(s.PageMask, 0xFFFF);
    EXPECT_EQ(s.MaskWord, 0);
}

// The members are initialised in order of declaration, so scratch must stay above dir, which takes
// its path.
struct TempDir {
    test_support::ScratchDir scratch{"tsaprint_state"};
    std::filesystem::path dir = scratch.path();
};

// The same fields go through all three reads, so each step also shows what the one before left in
// place.
TEST(ValuesFile, MissingShortAndWhole) {
    TempDir t;
    const auto file = sample_values_file();
    PlanFields p;
    p.RetireAge = 60;
    p.CowCost = 5;
    PlanFileRead r = read_plan_file(t.dir / "TSAX.QRV", p);
    EXPECT_EQ(r.result, PlanFileResult::missing);
    EXPECT_EQ(p.RetireAge, 60);

    {
        // The block closes the stream, which writes out its buffer before the file is read.
        std::ofstream out(t.dir / "TSAX.QRV", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), 30);
    }
    r = read_plan_file(t.dir / "TSAX.QRV", p);
    EXPECT_EQ(r.result, PlanFileResult::short_file);
    EXPECT_EQ(r.bytes, 30u);
    EXPECT_EQ(p.RetireAge, 65);
    // Thirty bytes end before offset 57, where CowCost starts, so it keeps its 5.
    EXPECT_EQ(p.CowCost, 5);

    {
        // Opening for output empties the file first, so the 30 bytes written before do not remain.
        // The added text makes it longer than the image, and it must still count as read.
        std::ofstream out(t.dir / "TSAX.QRV", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), 67);
        out << "trailing bytes are not read";
    }
    r = read_plan_file(t.dir / "TSAX.QRV", p);
    EXPECT_EQ(r.result, PlanFileResult::read);
    EXPECT_EQ(p.CowCost, 30193);
}

} // namespace
} // namespace qrv::tsaxprnt
