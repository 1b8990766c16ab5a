/*
 * Runs the text illustration parser on small files built in memory and checks the resulting record
 * field by field. Most tests join a header line to year lines and pass the text through parse()
 * into either a fresh record or one from marked(), whose contents show what a load replaces and
 * what it leaves alone. A failed load must leave that marked record equal to a newly made one. The
 * last two tests go around this path, to a path that does not exist and to a single year line.
 */
#include "source/illustration/adt_format.h"

#include <cstring>
#include <gtest/gtest.h>

#include "source/fixtures/illustration_writers.h"
#include "source/fixtures/sample_case.h"
#include "source/fixtures/temp_dir.h"

namespace qrv {
namespace {

using fixtures::to_bytes;

PolicyIllustration marked() {
    return fixtures::marked_life("KEEP.ADT");
}

LoadResult parse(const std::string& text, PolicyIllustration& p) {
    return ill_parse_adt(to_bytes(text), p, Messages::Show);
}

// Has no line break at the end, so a test can append either the optional trailing fields or the
// first year line. The blanks inside the quotes are deliberate: the product and the client name
// must come out trimmed.
constexpr const char* kHeader =
    R"("  Whole Life 95  " "7.25" " John Q. Sample " "x" 45,"Male",0 250000 0 0 0)";

TEST(AdtFormat, ReadsTheHeaderAndTheYears) {
    PolicyIllustration p = marked();
    ASSERT_TRUE(parse(std::string(kHeader) + " 1 1 7\r\n"
                                             "1200.50 0 0 900 1000 50000\r\n"
                                             "4200,100,2000,1800,2100,250000\r\n",
                      p));
    EXPECT_EQ(p.ProductName.view(), "Whole Life 95");
    EXPECT_EQ(p.InterestRate, 7250);
    EXPECT_EQ(p.Client.Name.view(), "John Q. Sample");
    EXPECT_EQ(p.Client.Age, 45);
    EXPECT_EQ(p.Client.Sex.view(), "Male");
    EXPECT_EQ(p.FaceAmount, 250000);
    EXPECT_EQ(p.EndOfYearAge, 1);
    EXPECT_EQ(p.OptionBits, 0);
    // The trailing fields are 1 1 7: the two flags become bits 0 and 1, together 3, and the last
    // one is the plan kind.
    EXPECT_EQ(p.Options, 3);
    EXPECT_EQ(p.PlanKind, 7);
    // The record keeps the death benefit before the accumulation value, the reverse of the file,
    // so 1000 50000 on the line appears here as 50000, 1000. The premium 1200.50 is rounded to
    // 1201.
    EXPECT_EQ((p.Years[0]), (PolicyYearRow{1, 1201, 0, 900, 50000, 1000}));
    EXPECT_EQ((p.Years[1]), (PolicyYearRow{2, 4200, 100, 1800, 250000, 2100}));
    EXPECT_EQ(p.Years[2], PolicyYearRow{});
    // In column mode 0 the third value, 2000, fills both loan columns and the second value, 100,
    // fills both withdrawal columns, while the dividend stays 0.
    EXPECT_EQ(p.Loans[1], 2000);
    EXPECT_EQ(p.SecondLoans[1], 2000);
    EXPECT_EQ(p.SecondWithdrawals[1], 100);
    EXPECT_EQ(p.Dividends[1], 0);
    EXPECT_EQ(p.InitialPremium, 1201);
    EXPECT_EQ(p.PremiumMode, 1);
    EXPECT_EQ(p.Directory.view(), "D:\\KEEP\\");
    EXPECT_EQ(p.FileName.view(), "KEEP.ADT");
}

TEST(AdtFormat, ColumnModeMakesTheSecondValueTheDividend) {
    PolicyIllustration p;
    ASSERT_TRUE(parse(R"("P" "5" "N" "" 40,1,0 1000 1 0 0)"
                      "\n10 20 30 40 50 60\n",
                      p));
    EXPECT_EQ(p.Years[0].Withdrawals, 0);
    EXPECT_EQ(p.Dividends[0], 20);
    EXPECT_EQ(p.Client.Sex.view(), "Female");
}

// An unquoted field is a code and a quoted one is text. Negative codes count as Male and unknown
// or huge ones give an empty text instead of a failed load. Quoted text loses its leading blank
// and is then cut to seven characters, which is why "Unisex " keeps a blank at its end.
TEST(AdtFormat, SexCodesAndTexts) {
    const struct {
        std::string field;
        std::string want;
    } cases[] = {{"0", "Male"},       {"1", "Female"},
                 {"2", "Joint"},      {"3", "Unisex"},
                 {"7", ""},           {"-1", "Male"},
                 {"99999999999", ""}, {"-99999999999", "Male"},
                 {"\"F\"", "F"},      {"\" Unisex Smoker \"", "Unisex "},
                 {"\"Joint", "Joint"}};
    for (const auto& c : cases) {
        PolicyIllustration p;
        ASSERT_TRUE(parse(R"("P" "5" "N" "" 40,)" + c.field + ",0 1000 0 0 0\n", p)) << c.field;
        EXPECT_EQ(p.Client.Sex.view(), c.want) << c.field;
    }
}

// The end-of-year age needs a 0 in the field and a product name without "target" in either case.
// "Tar get" does not count as a match. The option bit must be set exactly when the age flag is 0.
TEST(AdtFormat, TargetProductsCountAgesAtTheStartOfTheYear) {
    const struct {
        std::string product;
        std::string end_of_year_field;
        std::int16_t want;
    } cases[] = {{"Whole Life", "0", 1},
                 {"Whole Life", "1", 0},
                 {"Survivor target II", "0", 0},
                 {"TARGET", "0", 0},
                 {"Tar get", "0", 1}};
    for (const auto& c : cases) {
        PolicyIllustration p;
        ASSERT_TRUE(parse(
            "\"" + c.product + R"(" "5" "N" "" 40,0,0 1000 0 )" + c.end_of_year_field + " 0\n", p));
        EXPECT_EQ(p.EndOfYearAge, c.want) << c.product;
        EXPECT_EQ(p.OptionBits, c.want == 0 ? kOptionNoEndOfYearAge : 0) << c.product;
    }
}

// Bit 0 needs a positive first flag. Bit 1 needs a non-zero second flag and also a non-zero first
// one: 0 1 gives 0, but -1 1 gives 2.
TEST(AdtFormat, OptionFlags) {
    const struct {
        std::string flags;
        std::uint8_t want;
    } cases[] = {{"", 0}, {" 1 0", 1}, {" 1 1", 3}, {" 0 1", 0}, {" -1 1", 2}, {" 2 5", 3}};
    for (const auto& c : cases) {
        PolicyIllustration p;
        ASSERT_TRUE(parse(R"("P" "5" "N" "" 40,0,0 1000 0 0 0)" + c.flags + "\n", p)) << c.flags;
        EXPECT_EQ(p.Options, c.want) << c.flags;
    }
}

// The choice is made for the whole file, not for each year. With surrender values 0 and -5 both
// years take the accumulation value; a single 1 in year two is enough to keep the 0 of year one.
TEST(AdtFormat, WithoutPositiveSurrenderValuesTheAccumulationValueStandsIn) {
    PolicyIllustration p;
    ASSERT_TRUE(parse(std::string(kHeader) + "\n100 0 0 0 1000 5000\n100 0 0 -5 2000 5000\n", p));
    EXPECT_EQ(p.Years[0].SurrenderValue, 1000);
    EXPECT_EQ(p.Years[1].SurrenderValue, 2000);
    ASSERT_TRUE(parse(std::string(kHeader) + "\n100 0 0 0 1000 5000\n100 0 0 1 2000 5000\n", p));
    EXPECT_EQ(p.Years[0].SurrenderValue, 0);
}

TEST(AdtFormat, HeaderOnlyLoadsWithNoYearsAndA101stLineIsNotRead) {
    PolicyIllustration p = marked();
    ASSERT_TRUE(parse(std::string(kHeader) + "\r\n", p));
    for (const auto& row : p.Years) {
        EXPECT_EQ(row, PolicyYearRow{});
    }
    std::string text = std::string(kHeader) + "\r\n";
    for (int n = 1; n <= 100; ++n) {
        text += "1 0 0 1 1 " + std::to_string(n) + "\r\n";
    }
    // This text could not pass as a year line, so the load succeeds only if reading stops after
    // year 100.
    text += "this line is not read\r\n";
    ASSERT_TRUE(parse(text, p));
    EXPECT_EQ(p.Years[99].Year, 100);
    EXPECT_EQ(p.Years[99].DeathBenefit, 100);
}

TEST(AdtFormat, ReadsTheWriterOutput) {
    const PolicyIllustration life = fixtures::sample_life();
    PolicyIllustration p;
    ASSERT_TRUE(parse(fixtures::adt_file(life, 1), p));
    for (std::size_t k = 0; k < kIllustrationYears; ++k) {
        PolicyYearRow want = life.Years[k];
        want.Withdrawals = 0; // column mode 1 carries the dividends instead
        EXPECT_EQ(p.Years[k], want) << k;
        EXPECT_EQ(p.Dividends[k], life.Dividends[k]);
        EXPECT_EQ(p.Loans[k], life.Loans[k]);
    }
    EXPECT_EQ(p.Client.Name, life.Client.Name);
    EXPECT_EQ(p.ProductName, life.ProductName);
}

TEST(AdtFormat, BadFilesChangeNothing) {
    // A good year line follows most of the broken headers, so the header is the sole reason for
    // the failure.
    const std::string year = "\n1 0 0 1 1 1\n";
    const std::string cases[] = {
        "",
        R"("P" "5" "N" 40,0,0 1000 0 0 0)" + year,               // only three quoted strings
        R"("P" "5" "N" "" 40,0,0 1000 0 0)" + year,              // field g missing
        R"("P" "5" "N" "" 40,0,0 1000 0 0 0 1)" + year,          // h without i
        std::string(kHeader) + "\n1 0 0 1 1\n",                  // year line without benefit
        std::string(kHeader) + "\n1 0 0 1 1 1\n\n2 0 0 1 1 1\n", // an empty year line
        std::string(kHeader) + "\n1 0 0 1 1 " + std::string(300, '9') + "\n", // overlong
        std::string(kHeader) + "\n1 0 0 1 1 3000000000\n",      // beyond a 32-bit amount
        R"("P" "5" "N" "" 40000,0,0 1000 0 0 0)" + year,        // age beyond 16 bits
        R"("P" "5e12" "N" "" 40,0,0 1000 0 0 0)" + year,        // rate beyond 32 bits
        R"("P" "5" "N" "" 40,0,0 1000 0 0 0 1 1 70000)" + year, // plan kind beyond 16 bits
    };
    for (const std::string& text : cases) {
        PolicyIllustration p = marked();
        const LoadResult r = parse(text, p);
        EXPECT_EQ(r.status, LoadStatus::BadFormat) << text;
        ASSERT_TRUE(r.notice.has_value()) << text;
        EXPECT_EQ(r.notice->text, "Unknown format in text file.");
        // Some cases fail only after a good header or a good first year, so nothing may reach the
        // record before the whole file is accepted.
        EXPECT_EQ(p, marked()) << text;
        EXPECT_FALSE(ill_parse_adt(to_bytes(text), p, Messages::Silent).notice.has_value());
    }
}

TEST(AdtFormat, AFileThatCannotBeOpenedSaysSo) {
    PolicyIllustration p = marked();
    const LoadResult r = ill_read_adt("/nonexistent/A.ADT", p, Messages::Show);
    EXPECT_EQ(r.status, LoadStatus::CannotOpen);
    ASSERT_TRUE(r.notice.has_value());
    EXPECT_EQ(r.notice->text, "Cannot open Illustration File");
    EXPECT_EQ(r.notice->detail, std::strerror(ENOENT));
    EXPECT_EQ(p, marked());
}

TEST(AdtYearLine, ReportsAMissingDeathBenefit) {
    PolicyYearRow row;
    // The -1 values show whether an output was written. The incomplete line must leave the row
    // empty, and column mode 0 must leave the dividend at -1 even when the line is complete.
    std::int32_t dividend = -1;
    std::int32_t loan = -1;
    EXPECT_EQ(ill_adt_year_line(4, 0, "1 2 3 4 5", row, dividend, loan),
              AdtYearLine::MissingBenefit);
    EXPECT_EQ(row, PolicyYearRow{});
    // A double comma counts as one separator and text after the sixth value is ignored. The
    // premium 1.5 rounds to 2.
    EXPECT_EQ(ill_adt_year_line(4, 0, "1.5,,2 3 4 5 6 extra", row, dividend, loan),
              AdtYearLine::Complete);
    EXPECT_EQ((row), (PolicyYearRow{4, 2, 2, 4, 6, 5}));
    EXPECT_EQ(loan, 3);
    EXPECT_EQ(dividend, -1);
}

} // namespace
} // namespace qrv
