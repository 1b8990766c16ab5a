// Every picture of the printed presentation, printed through each supplied graphics driver in
// each print quality, read back from the printer's own bytes (ESC/P dot columns and PCL raster
// rows decoded here, PostScript drawn by Ghostscript) and compared with the picture scaled into
// its box: it fills the box and nothing is printed outside it.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "lib/bios/heap_budget.h"
#include "lib/config/client_config.h"
#include "lib/printer/driver_image.h"
#include "lib/printer/printer_gate.h"
#include "platform/printers/engine.h"
#include "platform/printers/tests/page_pictures.h"
#include "tests/support/suite_run.h"
#include "tsa_print/page_job.h"
#include "tsa_print/page_layout.h"
#include "tsa_print/rasteriser.h"

namespace qrv::tsaxprnt {
namespace {

namespace fs = std::filesystem;

using qrv::test_support::suite_file;

class Capture final : public qrv::PrinterStream {
public:
    bool put(std::uint8_t byte) override {
        bytes.push_back(byte);
        return true;
    }
    bool flush() override { return true; }
    bool write_unbuffered(std::uint8_t byte) override { return put(byte); }
    std::string bytes;
};

// Dots of a raster page in the grid of its print quality, counted from the page's top left
// corner: 1 where the printer put ink.
struct Sheet {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink;
    void set(long x, long y) {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            ink[static_cast<std::size_t>(y * width + x)] = 1;
        } else {
            ++outside;
        }
    }
    bool at(int x, int y) const { return ink[static_cast<std::size_t>(y * width + x)] != 0; }
    int outside = 0; // inked dots off the raster page
};

Sheet blank_sheet(const qrv::printers::PrinterGraphicsMode& mode, int lines) {
    Sheet s;
    s.width = mode.dots_per_line;
    s.height = lines;
    s.ink.assign(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(lines), 0);
    return s;
}

// Dots per inch of an ESC/P bit-image density code.
int escp_density_dpi(int m, int& bytes_per_column) {
    bytes_per_column = m >= 32 ? 3 : 1;
    switch (m) {
    case 0:
    case 32:
        return 60;
    case 1:
    case 2:
    case 33:
        return 120;
    case 3:
        return 240;
    case 4:
        return 80;
    case 5:
        return 72;
    case 6:
    case 38:
        return 90;
    case 7:
        return 144;
    case 39:
        return 180;
    case 40:
        return 360;
    default:
        return 0;
    }
}

// The ESC/P stream: ESC $ (1/60 inch from the left), ESC * (dot columns, bit 7 on top), ESC J
// (feed in 1/feed_unit inch), CR; the page starts at the head's first position.
Sheet decode_escp(const std::string& b, const qrv::printers::PrinterGraphicsMode& mode, int lines,
                  int feed_unit, long left_dp) {
    Sheet s = blank_sheet(mode, lines);
    long x60 = 0;
    long y_units = 0;
    for (std::size_t i = 0; i < b.size();) {
        const auto c = static_cast<std::uint8_t>(b[i]);
        if (c == '\r') {
            x60 = 0;
            ++i;
            continue;
        }
        if (c != 0x1B || i + 1 >= b.size()) {
            ADD_FAILURE() << "unexpected byte " << int{c} << " at " << i;
            return s;
        }
        const auto cmd = static_cast<std::uint8_t>(b[i + 1]);
        auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(b[i + k]); };
        if (cmd == '@') {
            i += 2;
        } else if (cmd == '$') {
            x60 = byte(2) | (byte(3) << 8);
            i += 4;
        } else if (cmd == 'J') {
            y_units += byte(2);
            i += 3;
        } else if (cmd == '*') {
            int per_column = 1;
            const int dpi = escp_density_dpi(byte(2), per_column);
            const int count = byte(3) | (byte(4) << 8);
            EXPECT_EQ(dpi, mode.hdpi) << "density " << int{byte(2)};
            const long x0 = x60 * mode.hdpi / 60 - left_dp * mode.hdpi / 720;
            const long y0 = y_units * mode.vdpi / feed_unit;
            for (int col = 0; col < count; ++col) {
                for (int k = 0; k < per_column; ++k) {
                    const std::uint8_t bits =
                        byte(5 + static_cast<std::size_t>(col * per_column + k));
                    for (int bit = 0; bit < 8; ++bit) {
                        if ((bits & (0x80 >> bit)) != 0) {
                            s.set(x0 + col, y0 + 8 * k + bit);
                        }
                    }
                }
            }
            i += 5 + static_cast<std::size_t>(count * per_column);
        } else {
            ADD_FAILURE() << "unexpected ESC " << int{cmd} << " at " << i;
            return s;
        }
    }
    return s;
}

