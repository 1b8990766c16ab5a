// The data side of the Report Generation form: which fields are active, the cover letters and
// texts, the page boxes as bits of PrintedPages, and starting the output with a one-run
// destination that leaves the configured one as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qrv::ace {

// "Illustrate with Custom Title" is offered with the text cover; the title with both set.
int report_custom_title_active();
int report_title_active();

// The cover letters "CTN" and the texts shown for them ("Morvell", "Text", "None").
inline constexpr char kCoverLetters[] = "CTN";
std::string_view report_cover_text(std::int16_t cover_type);
// The hint lines of the cover letter field.
extern const char* const kCoverHints[3];

// Page box n (field 1..12 of the form is box field - 1): bit n of PrintedPages.
bool report_page_ticked(int box);
void report_set_page(int box, bool ticked);

// F10 and Alt-F10: plan_update_benefit_flags, the report (or the ledger-only job) to the
// destination now in the configuration, then the destination and the named-port flag put back
// as `saved_dest` and `saved_flag`, and the output name as `saved_name` when that is not empty.
void rpt_start_output(std::uint16_t saved_dest, std::uint16_t saved_flag,
                      const std::string& saved_name, bool ledger_only);

} // namespace qrv::ace
