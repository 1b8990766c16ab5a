// The common part of the page printers (PCL, PostScript, the recorder): they place every mark
// themselves, so this class follows the print position on a letter-size page in 1/7200 inch,
// gathers text into runs of one style and bit images into a line of 8-dot columns per pass,
// and hands finished runs, passes, raster passes and page and document ends to the renderer.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/printers/engine.h"

namespace qrv::printers {

inline constexpr long kUnitsPerInch = 7200;
inline constexpr long kPageWidth = 85 * kUnitsPerInch / 10;
inline constexpr long kPageHeight = 11 * kUnitsPerInch;
// The first line's top. A sixth of an inch leaves room for 64 lines at 6 lines per inch (10 2/3
// inches), the reports' 63-line pages with their footer line, and keeps the same sixth free at
// the bottom, where page printers cannot print.
inline constexpr long kTopMargin = kUnitsPerInch / 6;

struct TextStyle {
    int pitch = 0;
    bool bold = false;
    bool wide = false;
    bool mark = false;  // underlined
    bool quote = false; // italic
    int colour = 0;
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    long x = 0;        // left edge
    long baseline = 0; // from the top of the page
    long advance = 0;  // width of one character
    TextStyle style;
    std::string text;
};

// Columns of 8 dots (bit 7 on top) at the bit-image resolution, drawn in one colour.
struct BitBand {
    long x = 0;
    long top = 0;
    int colour = 0;
    std::vector<std::uint8_t> columns;
};

// RGB of a colour code of the bit-image passes: 0 black; otherwise bit 0 magenta, bit 1 cyan
// and bit 2 yellow ink (6 green, 3 violet, 5 red; 7, all three inks, is black).
std::array<std::uint8_t, 3> ribbon_rgb(int code);
// The colour code a dot shows when it is struck in the passes of `pass_codes` (bit c set: set in
// the pass of code c), as inks overprint on a colour ribbon: the black pass covers everything,
// otherwise the inks of the passes add up (green over violet is all three inks: black); -1 for
// a dot of no pass.
int ribbon_mix(unsigned pass_codes);
// RGB of a 4-bit raster colour in the standard 16-colour palette (0 black, 15 white).
std::array<std::uint8_t, 3> raster_rgb(int index);

class PageEngine : public Engine {
public:
    PageEngine(const EngineSetup& setup, PrinterRawPut out);
    std::int32_t call(int fn, const PrnArgs& args) override;

protected:
    virtual void begin_document() = 0;
    virtual void end_document(int pages) = 0;
    virtual void begin_page(int page) = 0;
    virtual void end_page(int page) = 0;
    virtual void draw_text(const TextRun& run) = 0;
    virtual void draw_band(const BitBand& band) = 0;
    // One pass of raster rows at the mode's resolution, top left corner at (x, top).
    virtual void draw_raster(long x, long top, const PrinterGraphicsMode& mode,
                             const std::uint8_t* rows) = 0;
    virtual void set_palette(int index, const std::uint8_t* entry);

    bool in_session() const { return in_session_; }
    long char_advance(const TextStyle& style) const;
    long line_left() const; // left edge of a printed line
    // The mode of the raster page being printed, null outside one.
    const PrinterGraphicsMode* raster_mode() const {
        return raster_mode_ < 0 ? nullptr : &setup_.modes[static_cast<std::size_t>(raster_mode_)];
    }

private:
    // The calls of each kind; nothing when the function is not of that kind.
    std::optional<std::int32_t> session_call(int fn);
    std::int32_t offline_answer(int fn) const;
    std::optional<std::int32_t> text_call(int fn, const PrnArgs& a);
    std::optional<std::int32_t> style_call(int fn, const PrnArgs& a);
    std::optional<std::int32_t> graphics_call(int fn, const PrnArgs& a);
    std::optional<std::int32_t> raster_call(int fn, const PrnArgs& a);
    void ensure_page();
    void flush_text();
    void flush_band();
    void flush();
    void start_line_output(bool graphics);
    void put_char(std::uint8_t ch);
    void carriage_return();
    void line_feed();
    void form_feed();
    void finish_document();
    void gfx_columns(int count, const std::uint8_t* bytes, std::uint8_t fill);
    void reset_state();
    long dot_width() const { return kUnitsPerInch / setup_.hres; }

    bool in_session_ = false;
    bool document_open_ = false;
    bool page_open_ = false;
    int pages_ = 0;

    TextStyle style_;
    int margin_ = 0;
    bool eight_lpi_ = false;
    bool in_graphics_ = false;
    bool at_line_start_ = true;
    long x_ = 0;   // from the line's left edge
    long top_ = 0; // top of the current line, from the top of the page

    TextRun run_;
    // The current line's bit-image columns, one layer per colour code: the passes of a line are
    // combined when the line is finished.
    std::array<std::vector<std::uint8_t>, 8> band_;
    int band_first_ = -1;
    int band_last_ = -1;
    int raster_mode_ = -1;
};

} // namespace qrv::printers
