/*
 * Checks the byte layout of the plan case record and its way through the store. The record tests
 * encode a case filled with known values, compare the bytes at fixed offsets and decode them
 * again, also with unterminated texts and with a buffer one byte short. The store tests share
 * g_case: opening the store fills it, saving writes it out, and stored_record then finds the
 * written bytes by tag. Each store test begins with an empty g_case and installs the state hooks
 * before it opens the store.
 */
#include "source/ace_plan/plan_case.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lib/store/store_test_support.h"
#include "source/ace_plan/plan_state.h"
#include "source/fixtures/sample_case.h"
#include "source/illustration/byte_io.h"

namespace qrv::ace {
namespace {

using qrv::get_i16;
using qrv::get_i32;
using qrv::get_u32;

// The values show up a misplaced or narrowed field: -2 needs its sign, 0x0304 has two different
// bytes, and 0x8badf00d has the top bit of 32 set.
PlanCase full_case() {
    PlanCase c;
    c.life = qrv::fixtures::sample_life(45, 25);
    c.life.FileName.set("SMITH");
    c.HasDistributions = 1;
    c.HasTaxableDistributions = -2;
    c.HasRetirementIncome = 0x0304;
    c.disability.set_directory("C:\\ILLUS\\");
    c.disability.set_file_name("DISAB");
    c.disability.set_block(qrv::fixtures::sample_disability());
    // The LTC illustration is built from the life client, so c.life has to be filled before this
    // line.
    c.ltc = qrv::fixtures::sample_ltc(c.life.Client);
    c.ltc_directory.set("C:\\LTC\\");
    c.ltc_file_name.set("CARE.ASD");
    c.ExecutiveName.set("John Q. Executive");
    c.PersonalBracket = 31;
    c.BusinessName.set("Acme Widgets, Inc.");
    c.BusinessBracket = 34;
    c.IncludeDisability = 1;
    c.IncludeLtc = 1;
    c.Policies = POLICIES_ALL;
    c.BonusBasis = BONUS_PREMIUMS_AND_TAXES;
    c.RetirementAge = 65;
    c.YearsToIllustrate = 40;
    c.SavingsRate = 7250;
    c.CoverType = COVER_TEXT;
    c.PrintedPages = 0x8badf00d;
    c.ScreenPages = 0x00012345;
    c.PageNumbers = 1;
    c.CustomTitle = 1;
    c.Title.set("A Plan For Tomorrow");
    c.DefaultsApplied = 1;
    return c;
}

// The offsets are written as plain numbers, so a change to the constants in plan_offset cannot
// move the expectation along with the code.
TEST(PlanCaseRecord, FieldsSitAtTheirOffsets) {
    const PlanCase c = full_case();
    const PlanCaseBytes b = encode_plan_case(c);
    namespace o = plan_offset;
    const auto life = qrv::encode_illustration(c.life);
    EXPECT_EQ(0, std::memcmp(b.data() + 15, life.data(), life.size()));
    // The life illustration must end exactly where the flags begin: from 15 to 5305, which is 5290
    // bytes with no gap.
    EXPECT_EQ(o::Life + life.size(), o::HasDistributions);
    // The disability illustration goes into the record as its raw bytes; 5311 + 3364 = 8675, where
    // the LTC illustration starts.
    EXPECT_EQ(0, std::memcmp(b.data() + 5311, c.disability.bytes.data(), 3364));
    const auto ltc = qrv::encode_ltc(c.ltc);
    EXPECT_EQ(0, std::memcmp(b.data() + 8675, ltc.data(), ltc.size()));

    struct Int16At {
        std::size_t at;
        std::int16_t value;
    };
    // full_case assigns nothing to the field at 9076, so that one is expected to be 0. SavingsRate
    // at 9078 takes four bytes and is checked apart from these 16-bit fields.
    for (const Int16At& f : std::vector<Int16At>{{5305, 1},
                                                 {5307, -2},
                                                 {5309, 0x0304},
                                                 {9024, 31},
                                                 {9062, 34},
                                                 {9064, 1},
                                                 {9066, 1},
                                                 {9068, 3},
                                                 {9070, 1},
                                                 {9072, 65},
                                                 {9074, 40},
                                                 {9076, 0},
                                                 {9082, 1},
                                                 {9092, 1},
                                                 {9094, 1},
                                                 {9123, 1}}) {
        EXPECT_EQ(get_i16(b, f.at), f.value) << "offset " << f.at;
    }
    EXPECT_EQ(get_i32(b, 9078), 7250);
    EXPECT_EQ(get_u32(b, 9084), 0x8badf00du);
    EXPECT_EQ(get_u32(b, 9088), 0x00012345u);
    // Texts: NUL-padded to their widths.
    EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + 8911), "C:\\LTC\\");
    EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + 8975), "CARE.ASD");
    EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + 8988), "John Q. Executive");
    EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + 9026), "Acme Widgets, Inc.");
    EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + 9096), "A Plan For Tomorrow");
    EXPECT_EQ(b[9087], 0x8b); // high byte of PrintedPages, before ScreenPages
    EXPECT_EQ(b.size(), 9125u);
}

