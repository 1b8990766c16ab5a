#include "source/ace_plan/charts.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "lib/output/output.h"
#include "lib/printer/printer_gate.h"
#include "lib/text/txt_format.h"
#include "source/ace_plan/ledger_pages.h"
#include "source/ace_plan/plan_case.h"
#include "source/ace_plan/plan_defaults.h"
#include "source/ace_plan/plan_ledger.h"
#include "source/ace_plan/report_frame.h"
#include "source/illustration/byte_io.h"

namespace qrv::ace {

using namespace qrv;

namespace {

constexpr int kRetirementPoints = 80;
// A plot fitted to the page keeps at least half its bands; below that the page is left to break.
constexpr int kFewestBands = kChartBands / 2;
// The lines the chart prints around its plot: above and below the title, under the plot (the x
// axis, the age labels, the caption), before the legend (the caption step's line and a gap) and
// after it.
constexpr int kTitleLinesBefore = 5;
constexpr int kTitleLinesAfter = 3;
constexpr int kAxisLines = 2;
constexpr int kAgeLabelLines = 1;
constexpr int kCaptionLines = 2;
constexpr int kCaptionStepLines = 1;
constexpr int kLegendGapLines = 3;
constexpr int kLegendLinesAfter = 2;
// The colour codes of the four passes of a colour printer, black last.
const std::uint8_t chart_pass_colours[4] = {6, 3, 5, 0};
// Set when a chart asked for 8 lines an inch, with the line counter at that moment: the lines
// printed from there are an eighth of an inch each.
bool g_eight_lines = false;
int g_eight_lines_from = 0;

std::int32_t chart_value(const ChartSeries* s, int point) {
    if (s == nullptr || s->Values.empty() || point < 0 || point >= 100 ||
        static_cast<std::size_t>(point) >= s->Values.size()) {
        return 0;
    }
    return s->Values[static_cast<std::size_t>(point)];
}

bool colour_matches(int k, int p) {
    return k == p || (k != 0 && p != 0 && (k | p) != 7);
}

// The engine's state for one run.
struct Engine {
    ChartDesc& chart;
    ChartSeries* series;
    ChartLayout lay;
    ChartScale scale{};
    bool graphics = false;
    bool colour = false;
    std::vector<std::uint8_t> raster{};
    int pos = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    int code = 0; // the pass's colour code
    int hres = 0; // dots an inch
    int cell = 0; // characters per ten inches of the graphics character cell
    int q = 0;    // dots per character
    std::string top_label{};
    int label_width = 0;

    std::uint8_t chart_pattern_byte(const ChartSeries* s, int column) const {
        const std::uint8_t p = s->Pattern[static_cast<std::size_t>(column) % 8];
        if (!colour) {
            return p;
        }
        std::uint8_t out = colour_matches(s->Colour, code) ? p : 0;
        if (colour_matches(s->BackColour, code)) {
            out = static_cast<std::uint8_t>(out | static_cast<std::uint8_t>(~p));
        }
        return out;
    }

    // The bits a value covers in this band with the series' pattern at the column.
    std::uint8_t cover_bits(const ChartSeries* s, std::int32_t v, int column, std::uint8_t& mask) {
        const CoverByte c = chart_cover_byte(v, top, bottom);
        mask = c.mask;
        std::uint8_t bits = static_cast<std::uint8_t>(chart_pattern_byte(s, column) & ~c.mask);
        if (c.edge != 0) {
            if (code == 0) {
                bits = static_cast<std::uint8_t>(bits | c.edge);
            } else {
                bits = static_cast<std::uint8_t>(bits & ~c.edge);
            }
        }
        return bits;
    }

    std::uint8_t* at(int column) {
        if (column < 0 || static_cast<std::size_t>(column) >= raster.size()) {
            return nullptr;
        }
        return &raster[static_cast<std::size_t>(column)];
    }

