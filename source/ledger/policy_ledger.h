// The policy ledger: one row per policy year of a loaded illustration with the owner's outlay,
// the loan balance, the cost basis and the tax on distributions and on a full surrender.
#pragma once

#include <array>
#include <cstdint>

#include "source/illustration/policy_illustration.h"

namespace qrv {

struct PolicyLedgerRow {
    std::uint8_t Valid = 0;
    std::int32_t Premium = 0;
    std::int32_t Withdrawals = 0;
    std::int32_t Loans = 0;
    std::int32_t NetOutlay = 0;
    std::int32_t SurrenderValue = 0;
    std::int32_t AccumulationValue = 0;
    std::int32_t DeathBenefit = 0;
    std::int32_t Dividends = 0;
    std::int32_t CostBasis = 0;
    std::int32_t Repayments = 0;
    std::int32_t Values4 = 0;
    std::int32_t Values5 = 0;
    std::int32_t LoanBalance = 0;
    std::int32_t Taxable = 0;
    std::int32_t Tax = 0;
    std::int32_t NetSurrender = 0;
    std::int32_t TaxLoans = 0;
    std::int32_t TaxWithdrawals = 0;
    bool operator==(const PolicyLedgerRow&) const = default;
};

// Row i holds policy year i; row 0 is never filled.
using PolicyLedger = std::array<PolicyLedgerRow, 101>;

// Fills the ledger from the illustration at tax rate `rate` (a fraction). Mode 0 is the only
// mode. With a null ledger only the illustration's texts are tidied (as they always are: leading
// and trailing white space goes from ProductName, PremiumModeText and the client's Name, Sex and
// RiskClass).
void ledger_build(PolicyIllustration& ill, PolicyLedger* ledger, std::int16_t mode, double rate);

} // namespace qrv
