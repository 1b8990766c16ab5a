#include "platform/printers/tests/sample_job.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace qrv::printers::test {
namespace {

// A graphics printer with the reports' text geometry: 10 and 12 characters per inch in pitches
// 0 and 1 on an 8-inch line, its own condensed pitch, a graphics cell of 10 characters per inch
// and raster pages 480 points wide.
EngineSetup graphics_printer(int condensed_cpi10, int condensed_columns, int hres, int vres,
                             int line_dots, std::vector<PrinterGraphicsMode> modes) {
    EngineSetup s;
    s.cpi10[0] = 100;
    s.cpi10[1] = 120;
    s.cpi10[2] = condensed_cpi10;
    s.columns[0] = 80;
    s.columns[1] = 96;
    s.columns[2] = condensed_columns;
    s.cell_cpi10 = 100;
    s.raster_width_pt = 480;
    s.page_limit = 72;
    s.graphics = true;
    s.hres = hres;
    s.vres = vres;
    s.line_dots = line_dots;
    s.modes = std::move(modes);
    return s;
}

} // namespace

EngineSetup escp9_setup() {
    return graphics_printer(171, 136, 120, 72, 960, {{60, 72, 8, 400}, {120, 72, 8, 800}});
}

EngineSetup escp24_setup() {
    return graphics_printer(171, 136, 120, 60, 960,
                            {{60, 180, 24, 400}, {120, 180, 24, 800}, {180, 180, 24, 1200}});
}

EngineSetup pcl_setup() {
    return graphics_printer(167, 133, 100, 100, 800,
                            {{75, 75, 1, 500}, {150, 150, 1, 1000}, {300, 300, 1, 2000}});
}

EngineSetup ps_setup() {
    EngineSetup s =
        graphics_printer(171, 136, 120, 72, 960, {{75, 75, 8, 500}, {150, 150, 8, 1000}});
    s.colour = true;
    s.planes = 4;
    return s;
}

Captured capture(std::string_view id, const EngineSetup& setup) {
    Captured c;
    auto* bytes = &c.bytes;
    c.engine = make_engine(id, setup, [bytes](std::uint8_t b) -> std::uint16_t {
        bytes->push_back(b);
        return 0;
    });
    return c;
}

void run_sample_job(Captured& c) {
    const EngineSetup& s = c.engine->setup();
    c.call(PRN_BEGIN_SESSION);
    c.call(PRN_RESET);
    // Page 1: text in three pitches, bold and wide.
    c.call(PRN_LEFT_MARGIN, 2);
    for (int pitch = 0; pitch < 3; ++pitch) {
        c.call(PRN_SET_PITCH, pitch);
        c.text("Pitch ");
        c.text(std::to_string(pitch));
        c.text("\r\n");
    }
    c.call(PRN_SET_PITCH, 0);
    c.call(PRN_BOLD_ON);
    c.text("Bold");
    c.call(PRN_BOLD_OFF);
    c.text(" and ");
    c.call(PRN_WIDE_ON);
    c.text("Wide");
    c.call(PRN_WIDE_OFF);
    c.text("\r\n");
    // A bullet and its text on one graphics line.
    c.call(PRN_GFX_BEGIN);
    c.call(PRN_GFX_BYTES, 6, 0, kBullet);
    c.call(PRN_GFX_END);
    c.text(" Item\r\n");
    // A rule of 20 character cells.
    c.call(PRN_GFX_BEGIN);
    c.call(PRN_GFX_RULE, 20, 8);
    c.call(PRN_GFX_END);
    c.text("\r\n");
    // A chart band: two passes over the same columns, then the black pass with a label.
    c.call(PRN_GFX_BEGIN);
    const std::uint8_t band[4] = {0xFF, 0x81, 0x81, 0xFF};
    if (s.colour) {
        c.call(PRN_COLOUR, 6);
        c.call(PRN_GFX_SKIP, 12);
        c.call(PRN_GFX_BYTES, 4, 0, band);
        c.call(PRN_CR);
    }
    c.call(PRN_COLOUR, 0);
    c.call(PRN_GFX_SKIP, 24);
    c.call(PRN_GFX_BYTES, 4, 0, band);
    c.text(" $100");
    c.call(PRN_CR);
    c.call(PRN_GFX_END);
    c.text("\n\r\f");
    // Page 2: a raster page of two passes, white but for a black block in its second quarter.
    c.call(PRN_RASTER_BEGIN, 0);
    const PrinterGraphicsMode& mode = s.modes.front();
    const std::size_t line = (static_cast<std::size_t>(mode.dots_per_line) * s.planes + 7) / 8;
    std::vector<std::uint8_t> pass(line * mode.lines_per_pass, 0xFF);
    for (std::size_t y = 0; y < mode.lines_per_pass; ++y) {
        for (std::size_t b = line / 4; b < line / 2; ++b) {
            pass[y * line + b] = 0x00;
        }
    }
    c.call(PRN_RASTER_LINES, 0, 0, pass.data());
    c.call(PRN_RASTER_LINES, 0, 0, pass.data());
    c.call(PRN_RASTER_END);
    c.text("\r\f");
    c.call(PRN_RESET);
    c.call(PRN_END_DOC);
    c.call(PRN_END_SESSION);
}

std::vector<std::uint8_t> golden(const std::string& name, const std::vector<std::uint8_t>& now) {
    const std::string path = std::string(QRV_PRINTERS_GOLDEN_DIR) + "/" + name;
    if (std::getenv("QRV_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(now.data()),
                   static_cast<std::streamsize>(now.size()));
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace qrv::printers::test
