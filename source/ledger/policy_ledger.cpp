/*
 * Derives the yearly tax ledger from an illustration in one forward pass. The cost basis and loan
 * balance carry over from row to row, so the years must be handled in order and a row cannot be
 * recomputed alone. The pass ends at the first year that is out of sequence or has no figures
 * besides its premium; the rows behind it stay cleared. The illustration's texts are trimmed
 * afterwards, with or without a ledger.
 */
#include "source/ledger/policy_ledger.h"

#include <algorithm>

#include "source/illustration/byte_io.h"
#include "source/illustration/text_utils.h"

namespace qrv {

namespace {

template <std::size_t N>
void tidy(FixedText<N>& t) {
    const std::string_view trimmed = trim_space(t.view());
    if (trimmed.size() != t.view().size()) {
        t.set(std::string(trimmed));
    }
}

// The sum of 32-bit amounts, wrapping as a 32-bit sum does.
template <typename... T>
std::int32_t sum32(T... v) {
    // The terms are added in 64 bits and wrapped once at the end, so callers widen a value before
    // negating it; negating the smallest 32-bit value would overflow.
    return wrap32((static_cast<std::int64_t>(v) + ...));
}

void fill(const PolicyIllustration& ill, PolicyLedger& ledger, double rate) {
    const int age = ill.Client.Age;
    std::int32_t basis = 0;
    std::int32_t balance = 0;
    const bool mec = ill.is_mec();
    // The last year is the one in which age + i reaches 101: age 70 gives 31 rows, age 101 none.
    for (int i = 1; i <= 100 && i <= 101 - age; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        const PolicyYearRow& y = ill.Years[k];
        if (y.Year == 0 || y.Year != i) {
            break;
        }
        PolicyLedgerRow& row = ledger[static_cast<std::size_t>(i)];
        row.Premium = y.Premium;
        row.Loans = ill.Loans[k];
        row.Dividends = ill.Dividends[k];
        row.Repayments = ill.Repayments[k];
        row.Values4 = ill.Values4[k];
        row.Values5 = ill.Values5[k];
        row.TaxLoans = std::max(ill.SecondLoans[k], row.Loans);
        row.TaxWithdrawals = std::max(ill.SecondWithdrawals[k], y.Withdrawals);
        row.NetOutlay = sum32(row.Repayments, -static_cast<std::int64_t>(row.Loans),
                              -static_cast<std::int64_t>(row.Dividends),
                              -static_cast<std::int64_t>(y.Withdrawals), row.Premium);
        row.Withdrawals = y.Withdrawals;
        row.SurrenderValue = y.SurrenderValue;
        row.DeathBenefit = y.DeathBenefit;
        row.AccumulationValue = y.AccumulationValue;
        // Premium and loans count before the year's distributions are taxed. A year that ends the
        // ledger just below therefore keeps its balance, but gets no CostBasis and stays invalid.
        basis = add32(basis, row.Premium);
        balance = sum32(balance, row.TaxLoans, -static_cast<std::int64_t>(row.Repayments));
        row.LoanBalance = balance;
        if (sum32(row.Withdrawals, row.Loans, row.SurrenderValue, row.AccumulationValue,
                  row.DeathBenefit, row.Dividends, row.Repayments, row.Values4, row.Values5,
                  row.TaxLoans, row.TaxWithdrawals) == 0) {
            break;
        }
        row.Valid = 1;
        const std::int32_t gain_base =
            sum32(row.AccumulationValue, balance, -static_cast<std::int64_t>(basis));
        if (mec) {
            const std::int32_t gain = std::max(0, gain_base);
            const double c = age + i <= 60 ? 0.10 : 0.0;
            const double factor = rate + c;
            const std::int32_t distributions =
                sum32(row.Dividends, row.TaxLoans, row.TaxWithdrawals);
            row.Taxable = std::min(distributions, gain);
            row.Tax = num_round_long(factor * row.Taxable);
            row.NetSurrender = sub32(row.SurrenderValue, num_round_long(factor * gain));
            const std::int32_t beyond_cash =
                sum32(row.Taxable, -static_cast<std::int64_t>(row.Dividends),
                      -static_cast<std::int64_t>(row.TaxWithdrawals));
            // The taxed part of a loan raises the basis. With a basis of 50000, a loan of 6000
            // taxed in full and no other distribution, this step adds 6000 and the next adds 0,
            // giving 56000.
            basis = add32(basis, std::min(row.TaxLoans, std::max(0, beyond_cash)));
            basis = add32(basis, sum32(row.Taxable, -static_cast<std::int64_t>(row.Dividends),
                                       -static_cast<std::int64_t>(row.TaxLoans),
                                       -static_cast<std::int64_t>(row.TaxWithdrawals)));
        } else {
            // Distributions use up the basis first: 9000 of dividends against a basis of 7000
            // leaves 2000 taxable and a basis of 0.
            row.Taxable = std::max(
                0, sum32(row.Dividends, row.TaxWithdrawals, -static_cast<std::int64_t>(basis)));
            row.Tax = num_round_long(row.Taxable * rate);
            row.NetSurrender =
                sub32(row.SurrenderValue, num_round_long(std::max(0, gain_base) * rate));
            basis = std::max(0, sum32(basis, -static_cast<std::int64_t>(row.Dividends),
                                      -static_cast<std::int64_t>(row.TaxWithdrawals)));
        }
        row.CostBasis = basis;
    }
}

} // namespace

void ledger_build(PolicyIllustration& ill, PolicyLedger* ledger, std::int16_t mode, double rate) {
    (void)mode;
    if (ledger != nullptr) {
        ledger->fill(PolicyLedgerRow{});
        fill(ill, *ledger, rate);
    }
    tidy(ill.ProductName);
    tidy(ill.PremiumModeText);
    tidy(ill.Client.Name);
    tidy(ill.Client.Sex);
    tidy(ill.Client.RiskClass);
}

} // namespace qrv