// The PCL stream: cursor positions in decipoints (ESC &a#h#V), raster graphics at a resolution
// (ESC *t#R) started at the cursor (ESC *r1A), rows of set dots (ESC *b#W), ended (ESC *rB).
Sheet decode_pcl(const std::string& b, const qrv::printers::PrinterGraphicsMode& mode, int lines,
                 long left_dp, long top_dp) {
    Sheet s = blank_sheet(mode, lines);
    double h = 0;
    double v = 0;
    int dpi = 0;
    long raster_x = 0;
    long raster_y = 0;
    long row = -1;
    for (std::size_t i = 0; i < b.size();) {
        const char c = b[i];
        if (c == '\f') {
            ++i;
            continue;
        }
        if (c != 0x1B || i + 1 >= b.size()) {
            ADD_FAILURE() << "unexpected byte " << int{c} << " at " << i;
            return s;
        }
        const char family = b[i + 1];
        i += 2;
        if (family >= 0x30 && family <= 0x7E) {
            continue; // a two-character command (reset)
        }
        char group = 0;
        if (i < b.size() && b[i] >= 0x60 && b[i] <= 0x7E) {
            group = b[i++];
        }
        for (bool more = true; more && i < b.size();) {
            const std::size_t start = i;
            while (i < b.size() && (std::isdigit(static_cast<unsigned char>(b[i])) != 0 ||
                                    b[i] == '.' || b[i] == '-' || b[i] == '+')) {
                ++i;
            }
            const double value = i > start ? std::stod(b.substr(start, i - start)) : 0;
            if (i >= b.size()) {
                break;
            }
            const char term = b[i++];
            more = term >= 0x60 && term <= 0x7E;
            const char what = static_cast<char>(more ? term - 0x20 : term);
            if (family == '&' && group == 'a' && what == 'H') {
                h = value;
            } else if (family == '&' && group == 'a' && what == 'V') {
                v = value;
            } else if (family == '*' && group == 't' && what == 'R') {
                dpi = static_cast<int>(value);
            } else if (family == '*' && group == 'r' && what == 'A') {
                EXPECT_EQ(dpi, mode.hdpi);
                raster_x = std::lround((h - static_cast<double>(left_dp)) * mode.hdpi / 720);
                raster_y = std::lround((v - static_cast<double>(top_dp)) * mode.vdpi / 720);
                row = 0;
            } else if (family == '*' && group == 'b' && what == 'W') {
                const auto count = static_cast<std::size_t>(value);
                EXPECT_GE(row, 0) << "raster row outside raster graphics";
                for (std::size_t k = 0; k < count && i + k < b.size(); ++k) {
                    const auto bits = static_cast<std::uint8_t>(b[i + k]);
                    for (int bit = 0; bit < 8; ++bit) {
                        if ((bits & (0x80 >> bit)) != 0) {
                            s.set(raster_x + static_cast<long>(8 * k) + bit, raster_y + row);
                        }
                    }
                }
                i += count;
                ++row;
            } else if (family == '*' && group == 'r' && what == 'B') {
                row = -1;
            }
        }
    }
    return s;
}

