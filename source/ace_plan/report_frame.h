// The page frame of the printed presentation: the 60-line page and its break rule, the footer
// ("Presented by", the page number, the company line), the notice lines of the ledger pages, and
// the small printing routines the pages share (centred and bold text, bullets, rules, item
// lists). Everything goes through the output producer (out_printf, out_println, out_newlines)
// and the printer driver's numbered functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qrv::ace {

inline constexpr int kPageLines = 60;
// The line the footer of a ledger or graph page starts its notice lines on.
inline constexpr int kNoticeLine = 54;

// Set while a ledger or graph page prints: the footer adds the notice lines.
extern std::int16_t g_ledger_page;
// Set: a page break neither resets the line counter nor prints the next page's header.
extern std::int16_t g_no_header;

// The last line of every printed footer (at most 50 characters; empty: none).
void rpt_set_company_line(std::string_view text);
const std::string& rpt_company_line();

using PageHeader = void (*)();

// The destination of the running job: 0 screen, 1 LPT1, 3 named port or file.
std::uint16_t rpt_destination();
// LPT1 with a driver that prints bit images.
bool rpt_lpt1_graphics();

// A new page when n is 0 or fewer than n lines remain; otherwise `new_lines` new lines.
void page_break(int n, int new_lines, PageHeader header);
void page_footer();
void page_target_notice();
// Column -1 centres on 80 columns; the text is a format.
void page_text_at(int column, const char* text, int new_lines);
void page_bold_text_at(int column, const char* text, int new_lines);
// Double width, centred on 40 columns.
void rpt_title(int column, const char* text, int new_lines);
// Bit 0 HasRetirementIncome, bit 1 IncludeDisability, bit 2 IncludeLtc.
std::int16_t page_benefit_flags();
void page_bullet();
// Null-ended list of lines: the first after the bullet, the others indented by indent + 2.
void page_bullet_list(const char* const* lines, int indent);
// A rule under n characters of normal-pitch text; normal pitch afterwards.
void page_rule(int n);

struct ReportItem {
    std::int16_t indent; // negative ends the list
    const char* text;
    std::int16_t new_lines;
};
void rpt_items(const ReportItem* items);

struct RuleSegment {
    std::int16_t dashes; // negative ends the list
    std::int16_t blanks;
};
void rpt_rule_segments(const RuleSegment* segments);
void rpt_rule_segments2(const RuleSegment* segments);

// A formatted text (the suite's formatter) as a string, for texts built before printing.
std::string rpt_text(const char* format, long value);
// A text of the case as a format that prints it as it stands: every '%' doubled.
std::string rpt_as_format(std::string_view text);

} // namespace qrv::ace
