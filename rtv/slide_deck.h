// The twelve slides of the show: each slide's scripts for VGA and CGA, the adjustments it makes
// to the text blocks for the display before it runs, its progress word, and the closing summary
// slide with the post-retirement tax-rate entry.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "rtv/retirement_case.h"
#include "rtv/retirement_summary.h"
#include "rtv/slide_script.h"
#include "rtv/slide_show.h"
#include "source/ledger/policy_ledger.h"

namespace qrv::rtv {

class SlideScreen;

// The script a slide (0-11) runs on the display (VGA or CGA; LCD changes the summary's clear
// colour on CGA).
std::vector<ScriptStep> slide_script(int slide, bool vga, bool lcd = false);

class SlideDeck {
public:
    SlideDeck(SlideScreen& screen, RetirementCase& c, qrv::PolicyLedger& ledger);

    // SLIDE_TABLE: the selection predicate and the show function of each slide.
    const std::array<SlideEntry, kSlideCount>& table() const { return table_; }
    int show_slide(int slide, bool redraw);
    std::int16_t progress(int slide) const { return progress_[static_cast<std::size_t>(slide)]; }

    const SummaryText& summary() const { return summary_; }

    // Script op 17: the tax rate typed on the summary slide until a slide-leaving key.
    void tax_rate_entry();

private:
    void adjust(int slide);
    void fill_summary_blocks();
    void recalculate();
    // Edits the tax rate in place; true when the value changed.
    bool edit_tax_rate();

    SlideScreen& screen_;
    RetirementCase& case_;
    qrv::PolicyLedger& ledger_;
    SummaryText summary_;
    std::array<std::int16_t, kSlideCount> progress_{};
    std::array<SlideEntry, kSlideCount> table_;
};

} // namespace qrv::rtv
