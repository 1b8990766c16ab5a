/*
 * Frames the printed pages around one shared line counter, g_out_line: page bodies print,
 * page_break compares the counter with the page length, and the footer pads down to fixed lines
 * before it ends the sheet. Rules and bullets go out as dots on LPT1 with a bit-image driver and
 * as characters elsewhere. The flags g_ledger_page, g_no_header and g_out_notice change what the
 * next footer or break does. Some routines read their text as a format and others print it as it
 * stands, which matters for any text holding a '%'.
 */
#include "source/ace_plan/report_frame.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "lib/config/client_config.h"
#include "lib/output/output.h"
#include "lib/printer/printer_gate.h"
#include "lib/text/txt_format.h"
#include "source/ace_plan/plan_case.h"

namespace qrv::ace {

using namespace qrv;

std::int16_t g_ledger_page = 0;
std::int16_t g_no_header = 0;

namespace {

std::string& company_line() {
    static std::string line;
    return line;
}

std::string_view personalization() {
    return config_text(g_config.personalization);
}

// Columns of a line at the pitch the driver took: condensed when it accepted it.
int footer_width() {
    // Asking for the pitch also selects it, so the caller's next output is affected.
    const bool condensed = prn_set_pitch(2) == 0;
    const int normal = std::max<int>(g_prn_desc.columns[0], 1);
    const int cols = condensed ? g_prn_desc.columns[2] : g_prn_desc.columns[0];
    // Scaled so that normal pitch counts as 80 columns: columns[0] = 80 and columns[2] = 132 give
    // 132, while a driver that refuses condensed pitch gives 80.
    return 80 * cols / normal;
}

// Text output prints each segment as dashes and blanks. Graphics output builds one raster row
// first, with `style` as the byte of every dash column, and sends it in a single call.
void rule_segments(const RuleSegment* segments, std::uint8_t style) {
    if (!rpt_lpt1_graphics()) {
        for (const RuleSegment* s = segments; s->dashes >= 0; ++s) {
            out_printf("%*p-%*p ", s->dashes, s->blanks);
        }
        return;
    }
    std::vector<std::uint8_t> raster(g_prn_desc.line_dots, 0);
    const int cpi10 = std::max<int>(g_prn_desc.cpi10[0], 1);
    std::size_t pos = 0;
    for (const RuleSegment* s = segments; s->dashes >= 0; ++s) {
        // cpi10 is tenths of a character per inch, hence the factor 10: 10 dashes at hres 120 and
        // cpi10 100 make 10 * 120 * 10 / 100 = 120 dots.
        const std::size_t dashes = static_cast<std::size_t>(s->dashes) * g_prn_desc.hres * 10 /
                                   static_cast<std::size_t>(cpi10);
        const std::size_t blanks = static_cast<std::size_t>(std::max<int>(s->blanks, 0)) *
                                   g_prn_desc.hres * 10 / static_cast<std::size_t>(cpi10);
        for (std::size_t i = 0; i < dashes && pos < raster.size(); ++i) {
            raster[pos++] = style;
        }
        // Blanks only move the position, as the raster starts out zero. The clamp cuts segments
        // that run past the line, so `pos` never exceeds the bytes available to send.
        pos = std::min(raster.size(), pos + blanks);
    }
    prn_gfx_begin();
    prn_gfx_bytes(static_cast<int>(pos), raster.data());
    prn_gfx_end();
}

} // namespace

void rpt_set_company_line(std::string_view text) {
    company_line() = std::string(text.substr(0, 50));
}

const std::string& rpt_company_line() {
    return company_line();
}

std::uint16_t rpt_destination() {
    const std::uint16_t d = g_config.output_dest;
    return d == OUT_DEST_SCREEN || d == OUT_DEST_LPT1 ? d : OUT_DEST_NAMED;
}

bool rpt_lpt1_graphics() {
    return rpt_destination() == OUT_DEST_LPT1 && g_prn_desc.graphics != 0 &&
           g_prn_desc.line_dots > 0;
}

void page_break(int n, int new_lines, PageHeader header) {
    // With n = 6 the break comes once the counter reaches 54; at 53 the page goes on. A break
    // ignores new_lines.
    if (n == 0 || g_out_line >= kPageLines - n) {
        prn_set_margin(0);
        // Without page numbers the whole footer is skipped here, including the notice, the
        // "Presented by" text and the company line.
        if (g_case.PageNumbers != 0) {
            page_footer();
        } else {
            out_end_page();
        }
        if (g_no_header == 0) {
            // Reset before the header runs, so that the header's own lines count towards the new
            // page.
            g_out_line = 0;
            if (header) {
                header();
            }
        }
        return;
    }
    if (new_lines != 0) {
        out_newlines(new_lines);
    }
}

void page_footer() {
    if (rpt_destination() == OUT_DEST_SCREEN) {
        out_newlines(1);
        prn_rule(80);
        out_newlines(2);
        out_end_page();
        return;
    }
    // 13 is the length of "Presented by ", and the same 13 spaces stand in for it when there is no
    // name, so `l` is the width of the left part either way.
    const int l = static_cast<int>(personalization().size()) + 13;
    prn_gfx_end();
    while (g_out_line < kNoticeLine) {
        out_newlines(1);
    }
    if (g_ledger_page != 0) {
        page_target_notice();
    }
    while (g_out_line < 59) {
        out_newlines(1);
    }
    const int w = footer_width();
    prn_rule(80);
    out_newlines(1);
    if (!personalization().empty() || g_case.PageNumbers != 0 || g_out_notice != 0) {
        prn_set_pitch(2);
        std::string right;
        if (g_out_notice != 0) {
            right = kOutNoticeLine;
            // Cleared once taken, so the notice replaces the page number in one footer only.
            g_out_notice = 0;
        } else if (g_case.PageNumbers != 0) {
            right = rpt_text("Page %d", g_out_page);
        }
        if (personalization().empty()) {
            out_spaces(13);
        } else {
            out_printf("Presented by %s", personalization());
        }
        const int len = static_cast<int>(right.size());
        // For w = 132, a 20-character name (l = 33) and "Page 3" (len = 6), 44 columns fit and 88
        // spaces follow the name, leaving 5 columns free at the right. A text that does not fit
        // starts a line of its own.
        if (len + l + 5 > w) {
            out_newlines(1);
        } else {
            out_spaces(w - len - l - 5);
        }
        out_printf("%s", right);
        out_newlines(1);
    }
    out_printf("%s", company_line());
    // The next page starts at normal pitch, as it does after a page without a footer.
    prn_set_pitch(0);
    out_end_page();
}

void page_target_notice() {
    std::string name(g_case.life.ProductName.view().substr(0, 73));
    for (char& ch : name) {
        // toupper is undefined for negative values, so characters above 127 go through unsigned
        // char.
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    static const char* const kTarget[] = {
        "* This is an illustration of proposed benefits and is not a contract.",
        "Refer to the underlying illustration proposal for details and guarantees",
        "regarding the policy values contained in this illustration.", nullptr};
    static const char* const kDividends[] = {
        "* Values include dividends based on the current dividend scale which is",
        "neither a projection nor an estimate of future performance.  Refer to the",
        "underlying illustration proposal for details and guarantees regarding the",
        "policy values contained in this illustration.", nullptr};
    // The match ignores case, because the name was raised to capitals, and sees just the first 73
    // characters kept above.
    const char* const* lines = name.find("TARGET") != std::string::npos ? kTarget : kDividends;
    for (; *lines; ++lines) {
        out_println("%s", *lines);
    }
}

namespace {

// The text (a format) at `column`, column -1 centring it on 80 columns, in bold when asked.
void text_at(int column, const char* text, int new_lines, bool bold) {
    if (column == -1) {
        // The width of what the text prints.
        std::string shown;
        // Measured after formatting, since the text is a format: "100%%" prints 4 characters, not
        // 5.
        txt_sprintf(shown, text);
        out_spaces((80 - static_cast<int>(shown.size())) / 2);
    } else if (column > 0) {
        // The column is a count of spaces from the current position, so the call belongs at the
        // start of a line; column 0 adds none.
        out_spaces(column);
    }
    if (bold) {
        prn_bold_on();
    }
    out_printf(text);
    if (bold) {
        prn_bold_off();
    }
    if (new_lines > 0) {
        out_newlines(new_lines);
    }
}

} // namespace

void page_text_at(int column, const char* text, int new_lines) {
    text_at(column, text, new_lines, false);
}

void page_bold_text_at(int column, const char* text, int new_lines) {
    text_at(column, text, new_lines, true);
}

void rpt_title(int column, const char* text, int new_lines) {
    if (column == -1) {
        std::string shown;
        txt_sprintf(shown, text);
        // The spaces go out at normal width before wide print is on, and each title character then
        // takes two columns: a 12-character title gets 28 spaces and fills 24 columns, leaving 28
        // on the right.
        out_spaces((40 - static_cast<int>(shown.size())) & 0x7FFF);
    } else if (column > 0) {
        out_spaces(column);
    }
    prn_bold_on();
    prn_wide_on();
    out_printf(text);
    prn_wide_off();
    prn_bold_off();
    if (new_lines > 0) {
        out_newlines(new_lines);
    }
}

std::int16_t page_benefit_flags() {
    std::int16_t f = 0;
    if (g_case.HasRetirementIncome != 0) {
        f |= 1;
    }
    if (g_case.IncludeDisability != 0) {
        f |= 2;
    }
    if (g_case.IncludeLtc != 0) {
        f |= 4;
    }
    return f;
}

void page_bullet() {
    if (rpt_lpt1_graphics()) {
        static const std::uint8_t kDot[6] = {0x00, 0x18, 0x3C, 0x3C, 0x18, 0x00};
        prn_gfx_begin();
        prn_gfx_bytes(6, kDot);
        prn_gfx_end();
        return;
    }
    out_printf("*");
}

void page_bullet_list(const char* const* lines, int indent) {
    out_spaces(indent);
    page_bullet();
    prn_set_pitch(0);
    out_spaces(1);
    bool first = true;
    for (; *lines; ++lines) {
        if (!first) {
            // One column for the bullet and one for the space after it, so the lines align.
            out_spaces(indent + 2);
        }
        // Each line is itself the format, so a literal '%' in it must be doubled.
        out_println(*lines);
        first = false;
    }
}

void page_rule(int n) {
    if (rpt_lpt1_graphics()) {
        prn_gfx_begin();
        if (n >= 0) {
            // The rule underlines text at normal pitch: n of its characters.
            const std::int32_t cpi10 = std::max<int>(g_prn_desc.cpi10[0], 1);
            // Works in tenths of a dot and adds 5 to round to the nearest: n = 5, hres 60 and
            // cpi10 170 give 176 tenths, then 181 / 10 = 18 dots where plain division would give
            // 17.
            const std::int32_t d =
                (static_cast<std::int32_t>(n) * g_prn_desc.hres * 100 / (cpi10) + 5) / 10;
            prn_gfx_rule_dots(d, 4);
        }
        prn_gfx_end();
        prn_set_pitch(0);
        return;
    }
    if (n >= 0) {
        out_printf("%*p-", n);
    }
}

void rpt_items(const ReportItem* items) {
    // Indent 0 is a valid item, so a list must end with a negative one. An item with null text
    // just spaces or feeds lines.
    for (const ReportItem* it = items; it->indent >= 0; ++it) {
        if (it->indent != 0) {
            out_spaces(it->indent);
        }
        if (it->text) {
            out_printf("%s", it->text);
        }
        if (it->new_lines != 0) {
            out_newlines(it->new_lines);
        }
    }
}

void rpt_rule_segments(const RuleSegment* segments) {
    // The styles 8 and 128 each set a single, different bit in the dash bytes. Text output ignores
    // the style, so there both variants print alike.
    rule_segments(segments, 8);
}

void rpt_rule_segments2(const RuleSegment* segments) {
    rule_segments(segments, 128);
}

std::string rpt_text(const char* format, long value) {
    std::string out;
    txt_sprintf(out, format, value);
    return out;
}

// Use it on case text bound for page_text_at, page_bold_text_at, rpt_title or page_bullet_list:
// "5% bonus" becomes "5%% bonus".
std::string rpt_as_format(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        out += ch;
        if (ch == '%') {
            out += '%';
        }
    }
    return out;
}

} // namespace qrv::ace
