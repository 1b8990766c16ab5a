// The common part of the page printers (PCL, PostScript, the recorder): they place every mark
// themselves, so this class follows the print position on a letter-size page in 1/7200 inch,
// gathers text into runs of one style and bit images into a line of 8-dot columns per pass,
// and hands finished runs, passes, raster passes and page and document ends to the renderer.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/printers/session_engine.h"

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

// Columns of 8 dots as 8 rows of dots (bit 7 leftmost), each row (width + 7) / 8 bytes.
std::vector<std::uint8_t> band_rows(const BitBand& band);

class PageEngine : public SessionEngine {
public:
    PageEngine(const EngineSetup& setup, PrinterRawPut out);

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
    // A palette entry changed (raster colours).
    virtual void palette_changed() {}

    long char_advance(const TextStyle& style) const;
    long line_left() const; // left edge of a printed line
    // The 16 raster colours: the standard palette, as PRN_PALETTE has changed it.
    const std::array<std::array<std::uint8_t, 3>, 16>& palette() const { return palette_; }

private:
    void reset_printer() override;
    void end_job() override { finish_document(); }
    void put_char(std::uint8_t ch) override;
    void new_line() override { line_feed(); }
    void carriage_return() override;
    void tab(int column) override;
    void set_pitch(int pitch) override { style_.pitch = pitch; }
    void set_type_style(TypeStyle style, bool on) override;
    void set_colour(int code) override;
    void set_palette(int index, const std::uint8_t* entry) override;
    void graphics_line_ended(bool) override { flush(); }
    void put_columns(int count, const std::uint8_t* bytes, std::uint8_t fill) override;
    void skip_dots(int dots) override;
    void raster_page_begun() override;
    void raster_pass(const PrinterGraphicsMode& mode, const std::uint8_t* rows) override;

    void ensure_page();
    void flush_text();
    void flush_band();
    void flush();
    void start_line_output(bool graphics);
    void line_feed();
    void form_feed();
    void finish_document();
    long dot_width() const { return kUnitsPerInch / setup_.hres; }

    bool document_open_ = false;
    bool page_open_ = false;
    int pages_ = 0;

    TextStyle style_;
    long x_ = 0;   // from the line's left edge
    long top_ = 0; // top of the current line, from the top of the page

    TextRun run_;
    // The current line's bit-image columns, one layer per colour code: the passes of a line are
    // combined when the line is finished.
    std::array<std::vector<std::uint8_t>, 8> band_;
    int band_first_ = -1;
    int band_last_ = -1;
    std::array<std::array<std::uint8_t, 3>, 16> palette_{};
};

} // namespace qrv::printers