    int chart_bars(const ChartSeries* s, int slot, int start) {
        const int b = lay.bar_width;
        int first = start + lay.group_width - b * (lay.bar_slots - slot);
        int width = b;
        if (slot > 0) {
            --first;
            ++width;
        }
        int furthest = start;
        for (int i = 0; i < lay.groups; ++i) {
            const int point = lay.first_point + i * lay.group_size;
            for (int col = 0; col < width; ++col) {
                const int x = first + i * lay.group_width + col;
                std::int32_t sum = 0;
                std::uint8_t bits = 0;
                std::uint8_t mask = 0xFF;
                for (const ChartSeries* m = s; m != nullptr; m = m->Next) {
                    sum = add32(sum, chart_value(m, point));
                    std::uint8_t mm = 0xFF;
                    bits = static_cast<std::uint8_t>(bits | cover_bits(m, sum, x, mm));
                    mask = static_cast<std::uint8_t>(mask & mm);
                    if (m->StackNext == 0) {
                        break;
                    }
                }
                std::uint8_t* byte = at(x);
                if (byte == nullptr) {
                    continue;
                }
                *byte = static_cast<std::uint8_t>(*byte & mask);
                if (col == 0 || col == width - 1) {
                    if (code == 0) {
                        *byte = static_cast<std::uint8_t>(*byte | static_cast<std::uint8_t>(~mask));
                    }
                } else {
                    *byte = static_cast<std::uint8_t>(*byte | bits);
                }
                furthest = std::max(furthest, x + 1);
            }
        }
        return furthest;
    }

    int chart_area(const ChartSeries* s, int start) {
        const int slots = std::max(lay.bar_slots, 1);
        int x = start + lay.group_width - (slots * lay.bar_width) / 2;
        const int g = lay.group_size;
        const int intervals = g * (lay.groups - 1);
        const int per = lay.group_width / g;
        const int extra = lay.group_width % g;
        int running = extra / 2;
        int furthest = start;
        for (int t = 0; t < intervals; ++t) {
            int w = per;
            running += extra;
            if (running >= g) {
                ++w;
                running -= g;
            }
            const int p0 = lay.first_point + t;
            const int p1 = p0 + 1;
            for (int k = 0; k < w; ++k) {
                const int col = x + k;
                std::int32_t a = 0;
                std::int32_t b = 0;
                std::uint8_t bits = 0;
                std::uint8_t mask = 0xFF;
                for (const ChartSeries* m = s; m != nullptr; m = m->Next) {
                    const std::int32_t v0 = chart_value(m, p0);
                    const std::int32_t v1 = chart_value(m, p1);
                    a = add32(a, v0);
                    b = add32(b, v1);
                    if (!(v0 > 0 && v1 <= 0)) {
                        const std::int64_t d = std::llabs(static_cast<std::int64_t>(b) - a);
                        const std::int64_t o = k * (d / w) + (k + 1) * (d % w) / w;
                        std::uint8_t mm = 0xFF;
                        const std::int64_t v = b < a ? a - o : a + o;
                        const std::uint8_t mb = cover_bits(m, wrap32(v), col, mm);
                        bits = static_cast<std::uint8_t>(bits | (mb & mask));
                        mask = static_cast<std::uint8_t>(mask & mm);
                    }
                    if (m->StackNext == 0) {
                        break;
                    }
                }
                if (std::uint8_t* byte = at(col)) {
                    *byte = static_cast<std::uint8_t>((*byte & mask) | bits);
                    furthest = std::max(furthest, col + 1);
                }
            }
            x += w;
        }
        return furthest;
    }

    // A line of top dots across the plot.
    void chart_grid_line(int start) {
        for (int i = 0; i < lay.plot_width; ++i) {
            if (std::uint8_t* byte = at(start + i)) {
                *byte = static_cast<std::uint8_t>(*byte | 0x80);
            }
        }
    }

    // Band n of the plot: the grid line on labelled bands, then every series in list order.
    void chart_band(int n) {
        const int start = pos;
        const bool labelled = n % scale.bands_per_label == 0;
        if (code == 0 && chart.Grid != 0 && labelled) {
            chart_grid_line(start);
        }
        int furthest = start;
        int slot = 0;
        for (const ChartSeries* s = series; s != nullptr; s = s->Next) {
            const ChartSeries* head = s;
            if (head->Kind == CHART_BAR) {
                furthest = std::max(furthest, chart_bars(head, slot, start));
                ++slot;
            } else if (head->Kind == CHART_AREA) {
                furthest = std::max(furthest, chart_area(head, start));
            }
            while (s->StackNext != 0 && s->Next != nullptr) {
                s = s->Next;
            }
        }
        pos = std::max(start + lay.plot_width, furthest);
    }

