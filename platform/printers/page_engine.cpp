/*
 * Keeps the print position and turns the stream of characters, bit-image columns and raster passes
 * into drawing calls on a derived class. Characters collect in run_ and columns in band_, and both
 * are drawn when a line ends or when something forces a flush. The document and page are opened
 * just before the first thing drawn on them, so begin_document and begin_page always come before a
 * draw call. Line feeds, form feeds and the end of the job close pages in the matching order.
 */
#include "platform/printers/page_engine.h"

#include <algorithm>

namespace qrv::printers {

// Starts from white paper, and each ink removes one primary: cyan red, magenta green, yellow blue.
// Code 6 is cyan and yellow, which leaves (0, 255, 0). Bits above the lowest three are ignored.
std::array<std::uint8_t, 3> ribbon_rgb(int code) {
    code &= 7;
    if (code == 0) {
        return {0, 0, 0};
    }
    const bool magenta = (code & 1) != 0;
    const bool cyan = (code & 2) != 0;
    const bool yellow = (code & 4) != 0;
    return {static_cast<std::uint8_t>(cyan ? 0 : 255), static_cast<std::uint8_t>(magenta ? 0 : 255),
            static_cast<std::uint8_t>(yellow ? 0 : 255)};
}

// The colour codes are themselves ink masks, so OR-ing the codes of the passes adds their inks.
// Passes 1 and 2 arrive as pass_codes 6 and give 3.
int ribbon_mix(unsigned pass_codes) {
    if ((pass_codes & 1U) != 0) {
        return 0;
    }
    int inks = 0;
    for (int code = 1; code < 8; ++code) {
        if ((pass_codes >> code & 1U) != 0) {
            inks |= code;
        }
    }
    return inks == 0 ? -1 : inks;
}

std::array<std::uint8_t, 3> raster_rgb(int index) {
    static constexpr std::uint8_t table[16][3] = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
    const auto& c = table[index & 15];
    return {c[0], c[1], c[2]};
}

// Turns columns into rows. Ten columns need 2 bytes a row, 16 in all, and column 9 holding 0x40
// sets row 1, byte 1 * 2 + 1 = 3, to 0x40. Padding bits at the end of a row stay 0, and an empty
// band gives an empty result.
std::vector<std::uint8_t> band_rows(const BitBand& band) {
    const std::size_t width = band.columns.size();
    const std::size_t row_bytes = (width + 7) / 8;
    std::vector<std::uint8_t> bits(row_bytes * 8, 0);
    for (std::size_t x = 0; x < width; ++x) {
        for (int y = 0; y < 8; ++y) {
            if ((band.columns[x] & (0x80 >> y)) != 0) {
                bits[static_cast<std::size_t>(y) * row_bytes + x / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return bits;
}

PageEngine::PageEngine(const EngineSetup& setup, PrinterRawPut out)
    : SessionEngine(setup, std::move(out)) {
    for (auto& layer : band_) {
        // Layers keep this length for good, and put_columns clips against it. A negative width
        // leaves them empty.
        layer.assign(static_cast<std::size_t>(std::max(setup_.line_dots, 0)), 0);
    }
    top_ = kTopMargin;
    for (int i = 0; i < 16; ++i) {
        palette_[static_cast<std::size_t>(i)] = raster_rgb(i);
    }
}

// A 7-byte entry gives red, green and blue in bytes 1 to 3; a null one restores the standard
// colour.
void PageEngine::set_palette(int index, const std::uint8_t* entry) {
    if (index < 0 || index > 15) {
        return;
    }
    palette_[static_cast<std::size_t>(index)] =
        entry != nullptr ? std::array<std::uint8_t, 3>{entry[1], entry[2], entry[3]}
                         : raster_rgb(index);
    palette_changed();
}

// In 1/7200 inch: a cpi10 of 100 gives 720, and 170 gives 423 after rounding down. Pitches outside
// 0 to 2 are clamped.
long PageEngine::char_advance(const TextStyle& style) const {
    const int cpi10 = setup_.cpi10[std::clamp(style.pitch, 0, 2)];
    const long advance = cpi10 > 0 ? 72000L / cpi10 : 720;
    return style.wide ? 2 * advance : advance;
}

// Centres the line on the sheet: 960 dots at 120 per inch are 57600 units wide, which leaves 1800
// on the left. A line wider than the page starts at 0.
long PageEngine::line_left() const {
    return std::max(0L, (kPageWidth - static_cast<long>(setup_.line_dots) * dot_width()) / 2);
}

void PageEngine::reset_printer() {
    // Pending marks are drawn first, since they belong to the state before the reset. The open
    // page and the vertical position are kept.
    flush();
    style_ = TextStyle{};
    x_ = 0;
}

// Called right before drawing, so blank lines alone open no page. Page numbers start at 1.
void PageEngine::ensure_page() {
    if (!document_open_) {
        document_open_ = true;
        begin_document();
    }
    if (!page_open_) {
        page_open_ = true;
        ++pages_;
        begin_page(pages_);
    }
}

void PageEngine::flush_text() {
    if (run_.text.empty()) {
        return;
    }
    ensure_page();
    draw_text(run_);
    // Only the text is cleared. An empty text is what makes put_char set the other fields of the
    // run afresh.
    run_.text.clear();
}

void PageEngine::flush_band() {
    // A negative band_first_ means no dot is waiting.
    if (band_first_ < 0) {
        return;
    }
    ensure_page();
    const auto first = static_cast<std::size_t>(band_first_);
    const auto count = static_cast<std::size_t>(band_last_ - band_first_ + 1);
    // One band per colour the dots show once the passes are combined.
    std::array<BitBand, 8> mixes;
    std::array<bool, 8> used{};
    for (int code = 0; code < 8; ++code) {
        BitBand& band = mixes[static_cast<std::size_t>(code)];
        band.x = line_left() + band_first_ * dot_width();
        band.top = top_;
        band.colour = code;
        band.columns.assign(count, 0);
    }
    for (std::size_t i = 0; i < count; ++i) {
        for (int row = 0; row < 8; ++row) {
            const auto bit = static_cast<std::uint8_t>(0x80 >> row);
            // Collects, for one dot, which layers have it set. A dot in layers 1 and 4 gives 2 +
            // 16 = 18, which mixes to colour 5.
            unsigned passes = 0;
            for (std::size_t code = 0; code < 8; ++code) {
                passes |= (band_[code][first + i] & bit) != 0 ? 1U << code : 0U;
            }
            const int mix = ribbon_mix(passes);
            if (mix >= 0) {
                mixes[static_cast<std::size_t>(mix)].columns[i] |= bit;
                used[static_cast<std::size_t>(mix)] = true;
            }
        }
    }
    for (std::size_t code = 0; code < 8; ++code) {
        if (used[code]) {
            BitBand& band = mixes[code];
            // Blank columns at both ends are cut off and x moves by those cut on the left. Columns
            // 00 00 18 00 give lead 2 and trail 1, leaving one column. A used band has at least
            // one set dot, so the two cuts cannot overlap.
            const auto lead =
                static_cast<std::size_t>(std::find_if(band.columns.begin(), band.columns.end(),
                                                      [](std::uint8_t b) { return b != 0; }) -
                                         band.columns.begin());
            const auto trail =
                static_cast<std::size_t>(std::find_if(band.columns.rbegin(), band.columns.rend(),
                                                      [](std::uint8_t b) { return b != 0; }) -
                                         band.columns.rbegin());
            band.columns.erase(band.columns.end() - static_cast<std::ptrdiff_t>(trail),
                               band.columns.end());
            band.columns.erase(band.columns.begin(),
                               band.columns.begin() + static_cast<std::ptrdiff_t>(lead));
            band.x += static_cast<long>(lead) * dot_width();
            draw_band(band);
        }
        // Clears each layer, even where no band of its own colour was drawn: dots of layers 1 and
        // 4 may all have gone into band 5 and would otherwise print again on the next line.
        std::fill_n(band_[code].begin() + static_cast<std::ptrdiff_t>(first), count, 0);
    }
    band_first_ = -1;
    band_last_ = -1;
}

void PageEngine::flush() {
    flush_text();
    flush_band();
}

void PageEngine::start_line_output(bool graphics) {
    if (!at_line_start_) {
        return;
    }
    at_line_start_ = false;
    if (graphics) {
        // The margin is reduced to whole dots before it is scaled, so x_ falls on a column
        // boundary. A margin of 10 at 120 dots per inch and a cell_cpi10 of 100 is 120 dots, or
        // 7200 units.
        x_ = static_cast<long>(margin_) * 10 * setup_.hres / setup_.cell_cpi10 * dot_width();
    } else {
        x_ = margin_ * char_advance(style_);
    }
}

void PageEngine::put_char(std::uint8_t ch) {
    switch (ch) {
    case '\n':
        line_feed();
        return;
    case '\f':
        form_feed();
        return;
    case '\r':
        carriage_return();
        return;
    default:
        break;
    }
    if (ch < ' ') {
        return; // no other control codes reach the page
    }
    start_line_output(false);
    const long advance = char_advance(style_);
    const long line_height = eight_lpi_ ? 900 : 1200;
    // In a graphics line, text is kept within the 8-dot height: at 72 dots per inch that is 800
    // units instead of 1200.
    const long height =
        in_graphics_ ? std::min(line_height, 8 * kUnitsPerInch / setup_.vres) : line_height;
    const long baseline = top_ + height * 5 / 6;
    const long expected_x = run_.x + static_cast<long>(run_.text.size()) * run_.advance;
    // The run goes on only if the character has the same style and baseline and lands exactly
    // where the run ends. Anything else, such as a move back over printed text, starts a new run.
    if (run_.text.empty() || !(run_.style == style_) || run_.baseline != baseline ||
        expected_x != line_left() + x_) {
        flush_text();
        run_.x = line_left() + x_;
        run_.baseline = baseline;
        run_.advance = advance;
        run_.style = style_;
    }
    run_.text.push_back(static_cast<char>(ch));
    x_ += advance;
}

void PageEngine::carriage_return() {
    flush_text(); // the passes of a line stay together until the line ends
    x_ = 0;
    at_line_start_ = true;
}

void PageEngine::line_feed() {
    flush();
    const long pitch = in_graphics_ ? 8 * kUnitsPerInch / setup_.vres : (eight_lpi_ ? 900 : 1200);
    top_ += pitch;
    x_ = 0;
    at_line_start_ = true;
    // A line that ends exactly at the page height still fits: at a pitch of 1200, a top of 78000
    // stays and the next feed changes the page. With no page open, only the position returns to
    // the top.
    if (top_ + pitch > kPageHeight) {
        // The next line at this spacing would not fit whole on the sheet: it goes on the next
        // one, as on fan-fold paper.
        if (page_open_) {
            end_page(pages_);
            page_open_ = false;
        }
        top_ = kTopMargin;
    }
}

void PageEngine::form_feed() {
    flush();
    ensure_page(); // a form feed on an empty page still ejects a sheet
    end_page(pages_);
    page_open_ = false;
    top_ = kTopMargin;
    x_ = 0;
    at_line_start_ = true;
    eight_lpi_ = false; // every page starts at six lines per inch
}

// The flush comes first because it may itself open the document and page that are closed next. If
// nothing was drawn, no end call is made. The counters are then reset for another job.
void PageEngine::finish_document() {
    flush();
    if (page_open_) {
        end_page(pages_);
        page_open_ = false;
    }
    if (document_open_) {
        end_document(pages_);
        document_open_ = false;
    }
    pages_ = 0;
    top_ = kTopMargin;
    x_ = 0;
    at_line_start_ = true;
}

void PageEngine::put_columns(int count, const std::uint8_t* bytes, std::uint8_t fill) {
    if (count <= 0) {
        return;
    }
    flush_text();
    start_line_output(true);
    const long first = x_ / dot_width();
    for (int i = 0; i < count; ++i) {
        const long col = first + i;
        const std::uint8_t byte = bytes != nullptr ? bytes[i] : fill;
        std::vector<std::uint8_t>& layer = band_[static_cast<std::size_t>(style_.colour & 7)];
        // Columns outside the line are dropped, but x_ still advances over them. Zero bytes do not
        // widen the band, so blank columns alone never open a page.
        if (col < 0 || col >= static_cast<long>(layer.size()) || byte == 0) {
            continue;
        }
        layer[static_cast<std::size_t>(col)] |= byte;
        band_first_ =
            band_first_ < 0 ? static_cast<int>(col) : std::min(band_first_, static_cast<int>(col));
        band_last_ = std::max(band_last_, static_cast<int>(col));
    }
    x_ += count * dot_width();
}

void PageEngine::tab(int column) {
    flush();
    x_ = column * char_advance(style_);
}

// Needs no flush, because put_char compares the style of each character with that of the run.
void PageEngine::set_type_style(TypeStyle style, bool on) {
    // In the order of TypeStyle.
    static constexpr bool TextStyle::*kFlags[] = {&TextStyle::bold, &TextStyle::wide,
                                                  &TextStyle::mark, &TextStyle::quote};
    style_.*kFlags[static_cast<std::size_t>(style)] = on;
}

void PageEngine::set_colour(int code) {
    // The band is not flushed: its dots already lie in the layer of their own colour and must wait
    // for the line's other passes to be mixed.
    flush_text();
    style_.colour = code;
}

void PageEngine::skip_dots(int dots) {
    flush_text();
    start_line_output(true);
    x_ += std::max(0, dots) * dot_width();
}

// A raster page starts at the current line.
void PageEngine::raster_page_begun() {
    flush();
    carriage_return();
}

// The pass is centred on the printable width; the position moves below it.
void PageEngine::raster_pass(const PrinterGraphicsMode& mode, const std::uint8_t* rows) {
    ensure_page();
    // A point is 100 units, so a raster 540 points wide starts at (61200 - 54000) / 2 = 3600.
    const long left = std::max(0L, (kPageWidth - setup_.raster_width_pt * 100L) / 2);
    draw_raster(left, top_, mode, rows);
    top_ += mode.lines_per_pass * kUnitsPerInch / mode.vdpi;
}

} // namespace qrv::printers