// A Ghostscript sheet sampled at the centre of every dot of the raster page.
Sheet sample_rendering(const qrv::printers::PageImage& img, int render_dpi,
                       const qrv::printers::PrinterGraphicsMode& mode, int lines, long left_dp,
                       long top_dp) {
    Sheet s = blank_sheet(mode, lines);
    const int k = render_dpi / mode.hdpi;
    const long x0 = left_dp * render_dpi / 720;
    const long y0 = top_dp * render_dpi / 720;
    for (int y = 0; y < lines; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const long px = x0 + x * k + k / 2;
            const long py = y0 + y * k + k / 2;
            if (px < img.width && py < img.height) {
                const auto c = img.at(static_cast<int>(px), static_cast<int>(py));
                if (c[0] < 250 || c[1] < 250 || c[2] < 250) {
                    s.ink[static_cast<std::size_t>(y * s.width + x)] = 1;
                }
            }
        }
    }
    return s;
}

struct Box {
    int x1, y1, x2, y2; // dots, inclusive
    const qrv::gfx::Bitmap* picture;
    std::string member;
    bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Ink of a picture's pixel as the raster pages print it: 1-bit pictures are white where the bit
// is set, 16-colour ones everywhere but colour 15.
bool pixel_ink(const qrv::gfx::Bitmap& pic, int x, int y) {
    const std::uint8_t c = pic.at(x, y);
    return pic.colours() <= 2 ? c == 0 : c != 15;
}

// The picture scaled into its box by proportion, the model the printed dots are held to.
bool model_ink(const Box& b, int x, int y) {
    const qrv::gfx::Bitmap& pic = *b.picture;
    const long sx = static_cast<long>(x - b.x1) * pic.width() / (b.x2 - b.x1 + 1);
    const long sy = static_cast<long>(y - b.y1) * pic.height() / (b.y2 - b.y1 + 1);
    return pixel_ink(pic, static_cast<int>(sx), static_cast<int>(sy));
}

struct Driver {
    const char* file;
    int feed_unit; // ESC/P only
};

class PrintedPictures : public ::testing::Test {
public:
    void SetUp() override {
        qrv::g_heap_budget_state.reset();
        qrv::g_printer_gate_state.reset();
        ASSERT_EQ(library_.open(suite_file("TSAXPRNT.GXL").string()), qrv::gfx::ok);
    }
    void TearDown() override { qrv::g_printer_gate_state.reset(); }

    // The driver's engine made current; false when its image cannot be read.
    bool install(const char* file) {
        const auto image = qrv::parse_driver_image(qrv::test_support::read_bytes(suite_file(file)));
        if (!image) {
            return false;
        }
        auto engine = qrv::printers::make_engine(
            image->engine, qrv::engine_setup(image->descriptor, image->settings),
            qrv::prn_raw_putc);
        if (!engine) {
            return false;
        }
        qrv::prn_install_engine(std::move(engine), image->descriptor, image->texts.name, 0);
        return true;
    }

    // Prints the pictures of one page in a print quality; the page's bytes and the boxes the
    // pictures were given, in dots.
    std::string print_page(int page, int quality, std::vector<Box>& boxes, int& lines) {
        PagePictures spec = page_pictures(page);
        // Each page keeps its pictures until the test ends: the boxes point at them.
        std::vector<std::unique_ptr<qrv::gfx::VirtualScreen>>& pictures = pictures_.emplace_back();
        for (const PicturePlacement& p : spec.pictures) {
            std::unique_ptr<qrv::gfx::VirtualScreen> buffer;
            EXPECT_EQ(lay_load_picture(library_, p.member, buffer), 0) << p.member;
            pictures.push_back(std::move(buffer));
        }
        Capture out;
        qrv::prn_set_stream(&out);
        qrv::prn_begin_session();
        Rasteriser r;
        RasterDevice device = rast_device_from_driver();
        device.quality = quality;
        r.set_device(device);
        EXPECT_EQ(r.rast_begin_page(spec.length_pt), RAST_OK);
        const int xo = lay_page_offset() * 10;
        for (std::size_t i = 0; i < spec.pictures.size() && pictures[i]; ++i) {
            const PicturePlacement& p = spec.pictures[i];
            const qrv::gfx::Bitmap& pic = pictures[i]->bitmap();
            int x1 = p.x1;
            int y1 = p.y1;
            int x2 = p.x2;
            int y2 = p.y2;
            rast_fit_aspect(pic.width(), pic.height(), x1, y1, x2, y2);
            // Two tones, so that every inked dot of the picture is a printed dot.
            r.add_fill(2, 0x8000, nullptr);
            r.add_image(x1 + xo, y1, x2 + xo, y2, &pic);
            const DisplayOp& op = r.ops().back();
            boxes.push_back({op.x1, op.y1, op.x2, op.y2, &pic, p.member});
            EXPECT_EQ(op.x1, static_cast<int>(r.rast_to_dots(x1 + xo, true)));
            EXPECT_EQ(op.y2, static_cast<int>(r.rast_to_dots(y2, false))) << "the box is kept";
        }
        EXPECT_EQ(r.rast_print_page(), RAST_OK);
        lines = r.page_lines();
        r.rast_end_page();
        qrv::prn_call(PRN_END_DOC);
        qrv::prn_end_session();
        qrv::prn_set_stream(nullptr);
        return out.bytes;
    }

