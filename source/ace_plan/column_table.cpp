/*
 * Fits a table's columns to a line width and prints headings, rule and rows with the result.
 * rpt_fit_columns writes each width into `computed` in the caller's own table, and
 * led_print_headings and rpt_format_row read it from there, so rows need a fit first;
 * led_print_headings does that fit itself. The current table is kept as a plain pointer and count,
 * so it must outlive its use.
 */
#include "source/ace_plan/column_table.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "lib/output/output.h"
#include "lib/printer/printer_gate.h"
#include "source/ace_plan/report_frame.h"

namespace qrv::ace {

using namespace qrv;

namespace {

ColumnDesc* g_table = nullptr;
int g_count = 0;

void led_rule_raster(const std::vector<RuleSegment>& runs) {
    if (!rpt_lpt1_graphics()) {
        for (const RuleSegment& r : runs) {
            out_printf("%*p-%*p ", r.dashes, r.blanks);
        }
        return;
    }
    std::vector<std::uint8_t> raster(g_prn_desc.line_dots, 0);
    // A pitch entry of 0 would divide by zero below. The quotient is in tenths of a dot and is
    // then rounded: with hres 120 and cpi10 171, 10 characters give 701 tenths, so 70 dots.
    const std::int32_t cpi10 = std::max<int>(g_prn_desc.cpi10[2], 1);
    auto dots = [&](std::int32_t chars) {
        return (chars * static_cast<std::int32_t>(g_prn_desc.hres) * 100 / cpi10 + 5) / 10;
    };
    std::int32_t at = 0;
    for (const RuleSegment& r : runs) {
        // Both ends are converted from the character position on the line, not added up run by
        // run, so rounding errors do not build up.
        const std::int32_t from = dots(at);
        const std::int32_t to = dots(at + r.dashes);
        for (std::int32_t x = from; x < to && x < static_cast<std::int32_t>(raster.size()); ++x) {
            raster[static_cast<std::size_t>(x)] = 0x80;
        }
        at += r.dashes + r.blanks;
    }
    prn_gfx_begin();
    prn_gfx_bytes(static_cast<int>(raster.size()), raster.data());
    prn_gfx_end();
}

} // namespace

std::int16_t col_always() {
    return 1;
}

int rpt_fit_columns(ColumnDesc* table, int count, int width) {
    int shown = 0;
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        ColumnDesc& c = table[i];
        // A column without a predicate is shown. Starting again from `width` keeps a second fit
        // from widening the columns twice.
        if (c.enabled == nullptr || c.enabled() != 0) {
            c.computed = c.width;
            ++shown;
            sum += c.width;
        } else {
            c.computed = 0;
        }
    }
    int free = width - sum;
    const int gaps = shown - 1;
    if (gaps <= 0) {
        return gaps; // a single column has no gap to spread the width over
    }
    int step = 0;
    int remainder = 0;
    int running = 0;
    // Small gaps share the free width, and the remainder is handed out one at a time. Six columns
    // of 8 in 55 leave 7 for 5 gaps: step 1, remainder 2, running from 2, so the widths become 8,
    // 9, 10, 9, 10, 9.
    if (free / gaps < 10) {
        step = free / gaps;
        remainder = free % gaps;
        running = gaps / 2;
    } else {
        // The gaps stop growing at 10, and half of what is left goes to the first shown column as
        // a left margin. Two columns of 10 in 80 become 35 and 20, which leaves 25 blank on either
        // side.
        for (int i = 0; i < count; ++i) {
            if (table[i].computed != 0) {
                table[i].computed =
                    static_cast<std::uint8_t>(table[i].computed + (free - 10 * gaps) / 2);
                break;
            }
        }
        step = 10;
    }
    for (int i = 1; i < count && free > 0; ++i) {
        ColumnDesc& c = table[i];
        if (c.computed == 0) {
            continue;
        }
        c.computed = static_cast<std::uint8_t>(c.computed + step);
        running += remainder;
        if (running >= gaps) {
            c.computed = static_cast<std::uint8_t>(c.computed + 1);
            running -= gaps;
        }
    }
    return gaps;
}

void rpt_format_row(std::string& out, const ColumnDesc* table, int count, int row) {
    for (int i = 0; i < count; ++i) {
        if (table[i].computed != 0 && table[i].format) {
            table[i].format(out, row, table[i].computed);
        }
    }
}

void rpt_set_table(ColumnDesc* table, int count) {
    g_table = table;
    g_count = count;
}

ColumnDesc* rpt_current_table() {
    return g_table;
}

int rpt_current_count() {
    return g_count;
}

void led_print_headings(ColumnDesc* table, int count, int condensed) {
    int width = 80;
    if (condensed != 0 && rpt_destination() == OUT_DEST_LPT1) {
        width = g_prn_desc.columns[2] != 0 ? g_prn_desc.columns[2] : 80;
    }
    rpt_fit_columns(table, count, width);
    for (int line = 0; line < 5; ++line) {
        std::string text;
        bool any = false;
        for (int i = 0; i < count; ++i) {
            const ColumnDesc& c = table[i];
            if (c.computed == 0) {
                continue;
            }
            const char* h = c.heading[line] ? c.heading[line] : "";
            any = any || h[0] != '\0';
            text += txt_format("%*s", static_cast<int>(c.computed), h);
        }
        if (line < 4) {
            if (any) {
                prn_bold_on();
                if (condensed != 0) {
                    prn_set_pitch(2);
                }
                out_println("%s", text);
            }
        } else {
            // The heading's bold ends with it, so the rows print in normal weight.
            prn_bold_off();
            led_rule_text(text, condensed);
        }
    }
}

void led_rule_text(const std::string& dashes, int condensed) {
    std::vector<RuleSegment> runs;
    std::size_t i = 0;
    // Leading blanks: a run of no dashes.
    while (i < dashes.size() && runs.size() < 20) {
        std::int16_t d = 0;
        std::int16_t b = 0;
        while (i < dashes.size() && dashes[i] == '-') {
            ++d;
            ++i;
        }
        while (i < dashes.size() && dashes[i] != '-') {
            ++b;
            ++i;
        }
        runs.push_back({d, b});
    }
    if (condensed != 0) {
        led_rule_raster(runs);
    } else {
        // rpt_rule_segments2 gets only a pointer, so the list needs the -1 entry as its end.
        // led_rule_raster goes by the vector's size and must not see that entry.
        runs.push_back({-1, 0});
        rpt_rule_segments2(runs.data());
    }
    out_newlines(1);
}

} // namespace qrv::ace
