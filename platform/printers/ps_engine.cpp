/*
 * Writes the document as PostScript program text: operands in points, followed by the short
 * procedures that the prolog defines once. Positions come in 1/7200 inch, measured down from the
 * top edge, and go out measured up from the bottom edge. The colour, font and palette last sent
 * are remembered so that they are not repeated without need, and begin_page resets that memory so
 * that no page relies on an earlier one. The factory at the end refuses setups whose dots are not
 * a whole number of units.
 */
#include "platform/printers/ps_engine.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "platform/printers/page_engine.h"
#include "platform/printers/ps_filters.h"

namespace qrv::printers {
namespace {

// BM and RI take x, y, width and height in points, then the size in dots; "4 2 roll" brings x and
// y to the top for translate and leaves the two lengths for scale. The image matrix with its
// negative height puts the first row at the top. RI keeps the base-85 filter under the name src so
// that flushfile can read on to the end mark after the image, or leftover data would be run as
// program text.
constexpr std::string_view kProlog =
    "%%BeginProlog\n"
    "/BM { /hx exch def /h exch def /w exch def gsave 4 2 roll translate scale\n"
    "  w h true [w 0 0 h neg 0 h] hx imagemask grestore } bind def\n"
    "/RI { /bpc exch def /h exch def /w exch def gsave 4 2 roll translate scale\n"
    "  /src currentfile /ASCII85Decode filter def\n"
    "  bpc 4 eq { [/Indexed /DeviceRGB 15 pal] } { /DeviceGray } ifelse setcolorspace\n"
    "  << /ImageType 1 /Width w /Height h /BitsPerComponent bpc\n"
    "     /Decode bpc 4 eq { [0 15] } { [0 1] } ifelse /ImageMatrix [w 0 0 h neg 0 h]\n"
    "     /DataSource src /RunLengthDecode filter >> image\n"
    "  src flushfile grestore } bind def\n"
    "/FS { findfont exch makefont setfont } bind def\n"
    "/UL { gsave 0.5 setlinewidth newpath moveto 0 rlineto stroke grestore } bind def\n"
    "%%EndProlog\n";

class PsEngine final : public PageEngine {
public:
    using PageEngine::PageEngine;

private:
    // A length in 1/7200 inch as points with two decimals.
    void points(long units) {
        // The sign is written first because the remainder of a negative number is negative too and
        // would put a second minus behind the point.
        if (units < 0) {
            emit('-');
            units = -units;
        }
        emit_number(units / 100);
        if (units % 100 != 0) {
            char frac[4];
            std::snprintf(frac, sizeof frac, "%02ld", units % 100);
            emit('.');
            // A trailing zero is dropped: 1250 units become 12.5, 1205 become 12.05, and 1200 take
            // no fraction at all.
            emit(frac[1] == '0' ? std::string_view(frac, 1) : std::string_view(frac, 2));
        }
    }
    void sp() { emit(' '); }
    void hex(const std::vector<std::uint8_t>& bytes) {
        static constexpr char digits[] = "0123456789abcdef";
        emit('<');
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // A line break after 36 bytes, which are 72 digits, keeps the lines short; PostScript
            // ignores white space inside a hex string.
            if (i > 0 && i % 36 == 0) {
                emit('\n');
            }
            emit(static_cast<std::uint8_t>(digits[bytes[i] >> 4]));
            emit(static_cast<std::uint8_t>(digits[bytes[i] & 15]));
        }
        emit('>');
    }
    void colour(const std::array<std::uint8_t, 3>& rgb) {
        if (rgb == colour_) {
            return;
        }
        colour_ = rgb;
        for (std::uint8_t c : rgb) {
            // Scales 0-255 to hundredths, rounded down, which points then prints as a fraction:
            // 255 gives 1 and 128 gives 0.5.
            points(c * 100L / 255);
            sp();
        }
        emit("setrgbcolor\n");
    }
    void palette_changed() override { palette_sent_ = false; }
    // Places an image of w by h dots at (x, top) whose dots measure (dx, dy) units.
    void image_box(long x, long top, long w, long h, long dx, long dy) {
        points(x);
        sp();
        // PostScript places the box by its lower left corner, so the height of the image is taken
        // off as well as its distance from the top.
        points(kPageHeight - top - h * dy);
        sp();
        points(w * dx);
        sp();
        points(h * dy);
        sp();
        emit_number(w);
        sp();
        emit_number(h);
        sp();
    }

    void begin_document() override {
        emit("%!PS-Adobe-3.0\n%%Pages: (atend)\n%%BoundingBox: 0 0 612 792\n%%EndComments\n");
        emit(kProlog);
        emit("%%BeginSetup\n<< /PageSize [612 792] >> setpagedevice\n%%EndSetup\n");
    }
    void end_document(int pages) override {
        emit("%%Trailer\n%%Pages: ");
        emit_number(pages);
        emit("\n%%EOF\n");
    }
    void begin_page(int page) override {
        emit("%%Page: ");
        emit_number(page);
        sp();
        emit_number(page);
        emit("\n");
        // Black is the colour PostScript starts a page with after showpage, so black marks need no
        // setrgbcolor until another colour has been used.
        colour_ = {0, 0, 0};
        font_valid_ = false;
        palette_sent_ = false;
    }
    void end_page(int) override { emit("showpage\n"); }