    // The axis beside the plot, with a tick on labelled bands (9 columns).
    void chart_value_label(bool labelled) {
        static const std::uint8_t kTick[9] = {0xFF, 0xFF, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0};
        static const std::uint8_t kAxis[9] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 9; ++i) {
            if (std::uint8_t* byte = at(pos + i)) {
                *byte = code != 0 ? 0 : (labelled ? kTick[i] : kAxis[i]);
            }
        }
        pos += 9;
    }

    void send(int count) {
        count = std::clamp(count, 0, static_cast<int>(raster.size()));
        prn_call(PRN_GFX_BYTES, count, 0, raster.data());
    }
};

int chart_decade(std::int32_t r) {
    int d = 1;
    for (std::int32_t q = r / 10; q > 10; q /= 10) {
        d *= 10;
    }
    return d;
}

} // namespace

namespace {

// Points per group (a computed size when the chart's own would give too many groups) and the
// number of groups.
std::pair<unsigned, unsigned> chart_group_size(const ChartDesc& chart) {
    const unsigned points = std::max<unsigned>(chart.Points, 1);
    const unsigned max_groups = std::max<unsigned>(chart.MaxGroups, 1);
    const auto computed = static_cast<std::uint16_t>((points + max_groups - 1) / max_groups);
    unsigned g = chart.GroupSize != 0 ? chart.GroupSize : computed;
    unsigned n = (points + g - 1) / g;
    if (n > max_groups) {
        g = computed;
        n = (points + g - 1) / g;
    }
    return {g, n};
}

// One bar slot per bar series that is not stacked under the bar before it.
int chart_bar_slots(const ChartSeries* series) {
    int slots = 0;
    const ChartSeries* before = nullptr;
    for (const ChartSeries* s = series; s != nullptr; s = s->Next) {
        if (s->Kind == CHART_BAR && !(before && before->Kind == CHART_BAR && before->StackNext)) {
            ++slots;
        }
        before = s;
    }
    return slots;
}

} // namespace

ChartLayout chart_layout(const ChartDesc& chart, const ChartSeries* series) {
    ChartLayout l;
    const auto [g, n] = chart_group_size(chart);
    l.group_size = static_cast<int>(g);
    l.groups = static_cast<int>(n);
    l.first_point = std::max<int>(chart.Points, 1) - 1 - l.group_size * (l.groups - 1);
    l.bar_slots = chart_bar_slots(series);
    const int units = l.bar_slots > 0 ? 4 * l.bar_slots + chart.GroupSpacing : 4;
    l.bar_width = 1600 / (l.groups * units);
    l.group_width = ((l.bar_width * units) & ~4) / 4;
    l.plot_width = l.groups * l.group_width;
    return l;
}

std::int32_t chart_nice_top(std::int32_t largest, int labels) {
    // In 64 bits: the top of the largest amounts goes beyond 32 bits; it is held at the largest
    // 32-bit amount.
    const std::int64_t r = (static_cast<std::int64_t>(largest) + labels - 1) / labels;
    const std::int64_t p = std::max<std::int64_t>(chart_decade(static_cast<std::int32_t>(r)), 100);
    const std::int64_t top = labels * p * std::max<std::int64_t>((r + p - 1) / p, 1);
    return static_cast<std::int32_t>(std::min<std::int64_t>(top, 0x7FFFFFFF));
}

namespace {

// The scale of `labels` labels up to kChartBands x `step` in as many bands as it can have up to
// `most`: a whole number of bands from one label to the next.
ChartScale scale_in_bands(std::int32_t step, int labels, int most) {
    ChartScale s;
    s.band_step = step;
    s.bands_per_label = std::clamp(most / labels, 1, kChartBands / labels);
    s.bands = labels * s.bands_per_label;
    return s;
}

} // namespace

ChartScale chart_scale_for(std::int32_t largest, bool fixed, int most) {
    if (fixed) {
        const auto step = std::max<std::int64_t>((static_cast<std::int64_t>(largest) + 39) / 40, 1);
        return scale_in_bands(static_cast<std::int32_t>(step), 2, most);
    }
    // The label counts in order of preference; the most bands win, then the smallest top.
    std::int32_t best_top = chart_nice_top(largest, 10);
    ChartScale best = scale_in_bands(best_top / kChartBands, 10, most);
    for (const int labels : {8, 4}) {
        if (labels == 4 && largest >= 2000) {
            continue;
        }
        const std::int32_t top = chart_nice_top(largest, labels);
        const ChartScale s = scale_in_bands(top / kChartBands, labels, most);
        if (s.bands > best.bands || (s.bands == best.bands && top < best_top)) {
            best = s;
            best_top = top;
        }
    }
    return best;
}

