// The generated demo case: four different life illustrations of one insured, one in each life
// format, that an agent tells apart in every list; distributions from a retirement age well after
// the issue age; and beside them the disability and long-term-care illustrations of the insured.
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>

#include "source/fixtures/mapped_drive.h"
#include "source/handoff/newest_loaders.h"
#include "source/illustration/load_by_extension.h"
#include "source/ledger/policy_ledger.h"
#include "tests/support/suite_run.h"

namespace qrv {
namespace {

std::string demo_dir() {
    return test_support::suite_file("DEMO").string() + "/";
}

TEST(DemoCase, FourDistinctIllustrationsOfOneInsured) {
    std::set<std::pair<std::string, std::int32_t>> lines; // product and face of each file
    for (const char* name : {"DEMO.ILX", "DEMO.ASD", "DEMO.AST", "DEMO.ADT"}) {
        PolicyIllustration p;
        ASSERT_TRUE(ill_load_by_extension(demo_dir() + name, p, Messages::Show)) << name;
        EXPECT_EQ(p.Client.Name.view(), "Robert A. Demo") << name;
        EXPECT_EQ(p.Client.Age, 45) << name;
        lines.emplace(std::string(p.ProductName.view()), p.FaceAmount);
        PolicyLedger ledger;
        ledger_build(p, &ledger, 0, 0.28);
        // Premiums for twenty years, then distributions from policy year 21 (age 65) on; the
        // illustration runs to age 100.
        int first_distribution = 0;
        int last_valid = 0;
        for (int i = 1; i <= 100; ++i) {
            const PolicyLedgerRow& r = ledger[static_cast<std::size_t>(i)];
            if (r.Valid == 0) {
                continue;
            }
            last_valid = i;
            const bool pays = r.Withdrawals > 0 || r.Loans > 0 || r.Dividends > 0;
            if (pays && first_distribution == 0) {
                first_distribution = i;
            }
            EXPECT_GT(r.SurrenderValue, 0) << name << " year " << i;
        }
        EXPECT_EQ(first_distribution, 21) << name;
        EXPECT_EQ(last_valid, 55) << name;
        EXPECT_GT(ledger[20].Premium, 0) << name;
        EXPECT_EQ(ledger[21].Premium, 0) << name;
    }
    EXPECT_EQ(lines.size(), 4u) << "every list line differs";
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