    void check(const Sheet& sheet, const std::vector<Box>& boxes, const std::string& what) {
        EXPECT_EQ(sheet.outside, 0) << what << ": dots off the raster page";
        int stray = 0;
        for (int y = 0; y < sheet.height; ++y) {
            for (int x = 0; x < sheet.width; ++x) {
                bool in_any = false;
                for (const Box& b : boxes) {
                    in_any = in_any || b.contains(x, y);
                }
                stray += sheet.at(x, y) && !in_any ? 1 : 0;
            }
        }
        EXPECT_EQ(stray, 0) << what << ": dots outside every picture's box";
        for (const Box& b : boxes) {
            check_box(sheet, boxes, b, what + " " + b.member);
        }
    }

    // The printed dots of one box against the model, where no other box reaches. Steppers and
    // proportion may place a pixel's edge one dot apart, so a dot agrees when the other side
    // has ink within one pixel's span of it; the first and last inked lines agree within one
    // source row.
    static void check_box(const Sheet& sheet, const std::vector<Box>& boxes, const Box& b,
                          const std::string& name) {
        const int span_x = (b.x2 - b.x1 + b.picture->width()) / b.picture->width();
        const int span_y = (b.y2 - b.y1 + b.picture->height()) / b.picture->height();
        auto own = [&](int x, int y) {
            if (!b.contains(x, y) || x >= sheet.width || y >= sheet.height) {
                return false;
            }
            for (const Box& o : boxes) {
                if (&o != &b && o.contains(x, y)) {
                    return false;
                }
            }
            return true;
        };
        auto near = [&](int x, int y, auto&& inked) {
            for (int dy = -span_y; dy <= span_y; ++dy) {
                for (int dx = -span_x; dx <= span_x; ++dx) {
                    if (b.contains(x + dx, y + dy) && x + dx < sheet.width &&
                        y + dy < sheet.height && inked(x + dx, y + dy)) {
                        return true;
                    }
                }
            }
            return false;
        };
        auto printed = [&](int x, int y) { return sheet.at(x, y); };
        auto model = [&](int x, int y) { return model_ink(b, x, y); };
        int model_top = -1, model_bottom = -1, top = -1, bottom = -1;
        long unmatched = 0, inked = 0;
        for (int y = b.y1; y <= b.y2; ++y) {
            for (int x = b.x1; x <= b.x2; ++x) {
                if (!own(x, y)) {
                    continue;
                }
                const bool want = model(x, y);
                const bool got = printed(x, y);
                if (want) {
                    model_top = model_top < 0 ? y : model_top;
                    model_bottom = y;
                    ++inked;
                    unmatched += near(x, y, printed) ? 0 : 1;
                }
                if (got) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    unmatched += near(x, y, model) ? 0 : 1;
                }
            }
        }
        ASSERT_GT(inked, 0) << name;
        EXPECT_LE(std::abs(top - model_top), span_y) << name << ": first inked line";
        EXPECT_LE(std::abs(bottom - model_bottom), span_y) << name << ": last inked line";
        EXPECT_LE(unmatched * 100, inked)
            << name << ": " << unmatched << " dots of " << inked << " disagree with the picture";
    }

    qrv::gfx::Library library_;
    std::vector<std::vector<std::unique_ptr<qrv::gfx::VirtualScreen>>> pictures_;
};