    void draw_text(const TextRun& run) override {
        const TextStyle& s = run.style;
        colour(ribbon_rgb(s.colour));
        // A run at 10 characters an inch advances 720 units, which gives a size of 1200, or 12
        // points. A wide run advances 1440 and gets the same size, but its matrix is stretched to
        // twice the width, so the height of the letters stays the same.
        if (!font_valid_ || !(font_ == s) || font_advance_ != run.advance) {
            // Courier advances 0.6 of its size.
            const long size = run.advance * (s.wide ? 1 : 2) * 10 / 12;
            emit('[');
            points(s.wide ? 2 * size : size);
            emit(" 0 0 ");
            points(size);
            emit(" 0 0] /Courier");
            if (s.bold || s.quote) {
                emit('-');
                emit(s.bold ? "Bold" : "");
                emit(s.quote ? "Oblique" : "");
            }
            emit(" FS\n");
            font_ = s;
            font_advance_ = run.advance;
            font_valid_ = true;
        }
        points(run.x);
        sp();
        points(kPageHeight - run.baseline);
        emit(" moveto (");
        for (char c : run.text) {
            const auto b = static_cast<std::uint8_t>(c);
            // Brackets and the backslash have a meaning inside a PostScript string and need a
            // backslash before them.
            if (b == '(' || b == ')' || b == '\\') {
                emit('\\');
                emit(b);
            } else if (b < 32 || b > 126) {
                // Three octal digits are written even for small values, so that a digit following
                // in the text is not read as part of the code; with the backslash and the final
                // zero they fill the five bytes.
                char oct[5];
                std::snprintf(oct, sizeof oct, "\\%03o", b);
                emit(oct);
            } else {
                emit(b);
            }
        }
        emit(") show\n");
        if (s.mark) {
            points(static_cast<long>(run.text.size()) * run.advance);
            sp();
            points(run.x);
            sp();
            points(kPageHeight - run.baseline + 150);
            emit(" UL\n");
        }
    }

    void draw_band(const BitBand& band) override {
        // The mask paints its set bits in the current colour, so the colour has to be set before
        // the image.
        colour(ribbon_rgb(band.colour));
        image_box(band.x, band.top, static_cast<long>(band.columns.size()), 8,
                  kUnitsPerInch / setup_.hres, kUnitsPerInch / setup_.vres);
        hex(band_rows(band));
        emit(" BM\n");
    }

    // A raster pass as one image of run lengths in base-85 text; a pass that is white all over
    // leaves the paper as it is and is not sent.
    void draw_raster(long x, long top, const PrinterGraphicsMode& mode,
                     const std::uint8_t* rows) override {
        const std::size_t row_bytes = raster_line_bytes(mode);
        const std::span<const std::uint8_t> pass(rows, row_bytes * mode.lines_per_pass);
        // Index 15 stands for blank paper only while its palette entry is pure white; with another
        // colour there, a pass full of 0xFF bytes is visible and must be sent.
        const bool white_is_ff =
            setup_.planes == 1 || palette()[15] == std::array<std::uint8_t, 3>{255, 255, 255};
        if (white_is_ff &&
            std::all_of(pass.begin(), pass.end(), [](std::uint8_t b) { return b == 0xFF; })) {
            return;
        }
        // Sent only before a pass that is really drawn, once for the page and again after
        // palette_changed, because RI looks up /pal at the time it runs.
        if (setup_.planes == 4 && !palette_sent_) {
            emit("/pal <");
            static constexpr char digits[] = "0123456789abcdef";
            for (const auto& rgb : palette()) {
                for (std::uint8_t c : rgb) {
                    emit(static_cast<std::uint8_t>(digits[c >> 4]));
                    emit(static_cast<std::uint8_t>(digits[c & 15]));
                }
            }
            emit("> def\n");
            palette_sent_ = true;
        }
        image_box(x, top, mode.dots_per_line, mode.lines_per_pass, kUnitsPerInch / mode.hdpi,
                  kUnitsPerInch / mode.vdpi);
        // The number of planes serves as bits per component, 1 or 4, and RI chooses between grey
        // and palette colours by it.
        emit_number(setup_.planes);
        emit(" RI\n");
        // The data must follow the RI line directly, since RI reads it from the program file
        // itself. Run lengths are made first and base-85 text from them, the reverse of the order
        // in which RI decodes. Both buffers are members so that their memory is used again for the
        // next pass.
        runs_.clear();
        ps_run_length(pass, runs_);
        text_.clear();
        ps_ascii85(runs_, text_);
        emit(text_);
    }

    std::array<std::uint8_t, 3> colour_{0, 0, 0};
    TextStyle font_;
    long font_advance_ = 0;
    bool font_valid_ = false;
    bool palette_sent_ = false; // the page has the current palette as /pal
    std::vector<std::uint8_t> runs_;
    std::string text_;
};

// Dot sizes are computed by whole division, so a resolution that leaves a remainder would make
// images drift from their true size: 300 dpi gives 24 units a dot, while 7200 / 203 does not come
// out even.
bool divides_inch(int dpi) {
    return dpi > 0 && kUnitsPerInch % dpi == 0;
}

} // namespace

std::unique_ptr<Engine> make_ps_engine(const EngineSetup& setup, PrinterRawPut out) {
    if (!divides_inch(setup.hres) || !divides_inch(setup.vres) || setup.cell_cpi10 <= 0 ||
        (setup.planes != 1 && setup.planes != 4)) {
        return nullptr;
    }
    // One unusable mode refuses the whole setup, so drawing can divide by the resolutions without
    // checking them again.
    for (const PrinterGraphicsMode& mode : setup.modes) {
        if (!divides_inch(mode.hdpi) || !divides_inch(mode.vdpi) || mode.lines_per_pass == 0 ||
            mode.dots_per_line == 0) {
            return nullptr;
        }
    }
    return std::make_unique<PsEngine>(setup, std::move(out));
}

} // namespace qrv::printers
