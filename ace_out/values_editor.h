// The policy values editor: the agent picks an illustration file (or a new one), edits the
// insured and policy data on one form and the yearly values on a scrolling grid, saves the work
// copy as an .ILX file and may load it into the presentation.
#pragma once

#include <cstdint>
#include <string>

#include "lib/form/form_engine.h"
#include "lib/path/file_picker.h"
#include "source/illustration/policy_illustration.h"

namespace qrv {

// Results of the editor.
inline constexpr int kValuesNoLoad = 0;
inline constexpr int kValuesLoadCurrent = 1;
inline constexpr int kValuesLoadNew = 2;

// The whole dialog over the directory (the data directory when empty); the edited illustration
// is then in the scratch illustration (g_ill_scratch).
int ill_edit_policy_values(const std::string& directory);
// The order of the list the editor's files are chosen from: oldest first by file date, then time.
int ill_edit_list_compare(const PickNode* a, const PickNode* b);
// The editor on a work copy; on 1 or 2 the illustration is replaced by the work copy.
int ill_values_edit(PolicyIllustration& ill);

// The work copy as the .ILX file of it loads (Directory and FileName kept), as the editor hands
// it to the presentation.
PolicyIllustration ill_values_as_loaded(const PolicyIllustration& work, bool modified_endowment);

// Every row carries its own year: a row whose Year is beyond its place moves there.
void ill_values_renumber(PolicyIllustration& ill);
// Keeps, in order, the rows whose surrender value, death benefit and accumulation value sum
// above 0; the row after the kept ones gets year 0.
void ill_values_compact(PolicyIllustration& ill);
// The value of grid column `column` (0..6) in row `row`.
std::int32_t& ill_values_cell(PolicyIllustration& ill, int row, int column);
// After a changed cell: the following rows that held `old_value` take the new one, for the
// columns that fill down. Returns the number of rows filled.
int ill_values_fill_down(PolicyIllustration& ill, int row, int column, std::int32_t old_value,
                         int row_count);

extern FormDef g_values_basic_form;
extern FormDef g_values_grid_form;

} // namespace qrv
