/*
 * Fills the unset fields of a plan case and derives its flags and year limits from the policy
 * ledger. plan_derive_from_life runs the chain: it builds the ledger at the personal bracket, then
 * scans it for distributions, taxable amounts and retirement income. The bracket must therefore be
 * set before, and the first scan must precede the last, which starts at the retirement age that
 * the first may fill in.
 */
#include "source/ace_plan/plan_defaults.h"

#include <algorithm>
#include <cstddef>

namespace qrv::ace {

using namespace qrv;

namespace {

bool pays_out(const PolicyLedgerRow& r) {
    return r.Withdrawals > 0 || r.Loans > 0 || r.Dividends > 0;
}

} // namespace

void plan_apply_defaults(PlanCase& c) {
    if (c.ScreenPages == 0) {
        c.ScreenPages = kDefaultScreenPages;
    }
    if (c.ExecutiveName.empty()) {
        c.ExecutiveName.set(c.life.Client.Name.view());
    }
    if (c.PersonalBracket == 0) {
        c.PersonalBracket = kDefaultPersonalBracket;
    }
    if (c.BusinessBracket == 0) {
        c.BusinessBracket = kDefaultBusinessBracket;
    }
    if (c.SavingsRate == 0) {
        c.SavingsRate = kDefaultSavingsRate;
    }
    // Set even when no field was changed; a stored case with this flag does not get the defaults
    // again at load.
    c.DefaultsApplied = 1;
}

std::int16_t plan_has_disability(const PlanCase& c) {
    return c.disability.block().MonthlyBenefit > 0 ? 1 : 0;
}

std::int16_t plan_has_ltc(const PlanCase& c) {
    return c.ltc.Block.MaximumBenefit > 0 ? 1 : 0;
}

// Searches downward, so the first hit is the largest row. A negative from_row is raised to 0
// before it can become an index; above 100 the loop does not run and the result is 0.
std::int16_t plan_last_valid_row(int from_row, const PolicyLedger& ledger) {
    for (int i = 100; i >= std::max(from_row, 0); --i) {
        if (ledger[static_cast<std::size_t>(i)].Valid != 0) {
            return static_cast<std::int16_t>(i);
        }
    }
    return 0;
}

// For age 60, retirement at 65 and a ledger valid to row 50, the search from row 5 finds 50 and
// age 100 cuts it to 40.
std::int16_t plan_default_years(const PlanCase& c, const PolicyLedger& ledger) {
    const int last = plan_last_valid_row(c.RetirementAge - c.life.Client.Age, ledger);
    return static_cast<std::int16_t>(std::max(0, std::min(100 - c.life.Client.Age, last)));
}

std::int16_t plan_years_shown(const PlanCase& c, const PolicyLedger& ledger) {
    return std::min(c.YearsToIllustrate, plan_default_years(c, ledger));
}

int plan_pre_retirement_years(const PlanCase& c, const PolicyLedger& ledger) {
    // Searches from row 0, since a ledger that ends before retirement still has years to show
    // here.
    const int last =
        std::min(100 - c.life.Client.Age, static_cast<int>(plan_last_valid_row(0, ledger)));
    return std::max(0, std::min(c.RetirementAge - c.life.Client.Age, last));
}

std::int16_t plan_scan_policy_ledger(PlanCase& c, const PolicyLedger& ledger) {
    std::int16_t found = 0;
    for (std::size_t i = 0; i < ledger.size(); ++i) {
        const PolicyLedgerRow& r = ledger[i];
        if (r.Valid == 0 || !pays_out(r)) {
            continue;
        }
        if (found == 0 && c.RetirementAge == 0) {
            // Row 21 of a client aged 45 gives 21 + 45 - 1 = 65.
            c.RetirementAge =
                static_cast<std::int16_t>(static_cast<int>(i) + c.life.Client.Age - 1);
        }
        found = 1;
        break;
    }
    // Comes after the loop because the default years depend on the retirement age set there.
    if (c.YearsToIllustrate == 0) {
        c.YearsToIllustrate = plan_default_years(c, ledger);
    }
    return found;
}

std::int16_t plan_has_taxable_distributions(const PolicyLedger& ledger) {
    return std::any_of(ledger.begin(), ledger.end(),
                       [](const PolicyLedgerRow& r) { return r.Taxable > 0; })
               ? 1
               : 0;
}

std::int16_t plan_update_benefit_flags(PlanCase& c, const PolicyLedger& ledger) {
    std::int16_t result = 0;
    // A retirement age below the client's age starts the scan at the first row, not before it.
    const int first = std::max(0, c.RetirementAge - c.life.Client.Age);
    if (c.YearsToIllustrate == 0) {
        c.YearsToIllustrate = plan_default_years(c, ledger);
    }
    for (int i = first; i <= 100; ++i) {
        const PolicyLedgerRow& r = ledger[static_cast<std::size_t>(i)];
        if (r.Valid != 0 && pays_out(r)) {
            result = 1;
            break;
        }
    }
    // Relies on the order of the constants: POLICIES_ALL lies above POLICIES_LIFE_LTC,
    // POLICIES_LIFE_DISABILITY below it. Disability has no such range and names both of its
    // values.
    if (plan_has_ltc(c) && c.Policies >= POLICIES_LIFE_LTC) {
        c.IncludeLtc = 1;
    }
    if (plan_has_disability(c) &&
        (c.Policies == POLICIES_LIFE_DISABILITY || c.Policies == POLICIES_ALL)) {
        c.IncludeDisability = 1;
    }
    return result;
}

void plan_derive_from_life(PlanCase& c, PolicyLedger& ledger) {
    // The bracket is a whole percentage, so 28 is passed as 0.28.
    ledger_build(c.life, &ledger, 0, c.PersonalBracket * 0.01);
    c.HasDistributions = plan_scan_policy_ledger(c, ledger);
    c.HasTaxableDistributions = plan_has_taxable_distributions(ledger);
    c.HasRetirementIncome = plan_update_benefit_flags(c, ledger);
}

bool plan_client_ages_match(const PlanCase& c) {
    const std::int16_t age = c.life.Client.Age;
    return c.ltc.Client.Age == age && c.disability.issue_age() == age;
}

} // namespace qrv::ace
