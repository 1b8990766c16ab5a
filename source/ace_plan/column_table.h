// Column tables: static column descriptions (up to five heading lines, a predicate that shows
// or hides the column, a cell formatter, a width) whose free line width is spread over the shown
// columns at run time. The ledger pages and the tables of the tax-benefit pages print with them.
#pragma once

#include <cstdint>
#include <string>

namespace qrv::ace {

struct ColumnDesc {
    // Lines 0-3 are the heading, texts at the bottom; line 4 is the dashes under the column.
    const char* heading[5];
    std::int16_t (*enabled)();
    // Appends the cell of `row` right-aligned in `width`.
    void (*format)(std::string& out, int row, int width);
    std::uint8_t width;
    std::uint8_t computed; // 0: hidden
};

std::int16_t col_always();

// The computed widths for a line of `width` columns; returns the shown columns - 1. A table needs
// two shown columns; with fewer the shown column keeps its width.
int rpt_fit_columns(ColumnDesc* table, int count, int width);
// Appends every shown column's cell.
void rpt_format_row(std::string& out, const ColumnDesc* table, int count, int row);
void rpt_set_table(ColumnDesc* table, int count);
ColumnDesc* rpt_current_table();
int rpt_current_count();
// The heading lines (bold, condensed when asked and the destination is LPT1) and the rule.
void led_print_headings(ColumnDesc* table, int count, int condensed);
// A dash line as a rule: (dashes, blanks) runs, at most 20; one new line.
void led_rule_text(const std::string& dashes, int condensed);

} // namespace qrv::ace