std::int64_t chart_band_top(const ChartScale& scale, int n) {
    return static_cast<std::int64_t>(n) * kChartBands * scale.band_step / std::max(scale.bands, 1);
}

CoverByte chart_cover_byte(std::int32_t v, std::int32_t top, std::int32_t bottom) {
    if (v < bottom) {
        return {0xFF, 0};
    }
    if (v > top) {
        return {0x00, 0};
    }
    int k = 8;
    for (int s = 1; s <= 8; ++s) {
        if ((static_cast<std::int64_t>(top) - bottom) * s / 8 >
            static_cast<std::int64_t>(v) - bottom) {
            k = s;
            break;
        }
    }
    const auto mask = static_cast<std::uint8_t>(0xFF << k);
    const auto edge =
        mask == 0 ? std::uint8_t{0x80} : static_cast<std::uint8_t>((mask >> 1) & ~mask);
    return {mask, edge};
}

namespace {

// The largest sum of the series at any point of the groups (stacked chains summed), and the
// band step and label spacing it gives.
ChartScale chart_scale(const ChartLayout& lay, const ChartSeries* series, bool fixed, int most) {
    std::int32_t largest = 0;
    for (int p = lay.first_point; p <= lay.first_point + lay.group_size * (lay.groups - 1); ++p) {
        std::int32_t sum = 0;
        for (const ChartSeries* s = series; s != nullptr; s = s->Next) {
            sum = add32(sum, chart_value(s, p));
            largest = std::max(largest, sum);
            if (s->StackNext == 0) {
                sum = 0;
            }
        }
    }
    return chart_scale_for(largest, fixed, most);
}

void chart_title(const ChartDesc& chart) {
    if (chart.Title == nullptr || chart.Title[0] == '\0') {
        return;
    }
    out_newlines(kTitleLinesBefore);
    const int len = static_cast<int>(std::string_view(chart.Title).size());
    if (len < 80) {
        out_spaces((80 - len) / 2);
    }
    prn_call(PRN_BOLD_ON);
    out_printf("%s", chart.Title);
    prn_call(PRN_BOLD_OFF);
    out_newlines(kTitleLinesAfter);
}

// The value labels' width, and a left margin that centres labels and plot on the line.
void chart_centre(Engine& e) {
    e.top_label = txt_format("%$,ld", static_cast<std::int64_t>(40) * e.scale.band_step);
    e.label_width = static_cast<int>(e.top_label.size());
    const auto need = static_cast<std::uint16_t>(e.label_width * e.q + e.lay.plot_width + 9);
    if (need < g_prn_desc.line_dots && e.hres != 0) {
        prn_call(PRN_LEFT_MARGIN, ((g_prn_desc.line_dots - need) / 2 * e.cell / e.hres + 5) / 10);
    }
    prn_call(PRN_CR);
}

// The value label of band n, in the black pass; blanks in the others and on unlabelled bands.
void chart_label_text(const Engine& e, int n, bool labelled) {
    if (!labelled || e.code != 0) {
        out_spaces(e.label_width);
    } else if (n == e.scale.bands) {
        out_printf("%s", e.top_label);
    } else {
        out_printf("%,*ld", e.label_width, chart_band_top(e.scale, n));
    }
}

// The bands from the top down, each in one pass per ribbon colour (the black pass alone on a
// monochrome printer), with the value labels and the axis stub beside the plot.
void chart_bands(Engine& e) {
    const int passes = e.colour ? 4 : 1;
    for (int n = e.scale.bands; n >= 1; --n) {
        const std::int64_t top = chart_band_top(e.scale, n);
        const std::int64_t height = top - chart_band_top(e.scale, n - 1);
        e.top = wrap32(top);
        e.bottom = wrap32(static_cast<std::int64_t>(e.top) - height + 1);
        std::fill(e.raster.begin(), e.raster.end(), 0);
        const bool labelled = n % e.scale.bands_per_label == 0;
        for (int pass = 0; pass < passes; ++pass) {
            e.code = e.colour ? chart_pass_colours[pass] : 0;
            e.pos = 0;
            prn_call(PRN_COLOUR, e.code);
            if (e.chart.LabelsLeft != 0) {
                chart_label_text(e, n, labelled);
                e.chart_value_label(labelled);
            }
            e.chart_band(n);
            if (e.chart.LabelsLeft != 0) {
                e.send(e.pos);
            } else {
                e.chart_value_label(labelled);
                e.send(e.pos);
                chart_label_text(e, n, labelled);
            }
            prn_call(PRN_CR);
        }
        out_newlines(1);
    }
}

// The x axis with a tick under each group's bars, and the age labels under the ticks.
void chart_x_axis(Engine& e, const ChartXLabels& labels) {
    const ChartLayout& lay = e.lay;
    const int slots = std::max(lay.bar_slots, 1);
    std::fill(e.raster.begin(), e.raster.end(), 0);
    for (int x = 0; x <= lay.groups * lay.group_width + 1; ++x) {
        if (std::uint8_t* byte = e.at(x)) {
            *byte = 0xC0;
        }
    }
    std::vector<int> centres;
    for (int i = 0; i < lay.groups; ++i) {
        const int x = i * lay.group_width + lay.group_width -
                      (slots * lay.bar_width - slots * lay.bar_width / 2);
        centres.push_back(x);
        for (const int c : {x - 1, x}) {
            if (std::uint8_t* byte = e.at(c)) {
                *byte = 0xF0;
            }
        }
    }
    e.send(lay.groups * lay.group_width + 2);
    out_newlines(kAxisLines);
    prn_call(PRN_GFX_BEGIN);
    prn_call(PRN_COLOUR, labels.Colour);
    const int q = e.q;
    for (int i = 0; i < lay.groups; ++i) {
        const int v = labels.Start + labels.Step * lay.group_size * i + lay.first_point;
        const int x = centres[static_cast<std::size_t>(i)];
        const int skip = x - q < 0 ? 0 : (v < 10 ? x - q + q / 2 : x - q);
        prn_call(PRN_GFX_SKIP, skip);
        out_printf("%d", v);
        prn_call(PRN_CR);
    }
    prn_call(PRN_GFX_END);
    out_newlines(kAgeLabelLines);
}

bool has_text(const char* text) {
    return text != nullptr && text[0] != '\0';
}

void chart_x_caption(const Engine& e) {
    const char* caption = e.chart.XCaption;
    if (!has_text(caption)) {
        return;
    }
    const int len = static_cast<int>(std::string_view(caption).size());
    const int skip = e.lay.plot_width / 2 - (e.cell != 0 ? len * e.hres * 5 / e.cell : 0);
    prn_call(PRN_GFX_BEGIN);
    prn_call(PRN_GFX_SKIP, skip);
    out_printf("%s", caption);
    out_newlines(kCaptionLines);
}

// Lines of 8 dots on a graphics printer as text lines of a sixth of an inch.
int chart_plot_sixths(int lines) {
    const int v = g_prn_desc.vres;
    return v != 0 ? (lines * 48 + v / 2) / v : lines;
}

// Lines of an eighth of an inch as lines of a sixth, rounded up.
int eighths_as_sixths(int lines) {
    return (lines * 6 + 7) / 8;
}

// The plot's lines of 8 dots counted as text lines of a sixth of an inch.
void chart_fix_line_count(const Engine& e, int start_line) {
    if (e.graphics) {
        g_out_line = start_line + chart_plot_sixths(g_out_line - start_line);
    }
}

// Whether the legend is printed at 8 lines an inch: when the pitch it is printed at (condensed
// when the driver took it) is above 12 characters an inch.
bool chart_legend_in_eighths(bool condensed) {
    return g_prn_desc.cpi10[condensed ? 2 : 0] > 120;
}

// Condensed pitch for the legend, 8 lines an inch when that pitch is above 12 characters an
// inch. True when the driver took the condensed pitch.
bool chart_caption_step() {
    prn_call(PRN_GFX_END);
    const bool condensed = prn_call(PRN_SET_PITCH, 2) == 0;
    if (chart_legend_in_eighths(condensed)) {
        prn_call(PRN_LINE_SPACING, 8);
        g_eight_lines = true;
        g_eight_lines_from = g_out_line;
    }
    prn_call(PRN_GFX_END);
    out_newlines(kCaptionStepLines);
    return condensed;
}

// The series with a legend entry: those with a label.
std::vector<const ChartSeries*> chart_legend_entries(const ChartSeries* series) {
    std::vector<const ChartSeries*> entries;
    for (const ChartSeries* s = series; s != nullptr; s = s->Next) {
        if (has_text(s->Label)) {
            entries.push_back(s);
        }
    }
    return entries;
}

// The legend: the labelled series in pairs, each a swatch of its pattern and its label.
void chart_legend(Engine& e, bool condensed) {
    const std::vector<const ChartSeries*> entries = chart_legend_entries(e.series);
    int a = 0;
    int bl = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int len = static_cast<int>(std::string_view(entries[i]->Label).size());
        (i % 2 == 0 ? a : bl) = std::max(i % 2 == 0 ? a : bl, len);
    }
    int spread = std::max(0, 80 - (a > 0 ? 4 : 0) - (bl > 0 ? 4 : 0) - a - bl);
    spread /= (a > 0 && bl > 0) ? 3 : 2;
    const int hres = e.hres;
    const int dots_per_ten = e.q;
    const int sw = e.cell != 0 ? 30 * hres / e.cell - 2 : 0;
    const int x1 = spread * dots_per_ten;
    const int x2 = a > 0 ? (a + 1) * dots_per_ten : 0;
    // Where a label starts: a character cell after the swatch that starts at `swatch`.
    const auto label_at = [&](int swatch) { return swatch + sw + 2 + dots_per_ten; };
    // The second swatch of a row, after the longest first label (at the pitch in force) and the
    // spread.
    const int text_cpi10 = std::max<int>(g_prn_desc.cpi10[condensed ? 2 : 0], 1);
    const int longest_first = (a * 10 * hres + text_cpi10 - 1) / text_cpi10;
    const int second_at = std::max(x1 + sw + 2 + x2 + x1, label_at(x1) + longest_first + x1);
    const int passes = e.colour ? 4 : 1;
    const auto swatch = [&](const ChartSeries* s) {
        const std::uint8_t edge = e.code == 0 ? 0xFF : 0x00;
        if (std::uint8_t* byte = e.at(e.pos)) {
            *byte = edge;
        }
        ++e.pos;
        for (int k = 0; k < sw; ++k, ++e.pos) {
            const auto p = static_cast<std::uint8_t>(e.chart_pattern_byte(s, e.pos) & 0x7E);
            if (std::uint8_t* byte = e.at(e.pos)) {
                *byte = e.code == 0 ? static_cast<std::uint8_t>(p | 0x81) : p;
            }
        }
        if (std::uint8_t* byte = e.at(e.pos)) {
            *byte = edge;
        }
        ++e.pos;
    };
    for (std::size_t i = 0; i < entries.size(); i += 2) {
        const ChartSeries* first = entries[i];
        const ChartSeries* second = i + 1 < entries.size() ? entries[i + 1] : nullptr;
        prn_call(PRN_GFX_BEGIN);
        for (int pass = 0; pass < passes; ++pass) {
            e.code = e.colour ? chart_pass_colours[pass] : 0;
            prn_call(PRN_CR);
            prn_call(PRN_COLOUR, e.code);
            std::fill(e.raster.begin(), e.raster.end(), 0);
            e.pos = x1;
            swatch(first);
            if (second) {
                e.pos = second_at;
                swatch(second);
            }
            e.send(e.pos);
        }
        prn_call(PRN_CR);
        prn_call(PRN_COLOUR, 0);
        if (e.graphics) {
            // Each label is placed in dots like its swatch, one character cell after it, so
            // that the pitch of the text cannot slide it under a swatch.
            prn_call(PRN_GFX_SKIP, label_at(x1));
            out_printf("%s", first->Label);
            if (second) {
                prn_call(PRN_CR);
                prn_call(PRN_GFX_SKIP, label_at(second_at));
                out_printf("%s", second->Label);
            }
        } else {
            out_printf("%*p %-*s%s", spread + 4, a + spread + 4, first->Label,
                       second ? second->Label : "");
        }
        prn_call(PRN_GFX_END);
        out_newlines(1);
    }
    out_newlines(kLegendLinesAfter);
}

