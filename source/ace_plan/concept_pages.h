// The concept pages of the printed presentation: the owner's dilemma, the three tax-benefit
// pages, retirement choices, the comparisons with personal savings, the benefit summary, the
// case summary blocks, the notes and the action plan. Each page runs the calculation it needs
// just before it prints.
#pragma once

#include <cstdint>
#include <string>

#include "source/ace_plan/report_frame.h"

namespace qrv::ace {

void page_business_owner();
void page_tax_deposits();
void page_tax_accumulations();
void page_tax_benefits();
void page_retirement_choices();
void page_benefit_scenarios();
void page_scenario_heading();
void page_forced_retirement();
void page_survivor();
void page_retirement();
void page_ltc();
void page_compare_amounts(std::int32_t savings, std::int32_t plan);
void page_benefit_summary();
void page_summary_lists();
void page_summary_picture(int index);
// The picture of the summary for an index 0..15.
const char* page_summary_picture_name(int index);
void page_case_header(int at_retirement);
void page_benefit_columns();
void page_benefit_block();
void page_case_summary();
std::string page_premium_mode_text();
void page_notes();
void page_distribution_notes();
void page_notes_with_footnotes(void (*notes)(), PageHeader h1, PageHeader h2);
void page_action_plan();
void rpt_checklist_header();
void rpt_checklist(const char* task, const char* who);

} // namespace qrv::ace
