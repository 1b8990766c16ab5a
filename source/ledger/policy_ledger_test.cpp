/*
 * Checks the ledger against figures worked out by hand for ordinary and modified endowment
 * policies, then its stopping rules, its 32-bit wrapping and the trimming of texts. Most cases
 * describe their years as short rows, which illustration() spreads over the record's arrays and
 * build() runs through the builder. valid_rows() then tells how far the ledger got.
 */
#include "source/ledger/policy_ledger.h"

#include <gtest/gtest.h>
#include <limits>

#include "source/fixtures/sample_case.h"

namespace qrv {
namespace {

// The order matters, as the tests fill it by position. Accumulation comes before death here, the
// reverse of PolicyYearRow, so illustration() swaps the two.
struct Year {
    std::int32_t premium, withdrawals, dividends, loans, repayments, surrender, accumulation, death;
};

PolicyIllustration illustration(int age, bool mec, const std::vector<Year>& years) {
    PolicyIllustration p;
    p.Client.Age = static_cast<std::int16_t>(age);
    // is_mec() needs both low bits, so 1 also shows that a single bit does not make a contract a
    // modified endowment.
    p.Options = mec ? 3 : 1;
    for (std::size_t k = 0; k < years.size(); ++k) {
        const Year& y = years[k];
        p.Years[k] = {static_cast<std::int16_t>(k + 1),
                      y.premium,
                      y.withdrawals,
                      y.surrender,
                      y.death,
                      y.accumulation};
        p.Dividends[k] = y.dividends;
        p.Loans[k] = y.loans;
        p.Repayments[k] = y.repayments;
        // The second series repeat the first, so the larger-of-two choice in the ledger yields the
        // same loans and withdrawals.
        p.SecondLoans[k] = y.loans;
        p.SecondWithdrawals[k] = y.withdrawals;
    }
    return p;
}

// Takes the illustration by value because the builder trims its texts; the caller's record stays
// as it was.
PolicyLedger build(PolicyIllustration p, double rate) {
    PolicyLedger ledger;
    ledger[0].Premium = 99; // cleared by the builder
    ledger_build(p, &ledger, 0, rate);
    return ledger;
}

// Counts the unbroken run of valid rows from year 1. Row 0 is skipped, and the bound stops the
// count at 100.
std::size_t valid_rows(const PolicyLedger& l) {
    std::size_t n = 0;
    while (n + 1 < l.size() && l[n + 1].Valid == 1) {
        ++n;
    }
    return n;
}

// Year 3 traced at 30%: the basis of 7000 meets dividends of 9000, so 2000 is taxable and the tax
// is 600. On surrender the gain is 21000 + 2000 of loan - 7000 = 16000, its tax 4800, and 20000 -
// 4800 leaves 15200.
TEST(PolicyLedger, OrdinaryPolicyYearByYear) {
    const PolicyLedger l = build(illustration(40, false,
                                              {{10000, 0, 0, 0, 0, 8000, 9000, 100000},
                                               {0, 0, 3000, 0, 0, 15000, 16000, 100000},
                                               {0, 0, 9000, 2000, 0, 20000, 21000, 100000},
                                               {1000, 0, 0, 0, 500, 21000, 22000, 100000}}),
                                 0.30);
    EXPECT_EQ(l[0], PolicyLedgerRow{});
    ASSERT_EQ(valid_rows(l), 4u);
    const struct {
        std::int32_t outlay, basis, balance, taxable, tax, net_surrender;
    } want[] = {{10000, 10000, 0, 0, 0, 8000},
                {-3000, 7000, 0, 0, 0, 13200},       // dividends come out of the basis first
                {-11000, 0, 2000, 2000, 600, 15200}, // the excess over the basis is taxed
                {1500, 1000, 1500, 0, 0, 14250}};
    for (std::size_t i = 1; i <= 4; ++i) {
        const PolicyLedgerRow& r = l[i];
        const auto& w = want[i - 1];
        EXPECT_EQ(r.NetOutlay, w.outlay) << i;
        EXPECT_EQ(r.CostBasis, w.basis) << i;
        EXPECT_EQ(r.LoanBalance, w.balance) << i;
        EXPECT_EQ(r.Taxable, w.taxable) << i;
        EXPECT_EQ(r.Tax, w.tax) << i;
        EXPECT_EQ(r.NetSurrender, w.net_surrender) << i;
    }
    EXPECT_EQ(l[3].TaxLoans, 2000);
    EXPECT_EQ(l[4].Repayments, 500);
    EXPECT_EQ(l[2].Dividends, 3000);
    EXPECT_EQ(l[5], PolicyLedgerRow{});
}

// The rate is 0.25 + 0.10 at these ages. In year 2 the gain is 58000 - 50000 = 8000, so the whole
// withdrawal of 5000 is taxable at 1750, and a surrender nets 44000 - 2800 = 41200.
TEST(PolicyLedger, ModifiedEndowmentTaxesGainFirst) {
    const PolicyLedger l = build(illustration(45, true,
                                              {{50000, 0, 0, 0, 0, 45000, 52000, 200000},
                                               {0, 5000, 0, 0, 0, 44000, 58000, 195000},
                                               {0, 0, 0, 6000, 0, 40000, 59000, 190000}}),
                                 0.25);
    ASSERT_EQ(valid_rows(l), 3u);
    const struct {
        std::int32_t basis, balance, taxable, tax, net_surrender;
    } want[] = {{50000, 0, 0, 0, 44300}, // 45000 - round(0.35 x 2000)
                {50000, 0, 5000, 1750, 41200},
                {56000, 6000, 6000, 2100, 34750}}; // a taxed loan adds to the basis
    for (std::size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(l[i].CostBasis, want[i - 1].basis) << i;
        EXPECT_EQ(l[i].LoanBalance, want[i - 1].balance) << i;
        EXPECT_EQ(l[i].Taxable, want[i - 1].taxable) << i;
        EXPECT_EQ(l[i].Tax, want[i - 1].tax) << i;
        EXPECT_EQ(l[i].NetSurrender, want[i - 1].net_surrender) << i;
    }
}

TEST(PolicyLedger, TheAdditionalTenPercentEndsAfterAttainedAgeSixty) {
    // The gain stays far above 1000 in each year, so each withdrawal of 1000 is taxed in full and
    // the tax shows the rate directly: 350 or 250.
    std::vector<Year> years(20, {1000, 1000, 0, 0, 0, 90000, 100000, 200000});
    const PolicyLedger l = build(illustration(45, true, years), 0.25);
    ASSERT_EQ(valid_rows(l), 20u);
    EXPECT_EQ(l[10].Tax, 350); // 45 + 10 = 55
    EXPECT_EQ(l[15].Tax, 350); // 45 + 15 = 60 still carries it
    EXPECT_EQ(l[16].Tax, 250); // 61
    // The same years in an ordinary policy: withdrawals within the basis are not taxed.
    const PolicyLedger plain = build(illustration(45, false, years), 0.25);
    EXPECT_EQ(plain[10].Tax, 0);
}

TEST(PolicyLedger, WhereTheLedgerEnds) {
    // 101 - 70 allows 31 years. Age 0 would allow 101, but the record holds only 100.
    std::vector<Year> full(100, {100, 0, 0, 0, 0, 50, 60, 1000});
    EXPECT_EQ(valid_rows(build(illustration(70, false, full), 0.3)), 31u);
    EXPECT_EQ(valid_rows(build(illustration(0, false, full), 0.3)), 100u);
    EXPECT_EQ(valid_rows(build(illustration(101, false, full), 0.3)), 0u);

    PolicyIllustration gap = illustration(30, false,
                                          {{100, 0, 0, 0, 0, 50, 60, 1000},
                                           {100, 0, 0, 0, 0, 50, 60, 1000},
                                           {100, 0, 0, 0, 0, 50, 60, 1000}});
    // The third slot now claims year 4, so the sequence breaks after two rows.
    gap.Years[2].Year = 4;
    EXPECT_EQ(valid_rows(build(gap, 0.3)), 2u);

    PolicyIllustration none = illustration(30, false, full);
    none.Years[0].Year = 0;
    const PolicyLedger empty = build(none, 0.3);
    for (const PolicyLedgerRow& r : empty) {
        EXPECT_EQ(r, PolicyLedgerRow{});
    }
}

// The builder writes the row's figures before it tests for an empty year, and the premium is not
// part of that test. The balance of 500 comes from the first year's loan, CostBasis is still 0
// because the pass stops before setting it, and the third year is not reached.
TEST(PolicyLedger, APremiumOnlyYearEndsTheLedgerAndKeepsItsFirstFigures) {
    const PolicyLedger l = build(illustration(30, false,
                                              {{100, 0, 0, 500, 0, 50, 60, 1000},
                                               {700, 0, 0, 0, 0, 0, 0, 0},
                                               {100, 0, 0, 0, 0, 50, 60, 1000}}),
                                 0.3);
    ASSERT_EQ(valid_rows(l), 1u);
    EXPECT_EQ(l[2].Valid, 0);
    EXPECT_EQ(l[2].Premium, 700);
    EXPECT_EQ(l[2].NetOutlay, 700);
    EXPECT_EQ(l[2].LoanBalance, 500);
    EXPECT_EQ(l[2].CostBasis, 0);
    EXPECT_EQ(l[3], PolicyLedgerRow{});
}

// In year 2 a premium and a loan of the same size cancel out, which gives the net outlay of 0.
TEST(PolicyLedger, SumsWrapAsThirtyTwoBitSums) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const PolicyLedger l = build(illustration(30, false,
                                              {{kMax, 0, 0, 0, 0, kMax, kMax, kMax},
                                               {kMax, 0, 0, kMax, 0, kMax, kMax, kMax}}),
                                 0.5);
    EXPECT_EQ(l[1].CostBasis, kMax);
    EXPECT_EQ(l[2].CostBasis, 0); // kMax + kMax wraps to -2, and the basis never goes below 0
    EXPECT_EQ(l[2].NetOutlay, 0);
    EXPECT_EQ(l[2].Valid, 1);
}

TEST(PolicyLedger, TextsAreTidiedEvenWithoutALedger) {
    PolicyIllustration p = fixtures::sample_life();
    p.ProductName.set("  Whole Life \t");
    p.PremiumModeText.set(" Annual");
    p.Client.Name.set("John  ");
    p.Client.Sex.set(" Male ");
    p.Client.RiskClass.set("\tPref");
    // Copied while the texts are still padded, so the final comparison also proves that no other
    // field changes. The blank inside the product name must stay.
    PolicyIllustration want = p;
    want.ProductName.set("Whole Life");
    want.PremiumModeText.set("Annual");
    want.Client.Name.set("John");
    want.Client.Sex.set("Male");
    want.Client.RiskClass.set("Pref");
    ledger_build(p, nullptr, 0, 0.3);
    EXPECT_EQ(p, want);
}

} // namespace
} // namespace qrv