// The most bands (down to kFewestBands) with which title, plot and legend take no more than
// `room` lines of the page frame. The legend is counted at the line spacing the condensed pitch
// gives it: a graphics driver takes condensed pitch.
int chart_bands_that_fit(const Engine& e, int room) {
    const int title = has_text(e.chart.Title) ? kTitleLinesBefore + kTitleLinesAfter : 0;
    const int under =
        kAxisLines + kAgeLabelLines + (has_text(e.chart.XCaption) ? kCaptionLines : 0);
    const int rows = static_cast<int>(chart_legend_entries(e.series).size() + 1) / 2;
    const int legend_lines = kCaptionStepLines + kLegendGapLines + rows + kLegendLinesAfter;
    const int legend =
        chart_legend_in_eighths(true) ? eighths_as_sixths(legend_lines) : legend_lines;
    int bands = kChartBands;
    while (bands > kFewestBands && title + chart_plot_sixths(bands + under) + legend > room) {
        --bands;
    }
    return bands;
}

} // namespace

void rpt_chart(ChartDesc& chart, ChartSeries* series, ChartXLabels& labels, int room) {
    if (chart.Points == 0) {
        return;
    }
    Engine e{chart, series, chart_layout(chart, series)};
    e.graphics = prn_call(PRN_GFX_END) == 0 && g_prn_desc.graphics != 0;
    e.colour = e.graphics && g_prn_desc.colour != 0;
    e.raster.assign(std::max<std::size_t>(g_prn_desc.line_dots, 1024), 0);
    e.hres = g_prn_desc.hres;
    e.cell = g_prn_desc.cell_cpi10;
    e.q = e.cell != 0 ? 10 * e.hres / e.cell : 0;
    const int most = e.graphics && room > 0 ? chart_bands_that_fit(e, room) : kChartBands;
    e.scale = chart_scale(e.lay, series, chart.FixedScale != 0, most);

    chart_title(chart);
    const int start_line = g_out_line;
    prn_call(PRN_GFX_BEGIN);
    chart_centre(e);
    chart_bands(e);
    chart_x_axis(e, labels);
    chart_x_caption(e);
    chart_fix_line_count(e, start_line);
    prn_call(PRN_GFX_END);
    const bool condensed = chart_caption_step();
    prn_call(PRN_LEFT_MARGIN, 0);
    out_newlines(kLegendGapLines);
    chart_legend(e, condensed);
}

