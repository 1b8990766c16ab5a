// The values file TSAX.QRV and the two calculations on its values.
#include <gtest/gtest.h>

#include "platform/bytes/le_bytes.h"
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_drives.h"
#include "tests/support/scratch_dir.h"
#include "tsa_show/plan_values.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace qrv::kdwtsa {
namespace {

namespace fs = std::filesystem;

// Checks the fixed byte layout of the 67-byte values record, the two calculations on it, and its
// loading and saving through a DOS path. The calculation tests set the input fields of a
// PlanValues, call CalcWhatIf or CalcCostOfWaiting, and read the results from the same object. The
// file tests map drive C to a scratch directory, so that C:\TSAX.QRV can be inspected as an
// ordinary file. Rates are whole tenths of a percent: 70 is 7 %.
TEST(PlanValuesRecord, NewFileHasTheDefaultsAtTheirOffsets) {
    const PlanBytes b = encode_plan_values(default_plan_values());
    EXPECT_EQ(get_i16(b, 15), 65);
    EXPECT_EQ(get_i16(b, 17), 70);
    EXPECT_EQ(get_i16(b, 19), 38);
    EXPECT_EQ(get_i32(b, 21), 2000);
    EXPECT_EQ(get_i16(b, 25), 8);
    EXPECT_EQ(get_i32(b, 27), 74210);
    EXPECT_EQ(get_i16(b, 31), 47);
    EXPECT_EQ(get_i16(b, 33), 19);
    EXPECT_EQ(get_i32(b, 35), 74758);
    // The field at 39 is CowRateTenths. A new record holds -1 there, not a copy of the main rate:
    // the first CalcCostOfWaiting takes -1 as not yet set and fills in the main value.
    EXPECT_EQ(get_i16(b, 39), -1);
    EXPECT_EQ(get_i16(b, 41), -1);
    EXPECT_EQ(get_i16(b, 43), 0);
    for (std::size_t i = 45; i < 49; ++i) {
        EXPECT_EQ(b[i], 0xFF) << i;
    }
    // The samples include the edges of the zero stretches: 0 and 14 bound the reserved bytes
    // before RetireAge, 60 is the last byte of CowCost, and 61 and 66 bound the tail.
    for (std::size_t i : {0u, 14u, 49u, 56u, 60u, 61u, 66u}) {
        EXPECT_EQ(b[i], 0) << i;
    }
}

TEST(PlanValuesRecord, EveryByteSurvivesDecodeAndEncode) {
    PlanBytes in{};
    for (std::size_t i = 0; i < in.size(); ++i) {
        // 37 is odd, so the 67 values all differ modulo 256, and a swapped or doubled byte shows.
        in[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    PlanValues v;
    decode_plan_values(in, v);
    EXPECT_EQ(encode_plan_values(v), in);
    EXPECT_EQ(v.CowRateTenths, get_i16(in, 39));
    EXPECT_EQ(v.CowCost, get_i32(in, 57));
}

TEST(PlanValuesRecord, AShortRecordLeavesTheRestAsItWas) {
    PlanValues v = default_plan_values();
    // Eighteen bytes end in the middle of RateTenths, at offset 17: its high byte stays 0 from the
    // default 70 and its low byte becomes 0x55, giving 85.
    const std::uint8_t bytes[18] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 60, 0, 0x55};
    decode_plan_values(bytes, v);
    EXPECT_EQ(v.RetireAge, 60);
    // Only the low byte of RateTenths was there.
    EXPECT_EQ(v.RateTenths, 0x55);
    EXPECT_EQ(v.CurrentAge, 38);
    EXPECT_EQ(v.AnnualAmount, 2000);
    EXPECT_EQ(v.Reserved[14], 15);
}

struct WhatIfCase {
    std::int16_t retire, rate, age;
    std::int32_t amount;
    std::int16_t waited;
    std::int32_t early;
    std::int16_t late_start, late_years;
    std::int32_t late;
};

// The late start age is age + k + 1: 38 + 8 + 1 = 47, and the late saver then pays for 27 - 8 = 19
// years. At rate 0 both savers pay k times, so the 25 years from age 40 give 12 and 12, with the
// odd year dropped.
TEST(PlanValuesCalc, WhatIfAgainstWorkedFigures) {
    // Defaults: d = 1.07, N = 27, P = 6.2139; x = ln(1.95P / (P + 0.95)) / ln d = 7.77, so k = 8;
    // Q = 1.07^19 = 3.61653: early 2000 Q (1.07^8 - 1) / 0.07 = 74210.2, late 2000 (Q - 1) /
    // 0.07 = 74758.0. Rate 0: k = (65 - 40) / 2 = 12, 12 x 1000 for both.
    const WhatIfCase cases[] = {
        {65, 70, 38, 2000, 8, 74210, 47, 19, 74758},
        {65, 0, 40, 1000, 12, 12000, 53, 12, 12000},
        // The rate-0 rule uses 65 itself, whatever the retirement age.
        {60, 0, 41, 100, 12, 1200, 54, 12, 1200},
    };
    for (const auto& c : cases) {
        PlanValues v;
        v.RetireAge = c.retire;
        v.RateTenths = c.rate;
        v.CurrentAge = c.age;
        v.AnnualAmount = c.amount;
        CalcWhatIf(v);
        EXPECT_EQ(v.WhatIfYearsWaited, c.waited) << c.rate << " " << c.age;
        EXPECT_EQ(v.WhatIfEarlyValue, c.early) << c.rate << " " << c.age;
        EXPECT_EQ(v.WhatIfLateStartAge, c.late_start) << c.rate << " " << c.age;
        EXPECT_EQ(v.WhatIfLateYears, c.late_years) << c.rate << " " << c.age;
        EXPECT_EQ(v.WhatIfLateValue, c.late) << c.rate << " " << c.age;
    }
}

// The x of the worked figures is where the early saver has exactly 95 % of the late one, so
// rounding up to k whole years must reach it; the + 1 allows for both values being stored as whole
// numbers. Rate 0 stays out because its two spans can fall short of 65 - age.
TEST(PlanValuesCalc, WhatIfEarlySaverReachesNinetyFivePercentOfTheLateOne) {
    for (int rate : {30, 50, 70, 100, 120}) {
        for (int age = 25; age <= 55; age += 5) {
            PlanValues v;
            v.RetireAge = 65;
            v.RateTenths = static_cast<std::int16_t>(rate);
            v.CurrentAge = static_cast<std::int16_t>(age);
            v.AnnualAmount = 2000;
            CalcWhatIf(v);
            EXPECT_GE(v.WhatIfEarlyValue + 1, 0.95 * v.WhatIfLateValue) << rate << " " << age;
            EXPECT_EQ(v.WhatIfLateYears + v.WhatIfYearsWaited, 65 - age);
        }
    }
}

struct CowCase {
    std::int16_t rate, start;
    std::int32_t amount;
    std::int32_t now, later, cost;
};

// The cost is the difference of the two rounded capitals, not a rounded difference: 159395 -
// 146968 = 12427, while the unrounded figures differ by 12427.73. Doubling the amount gives
// 318791, not 2 x 159395, because rounding comes after the sum.
TEST(PlanValuesCalc, CostOfWaitingAgainstWorkedFigures) {
    // 2000 x (1.07 + ... + 1.07^27) = 159395.38 and 2000 x (1.07 + ... + 1.07^26) = 146967.65.
    // At 8.5 %: 205487.1 and 187389.0. At 0 %: 27 and 26 deposits. Starting at 65 (n = 0): now
    // 0, later -2000 x 1.07 / 1.07 ... = -1999.5, truncated to -1999. At 64 (n = 1): 2140, 0.
    const CowCase cases[] = {
        {70, 38, 2000, 159395, 146968, 12427}, {85, 38, 2000, 205487, 187389, 18098},
        {0, 38, 2000, 54000, 52000, 2000},     {70, 65, 2000, 0, -1999, 1999},
        {0, 65, 2000, 0, -2000, 2000},         {70, 64, 2000, 2140, 0, 2140},
        {70, 38, 4000, 318791, 293935, 24856},
    };
    for (const auto& c : cases) {
        PlanValues v = default_plan_values();
        v.CowRateTenths = c.rate;
        v.CowStartAge = c.start;
        v.CowAmount = c.amount;
        CalcCostOfWaiting(v);
        EXPECT_EQ(v.CowCapitalNow, c.now) << c.rate << " " << c.start << " " << c.amount;
        EXPECT_EQ(v.CowCapitalLater, c.later) << c.rate << " " << c.start << " " << c.amount;
        EXPECT_EQ(v.CowCost, c.cost) << c.rate << " " << c.start << " " << c.amount;
        EXPECT_EQ(v.CowLaterStartAge, c.start + 1);
    }
}

TEST(PlanValuesCalc, CostOfWaitingTakesAndKeepsTheMainValuesOnce) {
    PlanValues v = default_plan_values();
    CalcCostOfWaiting(v);
    EXPECT_EQ(v.CowRateTenths, 70);
    EXPECT_EQ(v.CowStartAge, 38);
    EXPECT_EQ(v.CowAmount, 2000);
    EXPECT_EQ(v.CowCost, 12427);
    // From now on the inputs no longer follow the main values.
    v.RateTenths = 100;
    v.CurrentAge = 30;
    v.AnnualAmount = 5;
    // Taking the main values again would give 10 %, age 30 and amount 5. The filled fields are no
    // longer -1, so they stay and the result repeats.
    CalcCostOfWaiting(v);
    EXPECT_EQ(v.CowRateTenths, 70);
    EXPECT_EQ(v.CowCapitalNow, 159395);
}

// scratch must stand before root: members are initialised in declaration order, and root takes its
// path from scratch. Index 2 of the roots is drive C.
struct FileFixture : ::testing::Test {
    test_support::ScratchDir scratch{"kdwtsa_values"};
    fs::path root = scratch.path();
    FileFixture() {
        dos::DriveConfig cfg;
        cfg.roots[2] = root.string();
        dos::configure(cfg);
    }
    std::vector<std::uint8_t> bytes() { return test_support::read_bytes(root / "TSAX.QRV"); }
};

TEST_F(FileFixture, MissingFileGivesDefaultsAndSaveWritesSixtySevenBytes) {
    PlanValues v;
    EXPECT_EQ(load_plan_values_from("C:\\TSAX.QRV", v), 1);
    EXPECT_EQ(v, default_plan_values());
    EXPECT_FALSE(fs::exists(root / "TSAX.QRV"));
    EXPECT_EQ(save_plan_values_to("C:\\TSAX.QRV", v), 1);
    const auto b = bytes();
    const PlanBytes expected = encode_plan_values(v);
    EXPECT_EQ(b, std::vector<std::uint8_t>(expected.begin(), expected.end()));
}

TEST_F(FileFixture, ExistingFileIsReadAsItIsAndAfterwardsKeepsItsTail) {
    PlanValues stored = default_plan_values();
    stored.WhatIfEarlyValue = 1; // not what CalcWhatIf gives: loading must not recompute
    stored.Reserved[3] = 0xAB;
    stored.Reserved2[5] = 0xCD;
    ASSERT_EQ(save_plan_values_to("C:\\TSAX.QRV", stored), 1);
    {
        // Appending puts four bytes behind the 67 of the record; the save below must rewrite the
        // front of the file and carry them over, giving 71.
        std::ofstream out(root / "TSAX.QRV", std::ios::binary | std::ios::app);
        out << "TAIL";
    }
    PlanValues v;
    load_plan_values_from("C:\\TSAX.QRV", v);
    EXPECT_EQ(v, stored);
    v.CowRateTenths = 85;
    ASSERT_EQ(save_plan_values_to("C:\\TSAX.QRV", v), 1);
    const auto b = bytes();
    ASSERT_EQ(b.size(), 71u);
    EXPECT_EQ(b[39], 85);
    EXPECT_EQ(std::string(b.begin() + 67, b.end()), "TAIL");
}

TEST_F(FileFixture, AKilledSavesTemporaryIsRemovedAtStartByItsNamesOnly) {
    // LoadPlanValues takes no path, so the directory with the leftovers is made current first. The
    // temporary name alone or with a digit behind it is removed; with an X it does not match and
    // stays.
    dos::chdir("C:\\");
    for (const char* name : {"TSAX.QRV.~tmp", "TSAX.QRV.~tmp7", "TSAX.QRV.~tmpX"}) {
        std::ofstream(root / name) << "part of a file";
    }
    EXPECT_EQ(LoadPlanValues(), 1);
    EXPECT_FALSE(fs::exists(root / "TSAX.QRV.~tmp"));
    EXPECT_FALSE(fs::exists(root / "TSAX.QRV.~tmp7"));
    EXPECT_TRUE(fs::exists(root / "TSAX.QRV.~tmpX"));
}

TEST_F(FileFixture, UnwritableFileSavesNothing) {
    fs::create_directories(root / "TSAX.QRV"); // a directory in the file's place
    PlanValues v = default_plan_values();
    EXPECT_EQ(save_plan_values_to("C:\\TSAX.QRV", v), 0);
}

} // namespace
} // namespace qrv::kdwtsa