// The raster page's top left corner in decipoints on the sheet: centred on the printable width;
// page printers start a sixth of an inch below the top of the sheet.
long raster_left_dp(long printable_dp) {
    return (printable_dp - qrv::g_prn_desc.raster_width_pt * 10L) / 2;
}

// Every page with pictures in every quality of the installed driver, decoded from its bytes
// by `decode` (bytes, mode, page lines) and checked.
template <typename Decode>
void check_every_page(PrintedPictures& t, const std::string& driver, Decode decode) {
    const auto modes = qrv::descriptor_modes(qrv::g_prn_desc);
    for (int q = 0; q < static_cast<int>(modes.size()); ++q) {
        for (int page = 1; page <= kPageCount; ++page) {
            std::vector<Box> boxes;
            int lines = 0;
            const std::string bytes = t.print_page(page, q, boxes, lines);
            if (!boxes.empty()) {
                t.check(decode(bytes, modes[static_cast<std::size_t>(q)], lines), boxes,
                        driver + " quality " + std::to_string(q) + " page " + std::to_string(page));
            }
        }
    }
}

TEST_F(PrintedPictures, DotMatrixPrintersPrintEveryPictureWholeInItsBox) {
    for (const Driver d : {Driver{"EPSON9.QRD", 216}, Driver{"EPSON24.QRD", 180}}) {
        ASSERT_TRUE(install(d.file)) << d.file;
        const long left = raster_left_dp(qrv::g_prn_desc.line_dots * 720L / qrv::g_prn_desc.hres);
        check_every_page(*this, d.file, [&](const std::string& bytes, const auto& mode, int lines) {
            return decode_escp(bytes, mode, lines, d.feed_unit, left);
        });
    }
}

TEST_F(PrintedPictures, LaserPrintersPrintEveryPictureWholeInItsBox) {
    ASSERT_TRUE(install("HPPCL5.QRD"));
    const long left = raster_left_dp(85 * 72);
    check_every_page(*this, "HPPCL5", [&](const std::string& bytes, const auto& mode, int lines) {
        return decode_pcl(bytes, mode, lines, left, 120);
    });
}

TEST_F(PrintedPictures, PostScriptPrintersPrintEveryPictureWholeInItsBox) {
    if (!qrv::printers::test::ghostscript_on_path()) {
        FAIL() << "Ghostscript (gs) is not on the PATH: scripts/setup installs it";
    }
    ASSERT_TRUE(install("PSCOLOR.QRD"));
    const auto modes = qrv::descriptor_modes(qrv::g_prn_desc);
    const long left = raster_left_dp(85 * 72);
    constexpr int kRenderDpi = 300;
    for (int q = 0; q < static_cast<int>(modes.size()); ++q) {
        // Every page of a quality in one job, one sheet each.
        struct Sheet {
            int page;
            std::vector<Box> boxes;
            int lines;
        };
        std::vector<Sheet> sheets;
        std::string job;
        for (int page = 1; page <= kPageCount; ++page) {
            Sheet sheet{page, {}, 0};
            const std::string bytes = print_page(page, q, sheet.boxes, sheet.lines);
            if (!sheet.boxes.empty()) {
                job += bytes;
                sheets.push_back(std::move(sheet));
            }
        }
        // Every document of the job on a sheet of its own.
        std::string log;
        const auto pngs = qrv::printers::test::render_postscript(job, "pnggray", kRenderDpi, &log);
        ASSERT_TRUE(pngs.has_value()) << "Ghostscript failed: " << log;
        ASSERT_GE(pngs->size(), sheets.size());
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            const auto& png = (*pngs)[i];
            ASSERT_GT(png.width, 0) << "sheet " << i + 1;
            check(sample_rendering(png, kRenderDpi, modes[static_cast<std::size_t>(q)],
                                   sheets[i].lines, left, 120),
                  sheets[i].boxes,
                  "PSCOLOR quality " + std::to_string(q) + " page " +
                      std::to_string(sheets[i].page));
        }
    }
}

} // namespace
} // namespace qrv::tsaxprnt
