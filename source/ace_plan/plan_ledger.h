// The plan ledger: the ACE Plan year by year over 100 policy years, built from the policy ledger
// and the case with the deposit-year arithmetic of the plan calculations. Element j of every
// column belongs to policy year j + 1.
#pragma once

#include <array>
#include <cstdint>

#include "source/ace_plan/plan_calc.h"

namespace qrv::ace {

enum PlanLedgerColumn : int {
    PLC_BONUS = 0,
    PLC_DISABILITY_PREMIUM = 1,
    PLC_CUM_BUSINESS_NET_COST = 2,
    PLC_EXECUTIVE_PREMIUMS = 3,
    PLC_EXECUTIVE_TAX = 4,
    PLC_EXECUTIVE_NET_COST = 5,
    PLC_SURRENDER_VALUE = 6,
    PLC_DEATH_BENEFIT = 7,
    PLC_CUM_EXECUTIVE_NET_COST = 8,
    PLC_RETIREMENT_BENEFIT = 9,
    PLC_AFTER_TAX_BENEFIT = 10,
    PLC_CUM_AFTER_TAX_BENEFIT = 11,
};

inline constexpr int kPlanLedgerColumns = 12;
inline constexpr int kPlanLedgerYears = 100;

struct PlanLedger {
    std::array<std::array<std::int32_t, kPlanLedgerYears>, kPlanLedgerColumns> col{};

    std::int32_t at(int column, int element) const {
        return col[static_cast<std::size_t>(column)][static_cast<std::size_t>(element)];
    }
};

extern PlanLedger g_plan_ledger;

// Fills the ledger; PlanResults holds the deposit-year figures of policy year 100 afterwards.
void plan_build_ledger(PlanInputs in = {}, PlanLedger& out = g_plan_ledger);

} // namespace qrv::ace
