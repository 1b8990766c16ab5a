// The cover page in its two designs (a quotation under a picture, or a text that lists what the
// plan provides) with the plan title, the executive's name, the agent's "Presented by" and the
// six cover lines of the configuration, where "MM/DD/YY" stands for today's date.
#pragma once

#include <string>
#include <string_view>

namespace qrv::ace {

void page_plan_cover();
void page_plan_title();
void page_cover_title();
void page_cover_benefits();
void page_presented_by();
void page_cover_logo();
void page_cover_lines();
void page_cover_morvell();
void page_cover_text();
// Today's date as "Month day, year".
std::string page_date_text();
// A cover line with its first "MM/DD/YY" replaced by `date`, after four blanks.
std::string page_cover_line_text(std::string_view line, std::string_view date);

} // namespace qrv::ace
