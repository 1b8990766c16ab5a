// The two ledger pages: the plan ledger year by year before retirement and in retirement, in
// groups of five rows, each new page repeating the heading, the case summary and the columns.
#pragma once

#include <string>

#include "source/ace_plan/column_table.h"

namespace qrv::ace {

inline constexpr int kPreRetirementColumns = 10;
inline constexpr int kRetirementColumns = 8;
ColumnDesc* led_pre_retirement_table();
ColumnDesc* led_retirement_table();

// The title of the pre-retirement pages (ledger and graph) after `lines_before` empty lines:
// "Assured Career Earnings", "Pre-Retirement Benefits" and the case summary.
void led_pre_retirement_title(int lines_before);
// The title of the retirement pages: "Retirement Benefits", the case header and the benefits.
void led_retirement_title(int lines_before);

void page_pre_retirement_ledger();
void led_pre_retirement_header();
void led_pre_retirement_rows();
void page_retirement_ledger();
void led_retirement_header();
void led_retirement_rows();

} // namespace qrv::ace
