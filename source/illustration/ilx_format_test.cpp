/*
 * Checks the .ILX reader and writer against each other and against fixed offsets, then the saving
 * of files in temporary directories. Most format tests encode a sample record, alter or cut it
 * where needed, and parse it into a record already full of marks, so that fields left alone and
 * fields wrongly kept both show. The expected sizes follow from 160 header bytes, 22 bytes a row,
 * a zero row below 100 rows, and 800 bytes for the two arrays.
 */
#include "source/illustration/ilx_format.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "source/fixtures/sample_case.h"
#include "source/fixtures/temp_dir.h"
#include "source/illustration/byte_io.h"

namespace qrv {
namespace {

// A record full of marks, to see that a failed read changes nothing.
PolicyIllustration marked() {
    return fixtures::marked_life("KEEP.ILX", 10);
}

// Parses over the marked record, not an empty one: a field the reader forgot to set would keep its
// mark and fail the comparison that follows.
PolicyIllustration read_back(const std::vector<std::uint8_t>& file) {
    PolicyIllustration p = marked();
    EXPECT_TRUE(ill_parse_ilx(file, p, Messages::Show).loaded());
    return p;
}

TEST(IlxFormat, WriteThenReadKeepsLoansApartFromWithdrawals) {
    const PolicyIllustration work = fixtures::sample_life();
    const std::vector<std::uint8_t> file = ill_encode_ilx(work, false);
    // On disk year 3 carries withdrawals plus loans.
    EXPECT_EQ(get_i32(file, 160 + 2 * 22 + 6), work.Years[2].Withdrawals + 2000);
    const PolicyIllustration p = read_back(file);
    for (std::size_t k = 0; k < 25; ++k) {
        EXPECT_EQ(p.Years[k], work.Years[k]) << k;
        EXPECT_EQ(p.Loans[k], work.Loans[k]);
        EXPECT_EQ(p.Dividends[k], work.Dividends[k]);
        // The reader fills the second arrays from the split values, so they match the loans and
        // withdrawals of the work copy.
        EXPECT_EQ(p.SecondLoans[k], work.Loans[k]);
        EXPECT_EQ(p.SecondWithdrawals[k], work.Years[k].Withdrawals);
    }
    // The sample has 25 years, so the 26th row read is the closing zero row.
    EXPECT_EQ(p.Years[25], PolicyYearRow{});
    EXPECT_EQ(p.ProductName, work.ProductName);
    EXPECT_EQ(p.Client.Name, work.Client.Name);
    EXPECT_EQ(p.Client.Age, 45);
    EXPECT_EQ(p.Client.RiskClass.view(), "Preferred");
    EXPECT_EQ(p.FaceAmount, 250000);
    EXPECT_EQ(p.InterestRate, 7250);
    // Not a header field: the reader takes it from the premium of the first row.
    EXPECT_EQ(p.InitialPremium, 4200);
    EXPECT_EQ(p.PremiumMode, 1);
    EXPECT_EQ(p.Options, 1);
    EXPECT_EQ(p.PlanKind, 0);
    EXPECT_EQ(p.OptionBits, 0);
    EXPECT_EQ(p.Values4[0], 0); // not carried by the format
    // The names are the caller's.
    EXPECT_EQ(p.Directory.view(), "D:\\KEEP\\");
    EXPECT_EQ(p.FileName.view(), "KEEP.ILX");
}

TEST(IlxFormat, HeaderBytesMapToTheirFields) {
    PolicyIllustration work = fixtures::sample_life();
    work.HeaderExtra = {0xAA, 0xBB, 0xCC};
    work.Client.RiskClass.set("Preferred+NT");     // 12 characters: the file keeps 11
    work.PremiumModeText.set("Semi-Annual Draft"); // the file keeps 12
    // A zero here is what makes the reader set kOptionNoEndOfYearAge, checked below.
    work.EndOfYearAge = 0;
    const PolicyIllustration p = read_back(ill_encode_ilx(work, true));
    EXPECT_EQ(p.Options, 3);
    EXPECT_TRUE(p.is_mec());
    EXPECT_EQ(p.HeaderExtra, work.HeaderExtra);
    EXPECT_EQ(p.Client.RiskClass.view(), "Preferred+N");
    // The blank is the twelfth character stored, and the reader keeps it.
    EXPECT_EQ(p.PremiumModeText.view(), "Semi-Annual ");
    EXPECT_EQ(p.EndOfYearAge, 0);
    EXPECT_EQ(p.OptionBits, kOptionNoEndOfYearAge);
}

TEST(IlxFormat, HundredRowsWithoutTerminatorStillReadTheArrays) {
    // Age 0 allows the full 100 rows, so no zero row is written and the loans start right behind
    // row 100, at 160 + 100 * 22 = 2360.
    PolicyIllustration work = fixtures::sample_life(0, 100);
    const std::vector<std::uint8_t> file = ill_encode_ilx(work, false);
    EXPECT_EQ(file.size(), 160u + 100 * 22 + 800);
    const PolicyIllustration p = read_back(file);
    EXPECT_EQ(p.Years[99].Year, 100);
    EXPECT_EQ(p.Dividends[99], work.Dividends[99]);
    EXPECT_EQ(p.Loans[2], 2000);
}

TEST(IlxFormat, ARowWithoutValuesEndsTheSplitOfLoans) {
    PolicyIllustration work = fixtures::sample_life();
    // Year 2 keeps a premium but no surrender value, death benefit or accumulation value: it is
    // read, and from it on the withdrawals still include the loans.
    work.Years[1].SurrenderValue = 0;
    work.Years[1].DeathBenefit = 0;
    work.Years[1].AccumulationValue = 0;
    // The premium alone keeps the sum of all five values above zero, so the rows after year 2 are
    // still read. The sum that steers the split leaves the premium out, is 0 for year 2 and stops
    // the split there.
    const PolicyIllustration p = read_back(ill_encode_ilx(work, false));
    EXPECT_EQ(p.Years[1].Premium, 4200);
    EXPECT_EQ(p.Years[2].Year, 3);
    EXPECT_EQ(p.Years[2].Withdrawals, 2000); // loans not taken out
    // The split stopped before it reached year 3, so nothing was copied into the second arrays for
    // that year.
    EXPECT_EQ(p.SecondLoans[2], 0);
    EXPECT_EQ(p.SecondLoans[0], 0);
    EXPECT_EQ(p.SecondWithdrawals[4], 0);
}

TEST(IlxFormat, TheWriterKeepsToTheYearsLeftBeforeAgeHundred) {
    const struct {
        int age;
        std::size_t rows;
    } cases[] = {{70, 30}, {99, 1}, {100, 0}, {120, 0}, {-5, 100}};
    for (const auto& c : cases) {
        PolicyIllustration work = fixtures::sample_life(0, 100);
        work.Client.Age = static_cast<std::int16_t>(c.age);
        const std::vector<std::uint8_t> file = ill_encode_ilx(work, false);
        // For age 70 the size is 160 + 30 * 22 + 22 + 800 = 1642. For age -5 all 100 rows are
        // written and the zero row falls away, which gives 3160.
        const std::size_t terminator = c.rows < 100 ? 22 : 0;
        EXPECT_EQ(file.size(), 160 + 22 * c.rows + terminator + 800) << c.age;
    }
}

TEST(IlxFormat, TheWriterSkipsAnEmptyRowAndMovesTheRestUp) {
    PolicyIllustration work = fixtures::sample_life(70, 30);
    // A year number without any value: the writer drops such a row because its five values add up
    // to 0.
    work.Years[3] = PolicyYearRow{4, 0, 0, 0, 0, 0};
    const std::vector<std::uint8_t> file = ill_encode_ilx(work, false);
    EXPECT_EQ(file.size(), 160u + 29 * 22 + 22 + 800);
    // The fourth stored row starts at byte 226 and now belongs to year 5, as the writer leaves no
    // gap for year 4.
    EXPECT_EQ(get_i16(file, 160 + 3 * 22), 5);
    const PolicyIllustration p = read_back(file);
    EXPECT_EQ(p.Years[3].Year, 5);
    EXPECT_EQ(p.Years[28].Year, 30);
    // 29 rows were stored, so the thirtieth one read is the closing zero row.
    EXPECT_EQ(p.Years[29].Year, 0);
}

TEST(IlxFormat, AShortHeaderIsDamagedAndChangesNothing) {
    const std::vector<std::uint8_t> good = ill_encode_ilx(fixtures::sample_life(), false);
    // Covers each length from 0 to 159, the last one being a header short of a single byte.
    for (std::size_t n = 0; n < kIlxHeaderSize; ++n) {
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        PolicyIllustration p = marked();
        const LoadResult r = ill_parse_ilx(cut, p, Messages::Show);
        EXPECT_EQ(r.status, LoadStatus::Damaged) << n;
        ASSERT_TRUE(r.notice.has_value());
        EXPECT_EQ(r.notice->text, kDamagedFileText);
        // The whole record is compared, so even one header field decoded too early into the
        // caller's record would show.
        EXPECT_EQ(p, marked()) << n;
        EXPECT_FALSE(ill_parse_ilx(cut, p, Messages::Silent).notice.has_value());
    }
}

TEST(IlxFormat, AFileCutInsideRowsOrArraysKeepsTheRowsRead) {
    const PolicyIllustration work = fixtures::sample_life();
    const std::vector<std::uint8_t> good = ill_encode_ilx(work, false);
    // Cut in the middle of row 6, at the end of all rows, inside the loans, inside the dividends.
    for (const std::size_t n : {160u + 5 * 22 + 11, 160u + 26 * 22, 160u + 26 * 22 + 399,
                                static_cast<unsigned>(good.size()) - 1}) {
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        PolicyIllustration p = marked();
        ASSERT_TRUE(ill_parse_ilx(cut, p, Messages::Show).loaded()) << n;
        // The first cut gives (281 - 160) / 22 = 5 whole rows, and the half row 6 is dropped. The
        // longer cuts would count array bytes as rows, hence the bound of 26: 25 years and the
        // zero row.
        const std::size_t whole_rows = std::min<std::size_t>((n - 160) / 22, 26);
        for (std::size_t k = 0; k < 25; ++k) {
            if (k < whole_rows) {
                EXPECT_EQ(p.Years[k].Year, static_cast<int>(k + 1));
            } else {
                EXPECT_EQ(p.Years[k], PolicyYearRow{}) << n << " " << k;
            }
        }
        EXPECT_EQ(p.Years[2].Withdrawals, 2000) << n; // loans and withdrawals stay together
        EXPECT_EQ(p.Loans, YearValues{});
        EXPECT_EQ(p.Dividends, YearValues{});
    }
}

TEST(IlxFormat, NewFileNamesComeFromTheTime) {
    EXPECT_EQ(ill_ilx_name(0x2B3C4D5E, "ILX"), "2B3C4D5E.ILX");
    // An extension longer than three characters is cut, and a shorter one, as in the next check,
    // is not padded.
    EXPECT_EQ(ill_ilx_name(0, "ILXX"), "00000000.ILX");
    EXPECT_EQ(ill_ilx_name(0xFFFFFFFF, "AS"), "FFFFFFFF.AS");
    EXPECT_TRUE(ill_is_ilx_name("2B3C4D5E.ilx"));
    EXPECT_FALSE(ill_is_ilx_name("C_AUTO_C.ASD"));
    EXPECT_FALSE(ill_is_ilx_name("LX"));
}

TEST(IlxSave, SavesWithinTheSameSecondNeverReplaceEachOther) {
    fixtures::TempDir dir;
    PolicyIllustration first = fixtures::sample_life();
    first.Directory.set(dir.dir());
    // Copied before the first save, so both work copies start with the same directory and neither
    // knows the other's file.
    PolicyIllustration second = first;
    second.FaceAmount = 999;
    ASSERT_TRUE(ill_save_ilx(first, false, IlxTarget::NewName, 0x2B3C4D5E).written);
    ASSERT_TRUE(ill_save_ilx(second, false, IlxTarget::NewName, 0x2B3C4D5E).written);
    EXPECT_EQ(first.FileName.view(), "2B3C4D5E.ILX");
    // The name for 5E is taken, so the writer tries the next second, 5F.
    EXPECT_EQ(second.FileName.view(), "2B3C4D5F.ILX");
    PolicyIllustration a;
    PolicyIllustration b;
    ASSERT_TRUE(ill_read_ilx(dir.file("2B3C4D5E.ILX"), a, Messages::Show));
    ASSERT_TRUE(ill_read_ilx(dir.file("2B3C4D5F.ILX"), b, Messages::Show));
    // The two face amounts show that each file still holds its own record.
    EXPECT_EQ(a.FaceAmount, 250000);
    EXPECT_EQ(b.FaceAmount, 999);
}

TEST(IlxSave, ReplaceWritesOverTheFileTheWorkCopyCameFrom) {
    fixtures::TempDir dir;
    dir.write("OLD.ILX", "old contents");
    PolicyIllustration work = fixtures::sample_life();
    work.Directory.set(dir.dir());
    work.FileName.set("OLD.ILX");
    // The time of 1 would give 00000001.ILX, so a Replace that wrongly took a new name would be
    // seen in the checks below.
    ASSERT_TRUE(ill_save_ilx(work, true, IlxTarget::Replace, 1).written);
    EXPECT_EQ(work.FileName.view(), "OLD.ILX");
    const std::string stored = dir.read("OLD.ILX");
    // Encoding again after the save gives the same bytes, because the file name is not part of the
    // format.
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), ill_encode_ilx(work, true));
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.dir()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(IlxSave, AFailedWriteReportsAndLeavesTheOldFile) {
    fixtures::TempDir dir;
    PolicyIllustration work = fixtures::sample_life();
    // The directory does not exist, so the name counts as free but the write fails. The writer
    // then gives up at once instead of trying further names.
    work.Directory.set(dir.dir() + "missing/");
    work.FileName.set("X.ILX");
    const IlxSaveResult r = ill_save_ilx(work, false, IlxTarget::NewName, 5);
    EXPECT_FALSE(r.written);
    ASSERT_TRUE(r.notice.has_value());
    EXPECT_EQ(r.notice->text, "Unable to write illustration data.");
    EXPECT_EQ(r.notice->detail, std::strerror(ENOENT));
    // The work copy takes a new name only after a successful write.
    EXPECT_EQ(work.FileName.view(), "X.ILX");
}

TEST(IlxRead, AFileThatCannotBeOpenedLoadsNothing) {
    PolicyIllustration p = marked();
    // Messages::Show is passed on purpose: an unreadable file gives no notice even when messages
    // are wanted.
    const LoadResult r = ill_read_ilx("/nonexistent/dir/A.ILX", p, Messages::Show);
    EXPECT_EQ(r.status, LoadStatus::CannotOpen);
    EXPECT_FALSE(r.notice.has_value());
    EXPECT_EQ(p, marked());
}

} // namespace
} // namespace qrv