namespace {

ChartDesc g_pre_chart{"", "DOLLARS", "AGE", "", 0, 0, 0, 1, 50, 0, 10, 5};
ChartDesc g_ret_chart{"", "DOLLARS", "AGE", "", 0, 0, 0, 1, 50, 5, 10, 5};

std::array<std::array<std::int32_t, kRetirementPoints>, 4> graph_retirement_values{};
// The lines page_graph_note prints.
constexpr int kGraphNoteLines = 6;

std::span<const std::int32_t> ledger_column(int column) {
    return std::span<const std::int32_t>(g_plan_ledger.col[static_cast<std::size_t>(column)]);
}

constexpr std::array<std::uint8_t, 8> kDots = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
constexpr std::array<std::uint8_t, 8> kSolid = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr std::array<std::uint8_t, 8> kHatch = {0x55, 0x22, 0x55, 0x88, 0x55, 0x22, 0x55, 0x88};
constexpr std::array<std::uint8_t, 8> kSparse = {0x55, 0x00, 0xAA, 0x00, 0x55, 0x00, 0xAA, 0x00};

void graph_pre_retirement_header() {
    led_pre_retirement_title(1);
}

void graph_retirement_header() {
    led_retirement_title(1);
}

} // namespace

void chart_restore_spacing() {
    if (g_eight_lines) {
        prn_call(PRN_LINE_SPACING, 6);
        g_eight_lines = false;
        // The page frame counts lines of a sixth of an inch: the legend's lines of an eighth
        // count as three quarters of one, rounded up.
        if (g_out_line > g_eight_lines_from) {
            g_out_line = g_eight_lines_from + eighths_as_sixths(g_out_line - g_eight_lines_from);
        }
    }
    prn_set_pitch(0);
}

