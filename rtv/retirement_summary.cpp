/*
 * Turns a case and its yearly ledger into the text lines of the summary slide. The sums walk
 * ledger rows, where row 1 is the first policy year, and stop at the first row that does not
 * count. ret_format_retirement_lines stores the incomes and their lines, and ret_format_summary
 * copies those lines into the larger block. After a new rate the ledger must be rebuilt first,
 * since the incomes are read from it.
 */
#include "rtv/retirement_summary.h"

#include "lib/text/txt_format.h"
#include "lib/text/txt_util.h"

#include <algorithm>
#include <vector>

namespace qrv::rtv {

namespace {

constexpr int kFirstRow = 1;
constexpr int kLastRow = 100;

// The range is tested before the row is touched, so a row number worked out from the ages in the
// case cannot index outside 1 to 100.
bool row_counts(const qrv::PolicyLedger& ledger, int i) {
    return i >= kFirstRow && i <= kLastRow && ledger[static_cast<std::size_t>(i)].Valid == 1;
}

// 32-bit sums wrap as the stored amounts do.
std::int32_t wrap(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

constexpr const char* kMoney = "%-40s%$,20ld";
constexpr const char* kCount = "%-40s%20d";

std::string money(const char* label, std::int32_t v) {
    return qrv::txt_format(kMoney, label, v);
}
std::string count(const char* label, int v) {
    return qrv::txt_format(kCount, label, v);
}

void incomes(const RetirementCase& c, const qrv::PolicyLedger& ledger, SummaryText& s) {
    const int issue_age = c.Illustration.Client.Age;
    // Issue age 45, retirement age 65 and 20 income years: y is 21 and the total covers rows 21 to
    // 40. Zero income years make the range empty, so the total is 0 while the annual figure still
    // comes from row 21.
    const int y = c.RetirementAge - issue_age + 1;
    s.annual_income = ret_income_year(ledger, y);
    s.total_income = ret_income_range(ledger, y, y + c.IncomeYears - 1);
}

} // namespace

std::int32_t ret_sum_premiums(const qrv::PolicyLedger& ledger, int retirement_age, int issue_age) {
    std::int64_t sum = 0;
    // The retirement year's own premium is counted: ages 45 and 65 sum rows 1 to 21.
    const int last = retirement_age - issue_age + 1;
    for (int i = kFirstRow; i <= last && row_counts(ledger, i); ++i) {
        sum += ledger[static_cast<std::size_t>(i)].Premium;
    }
    return wrap(sum);
}

std::int32_t ret_income_year(const qrv::PolicyLedger& ledger, int i) {
    if (!row_counts(ledger, i)) {
        return 0;
    }
    const qrv::PolicyLedgerRow& r = ledger[static_cast<std::size_t>(i)];
    // Widening the first term makes the whole expression 64-bit, so only the final wrap can cut it
    // down.
    return wrap(static_cast<std::int64_t>(r.Withdrawals) + r.Loans + r.Dividends - r.Tax -
                r.Premium);
}

std::int32_t ret_income_range(const qrv::PolicyLedger& ledger, int a, int b) {
    std::int64_t sum = 0;
    for (int i = a; i <= b && row_counts(ledger, i); ++i) {
        sum += ret_income_year(ledger, i);
    }
    return wrap(sum);
}

std::int32_t ret_taxable_equivalent(std::int32_t x, int rate) {
    // At 100 the divisor below would be 0. At 28 an income of 7200 gives 7200 / 0.72 = 10000.
    if (rate >= 100) {
        return 0;
    }
    return qrv::num_round_long(x / (1.0 - rate / 100.0));
}

int ret_point_by_rank(const std::array<YearOrAge, kDeathBenefitPoints>& points, int issue_age,
                      int r) {
    std::array<int, kDeathBenefitPoints> years{};
    std::vector<int> distinct;
    for (std::size_t i = 0; i < points.size(); ++i) {
        years[i] = dur_to_year(points[i], issue_age);
        if (years[i] >= 1 &&
            std::find(distinct.begin(), distinct.end(), years[i]) == distinct.end()) {
            distinct.push_back(years[i]);
        }
    }
    std::sort(distinct.begin(), distinct.end());
    // With the years 10, 21, 10, 0 and 5, distinct is 5, 10, 21: rank 1 wants year 10 and finds
    // index 0, the first of the pair; rank 3 falls back to year 0 and finds index 3.
    const int wanted =
        r >= 0 && r < static_cast<int>(distinct.size()) ? distinct[static_cast<std::size_t>(r)] : 0;
    for (std::size_t i = 0; i < years.size(); ++i) {
        if (years[i] == wanted) {
            return static_cast<int>(i);
        }
    }
    return kNoPoint;
}

void ret_format_retirement_lines(const RetirementCase& c, const qrv::PolicyLedger& ledger,
                                 SummaryText& s) {
    incomes(c, ledger, s);
    const int rate = c.TaxRate;
    s.retirement[0] = money("   Annual After-Tax Retirement Income**", s.annual_income);
    s.retirement[1] =
        money("       Taxable Equivalent", ret_taxable_equivalent(s.annual_income, rate));
    s.retirement[2].clear();
    s.retirement[3] = count("   Years of Retirement Income", c.IncomeYears);
    s.retirement[4] = money("   Total After-Tax Retirement Income", s.total_income);
    s.retirement[5] =
        money("       Taxable Equivalent", ret_taxable_equivalent(s.total_income, rate));
}

void ret_format_summary(const RetirementCase& c, const qrv::PolicyLedger& ledger, SummaryText& s) {
    const qrv::PolicyIllustration& ill = c.Illustration;
    const int issue_age = ill.Client.Age;
    const int retirement_age = c.RetirementAge;
    // Must come first: the figures below copy s.retirement.
    ret_format_retirement_lines(c, ledger, s);

    s.title = qrv::txt_format("%s, Age %2d", ill.Client.Name.view(), issue_age);
    s.prompt = "Enter the Post-Retirement Tax Rate*";

    auto& f = s.figures;
    f[0] = "CONTRIBUTIONS";
    f[1] = money("   Initial Annual Premium Payment", ledger[1].Premium);
    f[2] = count("   Years to Retirement", retirement_age - issue_age);
    f[3] = money("   Sum of Premiums at Retirement",
                 ret_sum_premiums(ledger, retirement_age, issue_age));
    f[4].clear();
    f[5] = "RETIREMENT";
    f[6] = count("   Retirement Age", retirement_age);
    f[7] = s.retirement[0];
    f[8] = s.retirement[1];
    f[9].clear();
    f[10] = s.retirement[3];
    f[11] = s.retirement[4];
    f[12] = s.retirement[5];

    auto& p = s.protection;
    p[0] = "PROTECTION";
    p[1] = "   Tax Free Death Benefit payable to";
    p[2] = "   Survivors if death occurs:";
    std::size_t k = 3;
    // Going by rank lists the years in ascending order, with duplicates shown once. Ranks past the
    // last distinct year return a year-0 point or kNoPoint, and both are skipped.
    for (int r = 0; r < kDeathBenefitPoints; ++r) {
        const int at = ret_point_by_rank(c.DeathBenefitPoints, issue_age, r);
        if (at == kNoPoint) {
            continue;
        }
        const YearOrAge point = c.DeathBenefitPoints[static_cast<std::size_t>(at)];
        const int year = dur_to_year(point, issue_age);
        if (year < 1 || year > 100) {
            continue;
        }
        // Years counts from 0 while policy years count from 1: year 21 is Years[20].
        const std::int32_t benefit = ill.Years[static_cast<std::size_t>(year - 1)].DeathBenefit;
        if (benefit <= 0) {
            continue;
        }
        p[k++] = qrv::txt_format("           Year %2d      Age %2d%$,16ld", year,
                                 dur_to_age(point, issue_age), benefit);
    }
    // Five ranks fill at most p[3] to p[7]; blanking the rest leaves no line of an earlier call
    // behind.
    for (; k <= 7; ++k) {
        p[k] = " ";
    }
    p[8].clear();
}

} // namespace qrv::rtv
