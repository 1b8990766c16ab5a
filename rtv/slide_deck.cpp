/*
 * Describes each slide as a short script of pictures, text blocks and key waits, and runs it for
 * the slide show. show_slide first fits the shared SLIDE_TEXT_BLOCKS to the display, then builds
 * the script and hands it to script_run with that slide's progress. The last slide's script also
 * has a tax-rate step, served by tax_rate_entry through the screen's on_tax_rate callback; there
 * an edited rate goes into the case, the ledger is rebuilt and the changed lines are drawn again.
 */
#include "rtv/slide_deck.h"

#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "platform/gfx/kit.h"
#include "rtv/number_field.h"
#include "rtv/show_keys.h"
#include "rtv/slide_screen.h"
#include "rtv/slide_tables.h"

namespace qrv::rtv {

using namespace qrv;
using gfx::kit;

namespace {

// Step builders.
constexpr ScriptStep lib(int image) {
    return {op_library_picture, static_cast<std::int16_t>(image)};
}
constexpr ScriptStep sh(int block) {
    return {op_text_shadow, static_cast<std::int16_t>(block)};
}
constexpr ScriptStep clr(int colour) {
    return {op_clear, static_cast<std::int16_t>(colour)};
}
constexpr ScriptStep key{op_key_wait, 0};
constexpr ScriptStep end_wait{op_wait_and_end, 0};
constexpr ScriptStep end{op_end, 0};
constexpr ScriptStep rate{op_tax_rate, 0};

// Key, then the block, for each block of a range.
void keyed(std::vector<ScriptStep>& s, int first, int last) {
    // A range of 33 to 39 adds seven pairs, so each block appears on its own key press.
    for (int b = first; b <= last; ++b) {
        s.push_back(key);
        s.push_back(sh(b));
    }
}

// The background picture of the plan slides: MONRIGHT on VGA, BKG1 on CGA.
int plan_picture(bool vga) {
    return vga ? 1 : 4;
}

// The block table is shared and lasts for the whole run, so lines set here stay until they are set
// again.
void set_lines(int block, const std::vector<std::string>& lines) {
    SLIDE_TEXT_BLOCKS[static_cast<std::size_t>(block)].lines = lines;
}
SlideTextBlock& blk(int block) {
    return SLIDE_TEXT_BLOCKS[static_cast<std::size_t>(block)];
}

template <std::size_t N>
std::vector<std::string> lines_of(const std::array<std::string, N>& a) {
    return std::vector<std::string>(a.begin(), a.end());
}

constexpr int kFieldRight = 558;
constexpr int kFieldTop = 62;
constexpr int kFieldWidth = 2;

} // namespace

std::vector<ScriptStep> slide_script(int slide, bool vga, bool lcd) {
    std::vector<ScriptStep> s;
    const int P = plan_picture(vga);
    switch (slide) {
    case 0:
        s = {lib(0), sh(0), end_wait};
        break;
    case 1:
        // VGA holds block 2 back for a key; other displays show it together with block 1.
        if (vga) {
            s = {lib(1), sh(1), key, sh(2), key, lib(2), sh(3), end_wait};
        } else {
            s = {lib(1), sh(1), sh(2), key, lib(2), sh(3), end_wait};
        }
        break;
    case 2:
        s = {lib(P), sh(5), sh(6),   key, sh(7),  lib(10), key,    sh(8),  lib(11),
             key,    sh(9), lib(12), key, sh(10), key,     sh(11), sh(12), end_wait};
        break;
    case 3:
        if (vga) {
            s = {lib(4), sh(13), lib(5), sh(14), sh(15), sh(16), sh(17), sh(18), sh(19), end_wait};
        } else {
            s = {lib(4), sh(13), lib(5), sh(19), end_wait};
        }
        break;
    case 4:
        s = {lib(7), sh(20), sh(21), end_wait};
        break;
    case 5:
        s = {lib(P), sh(31), sh(32)};
        keyed(s, 33, 39);
        s.push_back(end_wait);
        break;
    case 6:
        s = {lib(6), sh(41), sh(42), sh(43)};
        keyed(s, 44, 48);
        s.push_back(end_wait);
        break;
    case 7:
        s = {lib(6), sh(49), sh(50), key, sh(51), key, sh(52), key, sh(53), end_wait};
        break;
    case 8:
        s = {lib(P), sh(54), sh(55), sh(56), sh(57), sh(58), end_wait};
        break;
    case 9:
        s = {lib(P), sh(59), sh(60)};
        keyed(s, 62, 68);
        s.push_back(end_wait);
        break;
    case 10:
        s = {lib(P), sh(69), sh(70), key, sh(71), key, sh(72), end_wait};
        break;
    case 11:
        // VGA shows the whole summary on one page, so after the rate entry the script just ends.
        // Other displays use two: the figures with the rate entry, then a cleared page with the
        // death benefits, which waits for its own key.
        if (vga) {
            s = {clr(1), sh(77), sh(78), sh(73), sh(74), sh(75), rate, end};
        } else {
            const int K = lcd ? 15 : 0;
            s = {clr(K), sh(77), sh(78), sh(73), sh(80), rate, clr(K), sh(74), end_wait};
        }
        break;
    default:
        s = {end};
        break;
    }
    return s;
}

SlideDeck::SlideDeck(SlideScreen& screen, RetirementCase& c, PolicyLedger& ledger)
    : screen_(screen), case_(c), ledger_(ledger) {
    // k is captured by value and the deck by pointer, so the deck must stay at one address while
    // its table or the screen's callback is in use. The selection is read when asked, not fixed
    // here.
    for (int k = 0; k < kSlideCount; ++k) {
        table_[static_cast<std::size_t>(k)] =
            SlideEntry{[this, k] { return slide_is_selected(case_.SlideSelection, k); },
                       [this, k](bool redraw) { return show_slide(k, redraw); }};
    }
    screen_.on_tax_rate = [this] { tax_rate_entry(); };
}

// Where a setting depends on the display, both choices are written, so nothing is left over in the
// table from an earlier showing.
void SlideDeck::adjust(int slide) {
    const bool vga = screen_.vga();
    switch (slide) {
    case 1:
        blk(2).x = vga ? 127 : 15;
        blk(3).x = vga ? 53 : 15;
        blk(4).x = vga ? 133 : 15;
        break;
    case 3:
        blk(19).y = 430;
        break;
    case 4:
        blk(21).y = vga ? 94 : 75;
        break;
    case 5:
        blk(31).font = vga ? FontRole::heading : FontRole::body;
        break;
    case 7:
        if (vga) {
            // Entry i belongs to block 50 + i. Block 51 has two lines on VGA, so the gap below it
            // is larger: 250 - 167 = 83, against 167 - 119 = 48 above it.
            const int ys[] = {119, 167, 250, 350};
            for (int i = 0; i < 4; ++i) {
                blk(50 + i).font = FontRole::heading;
                blk(50 + i).y = ys[i];
            }
            set_lines(51, {"A Systematic Accumulation", "Plan"});
            set_lines(53, {"However...", "     Retirement Income is Taxable"});
        } else {
            const int ys[] = {100, 140, 180, 252};
            for (int i = 0; i < 4; ++i) {
                blk(50 + i).font = FontRole::body;
                blk(50 + i).y = ys[i];
            }
            set_lines(51, {"A Systematic Accumulation Plan"});
            set_lines(53, {"However, Retirement", "Income is Taxable"});
        }
        break;
    case 9:
        blk(59).font = vga ? FontRole::heading : FontRole::body;
        break;
    case 10:
        blk(69).font = vga ? FontRole::heading : FontRole::body;
        break;
    case 11:
        // The summary is rebuilt from the case on each showing, so coming back to the slide shows
        // the rate entered last. The blocks take copies, so formatting must come before filling.
        ret_format_summary(case_, ledger_, summary_);
        fill_summary_blocks();
        blk(74).y = vga ? 300 : 50;
        blk(75).y = 405;
        break;
    default:
        break;
    }
}

void SlideDeck::fill_summary_blocks() {
    set_lines(77, {summary_.title});
    set_lines(78, {summary_.prompt});
    set_lines(73, lines_of(summary_.figures));
    set_lines(74, lines_of(summary_.protection));
    set_lines(79, lines_of(summary_.retirement));
    set_lines(81, lines_of(summary_.retirement));
}

int SlideDeck::show_slide(int slide, bool redraw) {
    adjust(slide);
    const std::vector<ScriptStep> script = slide_script(slide, screen_.vga(), screen_.lcd());
    return script_run(screen_, script, progress_[static_cast<std::size_t>(slide)], redraw);
}

void SlideDeck::recalculate() {
    // The order matters: the incomes come from the rebuilt ledger, and the blocks hold copies of
    // the finished lines. Block 73 keeps its old lines until adjust runs for this slide again.
    ledger_build(case_.Illustration, &ledger_, 0, case_.TaxRate / 100.0);
    ret_format_retirement_lines(case_, ledger_, summary_);
    set_lines(79, lines_of(summary_.retirement));
    set_lines(81, lines_of(summary_.retirement));
    gfx::Kit& k = kit();
    k.draw().fill_pattern = 1;
    if (screen_.vga()) {
        k.draw().fill_colour = 1;
        // The old amounts are painted over first, or the new ones would be drawn on top of them.
        // The two bands start at x = 400, which spares what stands to the left.
        k.rectangle(400, 190, 620, 225, gfx::filled);
        k.rectangle(400, 250, 620, 290, gfx::filled);
        screen_.text_shadow(79);
    } else {
        k.draw().fill_colour = screen_.lcd() ? 1 : 0;
        k.rectangle(50, 96, 620, 160, gfx::filled);
        screen_.text_shadow(81);
        // The area reaches into the footnote's first line (drawn from row 158): draw it again.
        screen_.text_shadow(80);
    }
}

bool SlideDeck::edit_tax_rate() {
    gfx::Kit& k = kit();
    const bool vga = screen_.vga();
    int background = 1;
    int colour = 14;
    if (!vga) {
        background = screen_.lcd() ? 1 : 0;
        colour = screen_.lcd() ? 0 : 1;
    }
    const gfx::Font* font = screen_.font(FontRole::summary);
    const int y = screen_.scale_y(kFieldTop);
    // Three neighbouring rows make the line; the same call in the background colour removes it.
    const auto underline = [&](int c) {
        k.draw().colour = c;
        for (int i = 0; i < 3; ++i) {
            const int row = screen_.scale_y(kFieldTop + i);
            k.line(kFieldRight - 24, row, kFieldRight, row);
        }
    };
    const auto show = [&](const std::string& text, int c) {
        screen_.set_text_style(font, c, background, gfx::align_right, gfx::align_bottom);
        k.put_text(kFieldRight, y, text);
    };
    underline(vga ? 4 : colour);
    NumberField field(case_.TaxRate, kFieldWidth);
    show(field.text(), colour);
    for (;;) {
        const KeyCode key = kbd_get_key();
        g_show_key = key;
        // key() changes the text in place, so the old one is kept to be erased by drawing it again
        // in the background colour.
        const std::string before = field.text();
        const NumberField::Answer a = field.key(key);
        if (a == NumberField::Answer::ends) {
            break;
        }
        if (a == NumberField::Answer::refused) {
            err_beep();
            continue;
        }
        show(before, background);
        show(field.text(), colour);
    }
    underline(background);
    // Values are compared: typing 28 over 28 is no change and saves a rebuild, while an emptied
    // field is stored as 0.
    const bool changed = field.changed();
    case_.TaxRate = static_cast<std::int16_t>(field.value());
    return changed;
}

void SlideDeck::tax_rate_entry() {
    g_show_key = 0;
    const gfx::Font* font = screen_.font(FontRole::summary);
    const bool vga = screen_.vga();
    const int colour = vga ? 14 : (screen_.lcd() ? 0 : 1);
    screen_.set_text_style(font, colour, vga ? 1 : 0, gfx::align_left, gfx::align_bottom);
    // The digits end at x = 558, so the sign sits just right of them and stays put while the
    // number is redrawn.
    kit().put_text(560, vga ? 62 : 25, "%");
    for (;;) {
        // The rate is applied before the key is looked at, so leaving with Esc still keeps and
        // shows a new rate. Other ending keys, such as Enter or Tab, start the entry again with
        // the rate just stored.
        if (edit_tax_rate()) {
            recalculate();
        }
        switch (g_show_key) {
        case KEY_ESC:
        case KEY_HOME:
        case KEY_PGUP:
        case KEY_END:
        case KEY_PGDN:
            return;
        default:
            break;
        }
    }
}

} // namespace qrv::rtv
