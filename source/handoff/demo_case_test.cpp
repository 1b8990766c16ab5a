// The generated demo case loads as a whole: the life illustration in each format, and beside it
// the disability and long-term-care illustrations of the same insured.
#include <cstdlib>
#include <gtest/gtest.h>

#include "source/fixtures/mapped_drive.h"
#include "source/handoff/newest_loaders.h"
#include "source/illustration/load_by_extension.h"
#include "source/ledger/policy_ledger.h"

namespace qrv {
namespace {

std::string demo_dir() {
    const char* suite = std::getenv("QRV_SUITE_DIR");
    return std::string(suite != nullptr ? suite : "build/suite") + "/DEMO/";
}

TEST(DemoCase, EveryLifeFormatLoadsTheSameIllustration) {
    PolicyIllustration first;
    ASSERT_TRUE(ill_load_by_extension(demo_dir() + "DEMO.ADT", first, Messages::Show));
    EXPECT_EQ(first.Client.Name.view(), "Robert A. Demo");
    EXPECT_EQ(first.Years[39].Year, 40);
    EXPECT_GT(first.Loans[21], 0);
    for (const char* name : {"DEMO.ILX", "DEMO.ASD", "DEMO.AST"}) {
        PolicyIllustration p;
        ASSERT_TRUE(ill_load_by_extension(demo_dir() + name, p, Messages::Show)) << name;
        EXPECT_EQ(p.Years, first.Years) << name;
        EXPECT_EQ(p.Loans, first.Loans) << name;
        EXPECT_EQ(p.Dividends, first.Dividends) << name;
        EXPECT_EQ(p.Client.Age, 45) << name;
        EXPECT_EQ(p.FaceAmount, 500000) << name;
        PolicyLedger ledger;
        ledger_build(p, &ledger, 0, 0.28);
        EXPECT_EQ(ledger[40].Valid, 1) << name;
        EXPECT_EQ(ledger[41].Valid, 0) << name;
    }
}

TEST(DemoCase, TheCompanionsAreFoundBesideTheLifeIllustration) {
    const fixtures::MappedDrive drive('H', demo_dir());
    CaseIllustrations c;
    c.life.Directory.set(drive.dir());
    ASSERT_TRUE(ill_load_by_extension(demo_dir() + "DEMO.ILX", c.life, Messages::Show));
    c.life.FileName.set("DEMO.ILX");
    ill_load_companions(c);
    EXPECT_EQ(c.disability.file_name(), "DEMODI.ASD");
    EXPECT_EQ(c.disability.insured_name(), "Robert A. Demo");
    EXPECT_EQ(c.disability.block().MonthlyBenefit, 6500);
    EXPECT_TRUE(c.ltc_file_name.view() == "DEMOLTC.ASD" || c.ltc_file_name.view() == "DEMOLTC.AST");
    EXPECT_EQ(c.ltc.Block.DailyBenefit, 200);
    EXPECT_EQ(c.ltc.Block.PremiumCents, 18745);
}

} // namespace
} // namespace qrv
