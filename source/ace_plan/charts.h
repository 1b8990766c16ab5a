// The chart engine of the graph pages: a chart painted as printer bit-image rows, 40 bands of 8
// dots (fewer where the page has no room for 40) from the top value down to zero, with bars and
// filled areas in 8-column patterns, value labels beside the plot, an x axis with age labels and a
// legend of pattern swatches. All arithmetic is integer; everything goes through the printer
// driver's numbered functions.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace qrv::ace {

struct ChartDesc {
    const char* Title;
    const char* YCaption;
    const char* XCaption;
    const char* Note;
    std::uint8_t LabelsLeft;
    std::uint8_t Points;
    std::uint8_t FixedScale;
    std::uint8_t Grid;
    std::uint8_t Unused;
    std::uint8_t GroupSize;
    std::uint8_t MaxGroups;
    std::uint8_t GroupSpacing;
};

enum ChartKind : std::int16_t { CHART_NONE = 0, CHART_BAR = 1, CHART_AREA = 2 };

struct ChartSeries {
    std::int16_t Kind;
    const char* Label;
    std::span<const std::int32_t> Values; // element = point
    std::uint8_t StackNext;
    std::array<std::uint8_t, 8> Pattern;
    std::uint8_t Colour;
    std::uint8_t BackColour;
    std::uint8_t Key;
    const char* Caption;
    ChartSeries* Next;
};

struct ChartXLabels {
    std::int16_t Start;
    std::int16_t Step;
    std::uint8_t Colour;
    ChartXLabels* Next;
};

// The computed layout of one chart run.
struct ChartLayout {
    int group_size = 0;
    int groups = 0;
    int first_point = 0;
    int bar_slots = 0;
    int bar_width = 0;
    int group_width = 0;
    int plot_width = 0;
};
// Group size, groups and first point for `points` (at least 1).
ChartLayout chart_layout(const ChartDesc& chart, const ChartSeries* series);

inline constexpr int kChartBands = 40;

// The value axis: the top value is kChartBands x band_step, split into `bands` bands with a
// label on every `bands_per_label`-th.
struct ChartScale {
    std::int32_t band_step = 0;
    int bands_per_label = 0;
    int bands = kChartBands;
};
std::int32_t chart_nice_top(std::int32_t largest, int labels);
// The scale for amounts up to `largest`, in at most `most` bands (kChartBands when there is
// room): with a fixed scale 2 labels, otherwise 10, 8 or (below 2000) 4 labels on a nice top,
// the count that gives the most bands winning, then the smallest top. A label is a whole number
// of bands above the one below it.
ChartScale chart_scale_for(std::int32_t largest, bool fixed, int most = kChartBands);
// The top value of band n (0 gives 0).
std::int64_t chart_band_top(const ChartScale& scale, int n);

struct CoverByte {
    std::uint8_t mask; // dots kept
    std::uint8_t edge; // the topmost covered dot on a partial band, else 0
};
CoverByte chart_cover_byte(std::int32_t v, std::int32_t top, std::int32_t bottom);

// Prints a chart at the current output position. On a graphics printer a `room` above 0 is the
// number of page-frame lines the chart may fill, legend included: a plot that would take more is
// drawn in fewer bands.
void rpt_chart(ChartDesc& chart, ChartSeries* series, ChartXLabels& labels, int room = 0);

// The page frame counts lines of a sixth of an inch: after a chart that asked for 8 lines an
// inch the graph pages ask for 6 again, and for the normal pitch.
void chart_restore_spacing();

void page_pre_retirement_graph();
void page_retirement_graph();
void page_graph_note();

} // namespace qrv::ace