void page_pre_retirement_graph() {
    const int years = plan_pre_retirement_years();
    graph_pre_retirement_header();
    // A retirement age not above the client's age has no points to draw.
    if (years < 1) {
        return;
    }
    g_pre_chart.Points = static_cast<std::uint8_t>(std::min(years, kPlanLedgerYears));
    ChartSeries business{CHART_BAR,
                         "Business After Tax Cost",
                         ledger_column(PLC_CUM_BUSINESS_NET_COST),
                         0,
                         kSparse,
                         6,
                         6,
                         'B',
                         "",
                         nullptr};
    ChartSeries executive{CHART_BAR,
                          "Executive After Tax Cost",
                          ledger_column(PLC_EXECUTIVE_NET_COST),
                          0,
                          kHatch,
                          1,
                          5,
                          'E',
                          "",
                          &business};
    ChartSeries cash{CHART_AREA,
                     "Insurance Cash Surrender Value",
                     ledger_column(PLC_SURRENDER_VALUE),
                     0,
                     kSolid,
                     4,
                     4,
                     'C',
                     "",
                     &executive};
    ChartSeries death{CHART_AREA,
                      "Insurance Death Benefit",
                      ledger_column(PLC_DEATH_BENEFIT),
                      0,
                      kDots,
                      3,
                      2,
                      'D',
                      "",
                      &cash};
    ChartXLabels labels{g_case.life.Client.Age, 1, 0, nullptr};
    // The chart ends above the footer's notice lines.
    rpt_chart(g_pre_chart, &death, labels, kNoticeLine - g_out_line);
    chart_restore_spacing();
}

