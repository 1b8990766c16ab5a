/*
 * Pins the stored layout of the allowance record: byte offsets and byte order, an unchanged round
 * trip, refusal of a short buffer, and the defaults. Some tests look at encoded bytes directly,
 * because a round trip alone would not notice a field moved in both directions alike.
 */
#include "tsa_calc/allowance_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace qrv::tsax {
namespace {

TEST(AllowanceRecord, FieldsSitAtTheirOffsets) {
    AllowanceRecord r;
    r.Age = 0x0102;
    r.RetirementAge = 65;
    r.AnnualPension = 0x11223344;
    r.PensionForm = -1;
    r.PlanYears = 7;
    r.PriorTsaContribs = -2;
    r.ResultCatchup15 = 0x7F000001;
    const AllowanceBytes b = encode_allowance(r);
    EXPECT_EQ(b[15], 0x02);
    EXPECT_EQ(b[16], 0x01);
    EXPECT_EQ(b[19], 65);
    EXPECT_EQ((std::vector<int>{b[25], b[26], b[27], b[28]}),
              (std::vector<int>{0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ(b[29], 0xFF);
    EXPECT_EQ(b[30], 0xFF);
    EXPECT_EQ(b[31], 7);
    EXPECT_EQ(b[33], 0xFE);
    EXPECT_EQ(b[36], 0xFF);
    EXPECT_EQ((std::vector<int>{b[77], b[78], b[79], b[80]}),
              (std::vector<int>{0x01, 0x00, 0x00, 0x7F}));
}

TEST(AllowanceRecord, RoundTripKeepsHeaderAndEveryField) {
    AllowanceBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // As 37 is odd, the 81 bytes all differ, so a field read from one place and written to
        // another changes the output.
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    AllowanceRecord r;
    ASSERT_TRUE(decode_allowance(bytes, r));
    EXPECT_EQ(encode_allowance(r), bytes);
}

TEST(AllowanceRecord, ShortBufferLeavesRecordAlone) {
    AllowanceRecord r;
    r.Age = 44;
    // One byte short of a whole record.
    const std::vector<std::uint8_t> short_bytes(80, 0xAA);
    EXPECT_FALSE(decode_allowance(short_bytes, r));
    EXPECT_EQ(r.Age, 44);
}

TEST(AllowanceRecord, DefaultsKeepAge) {
    AllowanceRecord r;
    AllowanceBytes filled{};
    // Filling with 0x55 makes the fields nonzero first, so a default that was not written would
    // show.
    filled.fill(0x55);
    ASSERT_TRUE(decode_allowance(filled, r));
    ea_set_defaults(r);
    EXPECT_EQ(r.Age, 0x5555);
    EXPECT_EQ(r.Sex, 1);
    EXPECT_EQ(r.RetirementAge, 65);
    EXPECT_EQ(r.YearsOfService, 5);
    EXPECT_EQ(r.PlanYears, 5);
    EXPECT_EQ(r.StateTeacher, 0);
    EXPECT_EQ(r.PensionForm, 0);
    const AllowanceBytes b = encode_allowance(r);
    for (std::size_t i = 25; i < 29; ++i) {
        EXPECT_EQ(b[i], 0) << i;
    }
    // Bytes 33 to 80 are the twelve money fields, results included.
    for (std::size_t i = 33; i < 81; ++i) {
        EXPECT_EQ(b[i], 0) << i;
    }
}

} // namespace
} // namespace qrv::tsax