TEST(PlanCaseRecord, RoundTripIsByteExact) {
    PlanCase c = full_case();
    // Every header byte gets a different value, so a header that is dropped, shifted or rebuilt on
    // the way fails the comparison.
    for (std::size_t i = 0; i < c.header.size(); ++i) {
        c.header[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    const PlanCaseBytes b = encode_plan_case(c);
    PlanCase back;
    ASSERT_TRUE(decode_plan_case(b, back));
    EXPECT_EQ(back, c);
    // Encoding the decoded case again also covers bytes that the comparison of the two cases might
    // not look at.
    EXPECT_EQ(encode_plan_case(back), b);
}

TEST(PlanCaseRecord, TextsReadFromTheFileAreTerminated) {
    PlanCaseBytes b = encode_plan_case(full_case());
    // Fills the whole 36-byte field and leaves no NUL in it. Decoding gives up the last byte for
    // the terminator, so 35 characters remain; the 27-byte title keeps 26.
    std::memset(b.data() + plan_offset::ExecutiveName, 'X', 36);
    std::memset(b.data() + plan_offset::Title, 'Y', 27);
    PlanCase c;
    ASSERT_TRUE(decode_plan_case(b, c));
    EXPECT_EQ(c.ExecutiveName.view(), std::string(35, 'X'));
    EXPECT_EQ(c.Title.view(), std::string(26, 'Y'));
}

TEST(PlanCaseRecord, ShortBufferLeavesTheCaseAlone) {
    const PlanCase before = full_case();
    PlanCase c = before;
    const PlanCaseBytes b{};
    // One byte less than the record's 9125. The buffer is all zero, so a decoder that copied
    // fields before checking the length would wipe values of full_case and fail the comparison
    // below.
    EXPECT_FALSE(decode_plan_case(std::span<const std::uint8_t>(b.data(), 9124), c));
    EXPECT_EQ(c, before);
}

// The record through the store: created zero-filled with the defaults, written in place,
// loaded again.
class PlanCaseStore : public ::testing::Test {
protected:
    void SetUp() override {
        g_case = PlanCase{};
        plan_install_state_hooks();
    }
    void TearDown() override { g_case = PlanCase{}; }

    // The stored bytes of the record, found by its tag.
    std::vector<std::uint8_t> stored_record() const {
        const qrv::Bytes file = box.data();
        // Each record starts with its 16-bit total length, which is also the step to the next one;
        // a length of 0 ends the walk. The bound keeps the 15 header bytes inside the file, and
        // the tag is compared at byte 4 of the header. An empty result means that the record was
        // not found.
        for (std::size_t at = 0; at + 15 <= file.size();) {
            const std::uint16_t total = qrv::get_u16(file, at);
            if (total == 0) {
                break;
            }
            if (std::memcmp(file.data() + at + 4, kPlanCaseTag, 7) == 0) {
                return {file.begin() + static_cast<long>(at),
                        file.begin() + static_cast<long>(at + total)};
            }
            at += total;
        }
        return {};
    }

    qrv::StoreSandbox box;
};

TEST_F(PlanCaseStore, NewRecordIsZeroFilledAndGetsTheDefaults) {
    g_case.life.Client.Name.set("Mary Major"); // what a loaded illustration would hold
    // PrintedPages has no default, so a leftover 0x55 would still be there after the open.
    g_case.PrintedPages = 0x55;
    qrv::store_open();
    const std::vector<std::uint8_t> rec = stored_record();
    ASSERT_EQ(rec.size(), 9125u);
    EXPECT_EQ(qrv::get_u16(rec, 0), 9125);
    EXPECT_EQ(qrv::get_u16(rec, 2), 9125);
    // The defaults are in memory only at this point: the stored body is still zero, including
    // DefaultsApplied, although g_case already has it set to 1.
    for (std::size_t i = 15; i < rec.size(); ++i) {
        ASSERT_EQ(rec[i], 0) << "byte " << i;
    }
    // The case is the new record with the defaults: nothing of what was in memory survives.
    EXPECT_EQ(g_case.PersonalBracket, 28);
    EXPECT_EQ(g_case.BusinessBracket, 35);
    EXPECT_EQ(g_case.SavingsRate, 8000);
    EXPECT_EQ(g_case.ScreenPages, 0x7fffu);
    EXPECT_EQ(g_case.PrintedPages, 0u);
    EXPECT_EQ(g_case.DefaultsApplied, 1);
    // An empty ExecutiveName defaults to the client name, so it stays empty only if "Mary Major"
    // was wiped before the defaults were applied.
    EXPECT_TRUE(g_case.ExecutiveName.empty());
}

TEST_F(PlanCaseStore, SavedCaseIsLoadedBackWhole) {
    qrv::store_open();
    const PlanCase c = [] {
        PlanCase x = full_case();
        // Keeps the header that g_case has after the open, as full_case does not fill one in.
        x.header = g_case.header;
        return x;
    }();
    g_case = c;
    qrv::store_save();
    const std::vector<std::uint8_t> rec = stored_record();
    ASSERT_EQ(rec.size(), 9125u);
    const PlanCaseBytes expected = encode_plan_case(c);
    // Compares the body from byte 15 on; the header is left out here and equalized before the last
    // comparison.
    EXPECT_EQ(0, std::memcmp(rec.data() + 15, expected.data() + 15, 9125 - 15));

    // Empties the case in memory, so that what is compared below can only come from the stored
    // record.
    g_case = PlanCase{};
    qrv::store_open();
    PlanCase loaded = g_case;
    loaded.header = c.header;
    EXPECT_EQ(loaded, c);
}

TEST_F(PlanCaseStore, RecordWithoutDefaultsGetsThemAtLoad) {
    qrv::store_open();
    g_case.PersonalBracket = 0;
    // A value that is already set must survive the defaults, which fill only zeros: 40 stays 40
    // while the two zeros become 28 and 8000.
    g_case.BusinessBracket = 40;
    g_case.SavingsRate = 0;
    g_case.DefaultsApplied = 0;
    qrv::store_save();
    g_case = PlanCase{};
    qrv::store_open();
    EXPECT_EQ(g_case.PersonalBracket, 28);
    EXPECT_EQ(g_case.BusinessBracket, 40);
    EXPECT_EQ(g_case.SavingsRate, 8000);
    EXPECT_EQ(g_case.DefaultsApplied, 1);
}

// The first open sets DefaultsApplied to 1 and the save stores it, so the second open takes the
// record as it is and the cleared bracket stays 0.
TEST_F(PlanCaseStore, AppliedDefaultsAreNotReapplied) {
    qrv::store_open();
    g_case.PersonalBracket = 0; // cleared in the forms: stays 0 until the next pass
    qrv::store_save();
    g_case = PlanCase{};
    qrv::store_open();
    EXPECT_EQ(g_case.PersonalBracket, 0);
}

} // namespace
} // namespace qrv::ace