void page_retirement_graph() {
    const int n = std::min(g_case.life.Client.Age + plan_years_shown() - g_case.RetirementAge,
                           kRetirementPoints - 1);
    if (n < 1) {
        return;
    }
    for (auto& values : graph_retirement_values) {
        values.fill(0);
    }
    graph_retirement_header();
    g_ret_chart.Points = static_cast<std::uint8_t>(n + 1);
    const int first = g_case.RetirementAge - g_case.life.Client.Age;
    const int columns[4] = {PLC_CUM_AFTER_TAX_BENEFIT, PLC_CUM_BUSINESS_NET_COST,
                            PLC_SURRENDER_VALUE, PLC_DEATH_BENEFIT};
    for (int i = 0; i < n; ++i) {
        const int r = first + i;
        if (r < 0 || r >= kPlanLedgerYears) {
            continue;
        }
        for (int s = 0; s < 4; ++s) {
            graph_retirement_values[static_cast<std::size_t>(s)][static_cast<std::size_t>(i)] =
                g_plan_ledger.at(columns[s], r);
        }
    }
    auto values = [](int s) {
        return std::span<const std::int32_t>(graph_retirement_values[static_cast<std::size_t>(s)]);
    };
    ChartSeries income{
        CHART_BAR, "Cumulative Income Received", values(0), 0, kSparse, 6, 6, 'I', "", nullptr};
    ChartSeries outlay{CHART_BAR, "Total Outlay", values(1), 0, kHatch, 1, 5, 'O', "", &income};
    ChartSeries cash{CHART_AREA, "Net Surrender Value", values(2), 0, kSolid, 4, 4, 'C', "",
                     &outlay};
    ChartSeries death{CHART_AREA, "Net Death Benefit", values(3), 0, kDots, 3, 2, 'D', "", &cash};
    ChartXLabels labels{g_case.RetirementAge, 1, 0, nullptr};
    // The chart leaves the note its lines above the footer's notice lines, and a blank line
    // between them; after a heading too tall for both the note goes on a page of its own.
    rpt_chart(g_ret_chart, &death, labels, kNoticeLine - 1 - kGraphNoteLines - g_out_line);
    chart_restore_spacing();
    page_break(kPageLines - kNoticeLine + kGraphNoteLines - 1, 0, nullptr);
    page_graph_note();
}

void page_graph_note() {
    const PolicyIllustration& life = g_case.life;
    prn_set_margin(0);
    prn_gfx_end();
    out_newlines(1);
    out_println("This graph is based on values from:");
    prn_bold_on();
    out_println("%s", life.ProductName.view());
    prn_bold_off();
    out_printf("Prepared for: %!%-30.30s%! Age %d, %s", FmtFn{[] { prn_bold_on(); }},
               life.Client.Name.view(), FmtFn{[] { prn_bold_off(); }}, life.Client.Age,
               life.Client.Sex.view());
    if (!life.Client.RiskClass.empty()) {
        out_printf(", %s", life.Client.RiskClass.view());
    }
    out_newlines(1);
    if (life.InterestRate != 0) {
        out_println("Initial Death Benefit: %,$-22ldInterest Rate: %6.3ld%%", life.FaceAmount,
                    life.InterestRate);
    } else {
        out_println("Initial Death Benefit: %,$-22ld", life.FaceAmount);
    }
    if (!life.PremiumModeText.empty()) {
        out_printf("Premium Mode: %-26s", life.PremiumModeText.view());
    } else {
        out_printf("%40p ");
    }
    out_newlines(1);
}

} // namespace qrv::ace
