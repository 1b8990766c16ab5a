// The values file: field offsets, the byte rule of a short file, and a rewrite that never
// leaves part of a file.
#include "source/tsa_values/tsax_values.h"

#include "platform/bytes/le_bytes.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/tests/small_disk.h"
#include "platform/dos/tests/temp_tree.h"

#include <gtest/gtest.h>

namespace qrv {
namespace {

// The reserved stretches count upward (0xA0 to 0xAE, then 1 to 6), so a byte that moved or was
// lost shows. The -1 entries check that the sign survives in both field widths.
PlanValues sample() {
    PlanValues v;
    for (std::size_t i = 0; i < v.Reserved.size(); ++i) {
        v.Reserved[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    v.RetireAge = 65;
    v.RateTenths = 70;
    v.CurrentAge = 38;
    v.AnnualAmount = 2000;
    v.WhatIfYearsWaited = 8;
    v.WhatIfEarlyValue = 74210;
    v.WhatIfLateStartAge = 47;
    v.WhatIfLateYears = 19;
    v.WhatIfLateValue = 74758;
    v.CowRateTenths = -1;
    v.CowStartAge = -1;
    v.CowLaterStartAge = 0;
    v.CowAmount = -1;
    v.CowCapitalNow = 431227;
    v.CowCapitalLater = 401034;
    v.CowCost = 30193;
    v.Reserved2 = {1, 2, 3, 4, 5, 6};
    return v;
}

TEST(PlanValuesCodec, FieldsSitAtTheirOffsetsAndRoundTrip) {
    const PlanBytes b = encode_plan_values(sample());
    EXPECT_EQ(b[0], 0xA0);
    EXPECT_EQ(b[15], 65);
    // Fields are packed without padding: 15 reserved bytes and three 16-bit fields put
    // AnnualAmount at 15 + 6 = 21.
    EXPECT_EQ(get_i32(b, 21), 2000);
    EXPECT_EQ(b[39], 0xFF); // CowRateTenths -1
    EXPECT_EQ(b[40], 0xFF);
    EXPECT_EQ(get_i32(b, 57), 30193);
    EXPECT_EQ(b[61], 1);
    EXPECT_EQ(b[66], 6);
    PlanValues back;
    EXPECT_EQ(decode_plan_values(b, back), kPlanValuesSize);
    EXPECT_EQ(back, sample());
}

// Repeated-byte values make a half-replaced field easy to read. With 16 bytes only the low byte of
// RetireAge arrives: 65 is 0x0041, so the held 0x1111 becomes 0x1141.
TEST(PlanValuesCodec, AShortFileReplacesOnlyTheBytesItHas) {
    const PlanBytes file = encode_plan_values(sample());
    PlanValues held;
    held.RetireAge = 0x1111;
    held.AnnualAmount = 0x22222222;
    held.CowCost = 0x33333333;
    const PlanBytes held_bytes = encode_plan_values(held);
    // 0 and 14 end before the first plan field, 16 cuts RetireAge, 22 and 24 cut AnnualAmount
    // after one and three bytes, 60 cuts CowCost, and 66 lacks just the last reserved byte.
    for (std::size_t length : {0u, 14u, 16u, 22u, 24u, 60u, 66u}) {
        PlanValues v = held;
        EXPECT_EQ(decode_plan_values(std::span(file.data(), length), v), length);
        const PlanBytes now = encode_plan_values(v);
        for (std::size_t i = 0; i < kPlanValuesSize; ++i) {
            EXPECT_EQ(now[i], i < length ? file[i] : held_bytes[i])
                << "byte " << i << " of a " << length << "-byte file";
        }
    }
    // More bytes than the record: only the first 67 count.
    std::vector<std::uint8_t> longer(file.begin(), file.end());
    longer.resize(100, 0xEE);
    PlanValues v;
    EXPECT_EQ(decode_plan_values(longer, v), kPlanValuesSize);
    EXPECT_EQ(v, sample());
}

TEST(PlanValuesFile, WrittenWholeAndReadBack) {
    dos_test::TempTree t;
    ASSERT_TRUE(write_plan_values_file("C:\\TSAX.QRV", sample()));
    // No earlier file exists, so there is no tail to carry over and the size is exactly the
    // record's.
    EXPECT_EQ(dos_test::TempTree::read(t.c() / "TSAX.QRV").size(), kPlanValuesSize);
    dos::File f = dos::open("C:\\TSAX.QRV", dos::Access::read);
    PlanValues v;
    EXPECT_EQ(read_plan_values(f, v), kPlanValuesSize);
    EXPECT_EQ(v, sample());
}

TEST(PlanValuesFile, AFullDiskKeepsTheOldValuesFile) {
    dos_test::SmallDisk disk(16);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.why();
    }
    dos_test::TempTree t;
    // Puts E: on the small disk beside the usual C:. The variable has to be set before
    // reset_from_environment() for the new drive to be known.
    const std::string drives = "C=" + t.c().string() + ";E=" + disk.dir().string();
    ::setenv("QRVDRIVES", drives.c_str(), 1);
    dos::reset_from_environment();
    // The first write must come before fill(), while there is still room, so that an old file
    // exists to be kept.
    ASSERT_TRUE(write_plan_values_file("E:\\TSAX.QRV", sample()));
    const std::string before = dos_test::TempTree::read(disk.dir() / "TSAX.QRV");
    disk.fill();
    // One field differs from the stored record; with equal values the final comparison could not
    // tell the old file from a new one.
    PlanValues changed = sample();
    changed.RetireAge = 70;
    EXPECT_FALSE(write_plan_values_file("E:\\TSAX.QRV", changed));
    // The error is checked right after the failed write, before anything else can replace it.
    EXPECT_NE(dos::last_error().code, 0);
    EXPECT_EQ(dos_test::TempTree::read(disk.dir() / "TSAX.QRV"), before);
}

} // namespace
} // namespace qrv
