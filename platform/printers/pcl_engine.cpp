/*
 * Renders the page engine's runs, bands and raster passes as PCL commands. Each drawing call first
 * moves the cursor to an absolute position, so it does not depend on where the previous one ended.
 * The font is the one state carried between calls: it is sent again only when the style changes,
 * and starting a document forgets it.
 */
#include "platform/printers/pcl_engine.h"

#include "platform/printers/page_engine.h"

namespace qrv::printers {
namespace {

constexpr std::uint8_t ESC = 0x1B;

bool pcl_resolution(int dpi) {
    return dpi == 75 || dpi == 100 || dpi == 150 || dpi == 300;
}

class PclEngine final : public PageEngine {
public:
    using PageEngine::PageEngine;

private:
    void cmd(std::string_view body) {
        emit(ESC);
        emit(body);
    }
    // Cursor to a position given in 1/7200 inch (PCL takes decipoints, 1/720 inch).
    void move_to(long x, long y) {
        cmd("&a");
        emit_tenths(x);
        emit('h');
        emit_tenths(y);
        emit('V');
    }
    void raster_rows(long x, long top, int dpi, int rows, std::size_t row_bytes,
                     const std::vector<std::uint8_t>& bits);

    void begin_document() override {
        cmd("E");    // printer reset
        cmd("&l2A"); // letter paper
        cmd("&l0E"); // no top margin: positions are measured from the top of the sheet
        cmd("(10U"); // PC-8 symbol set, the characters of the reports
        font_ = TextStyle{};
        // The reset has dropped the printer's font, so the first run must send its own even if its
        // style equals the default.
        font_valid_ = false;
    }
    void end_document(int) override { cmd("E"); }
    void begin_page(int) override {}
    void end_page(int) override { emit('\f'); }

    void draw_text(const TextRun& run) override {
        const TextStyle& s = run.style;
        if (!font_valid_ || !(font_ == s)) {
            // Double width comes out as half the pitch: an advance of 720 leads to 100 tenths, or
            // 10 characters per inch, and 1440 to 50 tenths, or 5.
            const long pitch10 = 72000L * 10 / run.advance; // characters per ten inches
            cmd("(s0p");
            emit_tenths(pitch10 / 10);
            emit('h');
            emit(s.quote ? "1s" : "0s");
            emit(s.bold ? "3b" : "0b");
            emit("4099T"); // Courier
            cmd(s.mark ? "&d0D" : "&d@");
            font_ = s;
            font_valid_ = true;
        }
        move_to(run.x, run.baseline);
        for (char c : run.text) {
            emit(static_cast<std::uint8_t>(c));
        }
    }

    // No inversion here, unlike draw_raster: a set bit in a band is already a dot.
    void draw_band(const BitBand& band) override {
        raster_rows(band.x, band.top, setup_.hres, 8, (band.columns.size() + 7) / 8,
                    band_rows(band));
    }

    void draw_raster(long x, long top, const PrinterGraphicsMode& mode,
                     const std::uint8_t* rows) override {
        // A set bit of the pass is white; PCL prints set bits: invert.
        const std::size_t row_bytes = raster_line_bytes(mode);
        std::vector<std::uint8_t> bits(row_bytes * mode.lines_per_pass);
        bool any = false;
        for (std::size_t i = 0; i < bits.size(); ++i) {
            bits[i] = static_cast<std::uint8_t>(~rows[i]);
            any = any || bits[i] != 0;
        }
        // Bits past the last dot would print as black if the inversion set them. With 1004 dots in
        // 126 bytes, 4 bits are spare and the mask for the last byte is 0xF0.
        const int spare = static_cast<int>(row_bytes * 8) - mode.dots_per_line;
        if (spare > 0) {
            for (std::size_t r = 0; r < mode.lines_per_pass; ++r) {
                bits[r * row_bytes + row_bytes - 1] &= static_cast<std::uint8_t>(0xFF << spare);
            }
        }
        if (any) {
            raster_rows(x, top, mode.hdpi, mode.lines_per_pass, row_bytes, bits);
        }
    }

    TextStyle font_;
    bool font_valid_ = false;
};

void PclEngine::raster_rows(long x, long top, int dpi, int rows, std::size_t row_bytes,
                            const std::vector<std::uint8_t>& bits) {
    move_to(x, top);
    // The resolution has to come before the start of raster graphics, as PCL does not accept a
    // change within it.
    cmd("*t");
    emit_number(dpi);
    emit('R');
    cmd("*r1A"); // start at the cursor
    for (int r = 0; r < rows; ++r) {
        // Trailing blank bytes need not be sent.
        std::size_t used = row_bytes;
        while (used > 0 && bits[static_cast<std::size_t>(r) * row_bytes + used - 1] == 0) {
            --used;
        }
        // A blank row still sends a transfer of 0 bytes, which moves down one row and keeps the
        // rows below in place.
        cmd("*b");
        emit_number(static_cast<long>(used));
        emit('W');
        for (std::size_t i = 0; i < used; ++i) {
            emit(bits[static_cast<std::size_t>(r) * row_bytes + i]);
        }
    }
    cmd("*rB");
}

} // namespace

std::unique_ptr<Engine> make_pcl_engine(const EngineSetup& setup, PrinterRawPut out) {
    // One PCL command sets the raster resolution for both directions, so horizontal and vertical
    // must be equal. Setups with colour or several planes are refused, since the renderer sends a
    // single black plane.
    if (!pcl_resolution(setup.hres) || setup.vres != setup.hres || setup.cell_cpi10 <= 0 ||
        setup.planes != 1 || setup.colour) {
        return nullptr;
    }
    for (const PrinterGraphicsMode& mode : setup.modes) {
        if (!pcl_resolution(mode.hdpi) || mode.vdpi != mode.hdpi || mode.lines_per_pass == 0 ||
            mode.dots_per_line == 0) {
            return nullptr;
        }
    }
    return std::make_unique<PclEngine>(setup, std::move(out));
}

} // namespace qrv::printers
