/*
 * Fills the unset fields of a plan case and derives its flags from the policy ledger and the two
 * other policies. Zero, or an empty name, means unset, so values already present are kept. The
 * order of the two ledger scans matters: plan_scan_policy_ledger can supply the retirement age
 * from which plan_update_benefit_flags starts, but it also leaves YearsToIllustrate nonzero, after
 * which the other scan no longer derives it.
 */
#include "source/ace_out/plan_defaults.h"

#include <algorithm>
#include <cstddef>

namespace ace {

using namespace qrv;

namespace {

bool pays_out(const PolicyLedgerRow& r) {
    return r.Withdrawals > 0 || r.Loans > 0 || r.Dividends > 0;
}

} // namespace

// An entered zero cannot be told from an unset field: a bracket of 0 becomes the default on each
// call.
void plan_apply_defaults(PlanCase& c) {
    if (c.ScreenPages == 0) {
        c.ScreenPages = kDefaultScreenPages;
    }
    // The life illustration has to be in the case by now; if its client name is empty too, the
    // name stays empty.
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
    c.DefaultsApplied = 1;
}

std::int16_t plan_has_disability(const PlanCase& c) {
    return c.disability.block().MonthlyBenefit > 0 ? 1 : 0;
}

std::int16_t plan_has_ltc(const PlanCase& c) {
    return c.ltc.Block.MaximumBenefit > 0 ? 1 : 0;
}

std::int16_t plan_scan_policy_ledger(PlanCase& c, const PolicyLedger& ledger) {
    std::int16_t found = 0;
    for (std::size_t i = 0; i < ledger.size(); ++i) {
        const PolicyLedgerRow& r = ledger[i];
        if (r.Valid == 0 || !pays_out(r)) {
            continue;
        }
        // For a client aged 45 whose first paying row is 21, the retirement age becomes 21 + 45 -
        // 1 = 65.
        if (found == 0 && c.RetirementAge == 0) {
            c.RetirementAge =
                static_cast<std::int16_t>(static_cast<int>(i) + c.life.Client.Age - 1);
        }
        found = 1;
        break;
    }
    // This runs even when no row pays out.
    if (c.YearsToIllustrate == 0) {
        c.YearsToIllustrate = 100;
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
    bool seen_valid = false;
    // The last index is 100 inclusive, so the ledger needs at least 101 rows; a start beyond that
    // leaves the result 0.
    for (int i = first; i <= 100; ++i) {
        const PolicyLedgerRow& r = ledger[static_cast<std::size_t>(i)];
        if (r.Valid == 0) {
            continue;
        }
        // Done before the payout test, whose break would otherwise skip it. With age 45,
        // retirement at 65 and row 20 valid, the years become 19.
        if (!seen_valid) {
            seen_valid = true;
            if (c.YearsToIllustrate == 0) {
                c.YearsToIllustrate = static_cast<std::int16_t>(i - 1);
            }
        }
        if (pays_out(r)) {
            result = 1;
            break;
        }
    }
    // This comparison depends on the order of the POLICIES constants: every value from
    // POLICIES_LIFE_LTC up includes LTC.
    if (plan_has_ltc(c) && c.Policies >= POLICIES_LIFE_LTC) {
        c.IncludeLtc = 1;
    }
    if (plan_has_disability(c) &&
        (c.Policies == POLICIES_LIFE_DISABILITY || c.Policies == POLICIES_ALL)) {
        c.IncludeDisability = 1;
    }
    return result;
}

bool plan_client_ages_match(const PlanCase& c) {
    const std::int16_t age = c.life.Client.Age;
    return c.ltc.Client.Age == age && c.disability.issue_age() == age;
}

} // namespace ace
