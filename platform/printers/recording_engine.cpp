/*
 * Logs driver calls as text and paints their graphics into pictures held in memory. Each call
 * first runs through PageEngine, which calls back into begin_page, draw_band, draw_raster and
 * end_page, and is then written as a line with its answer. The drawing methods turn page units
 * into pixels through dot, which paints on the newest entry of pages_. Finished pages stay in that
 * list, and end_page also writes them as PNG files when the constructor found a usable prefix.
 */
#include "platform/printers/recording_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <png.h>

namespace qrv::printers {
namespace {

// 32-bit FNV-1a, to name a raster pass in the recording without its bytes.
std::uint32_t fnv1a(const std::uint8_t* data, std::size_t size) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        h = (h ^ data[i]) * 16777619u;
    }
    return h;
}

std::string hex_bytes(const std::uint8_t* data, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < size; ++i) {
        s.push_back(digits[data[i] >> 4]);
        s.push_back(digits[data[i] & 15]);
    }
    return s;
}

// The prefix of the picture files: the settings' name inside the directory the environment
// gives, nothing without one.
std::filesystem::path picture_prefix(std::string_view name) {
    // The directory has to exist already. The error code form of is_directory reports a failure as
    // false instead of throwing, so a bad setting just means no files.
    const char* dir = std::getenv("QRV_PRINTER_RECORD_DIR");
    std::error_code ec;
    if (dir == nullptr || *dir == '\0' || !std::filesystem::is_directory(dir, ec)) {
        return {};
    }
    // Separators and ".." could lead out of the directory, so a name with them, or an empty one,
    // is replaced: "a/b" gives the prefix "page-".
    const bool plain = !name.empty() && name.find("..") == std::string_view::npos &&
                       std::none_of(name.begin(), name.end(), [](char c) {
                           return c == '/' || c == '\\' || static_cast<unsigned char>(c) < ' ';
                       });
    return std::filesystem::path(dir) / (plain ? std::string(name) : std::string("page-"));
}

} // namespace

std::array<std::uint8_t, 3> PageImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {255, 255, 255};
    }
    // Pixels lie row after row with three bytes each and no padding: in a picture 100 wide, the
    // pixel at x 2, y 1 starts at byte 306.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool write_png(const std::string& path, const PageImage& image) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // The info structure can be created only from a valid write structure; if either is missing,
    // writing is skipped, but the clean-up below still runs.
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = png != nullptr && info != nullptr;
    if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                     static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y) {
            png_write_row(png, image.rgb.data() + static_cast<std::size_t>(y) *
                                                      static_cast<std::size_t>(image.width) * 3);
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
    // The file is closed first in the expression so that it is closed even when ok is false. Its
    // result counts because buffered data may reach the disk only now.
    return std::fclose(f) == 0 && ok;
}

RecordingEngine::RecordingEngine(const EngineSetup& setup, PrinterRawPut out)
    : PageEngine(setup, std::move(out)) {
    // Settings: "key=value" items separated by ';'.
    std::string_view rest = setup_.settings;
    // The last item has no ';', so find returns npos and the minimum cuts it to the length left.
    // From "png=a;max_work=4096" the loop takes "png=a", drops the separator and then takes the
    // rest. Items with unknown keys are passed over.
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view item = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (item.starts_with("png=")) {
            png_prefix_ = picture_prefix(item.substr(4));
        } else if (item.starts_with("max_work=")) {
            // atol needs a terminated string, hence the copy of the view. Text that is not a
            // number gives 0, which refuses any work size above zero.
            max_work_ = std::atol(std::string(item.substr(9)).c_str());
        }
    }
}

std::int32_t RecordingEngine::call(int fn, const PrnArgs& a) {
    // The base class runs first because the line ends with its answer; pictures are therefore
    // already painted when the call is logged.
    std::int32_t result = PageEngine::call(fn, a);
    // A limit of -1 means none was set. The answer is changed before the line is built, so the log
    // shows the refusal.
    if (fn == PRN_WORK_SIZE && max_work_ >= 0 && a.n > max_work_) {
        result = 1;
    }
    const char* name = printer_function_name(fn);
    std::string line = name != nullptr ? name : "FN" + std::to_string(fn);
    switch (fn) {
    case PRN_PUTC:
    case PRN_SET_PITCH:
    case PRN_LINE_SPACING:
    case PRN_TAB:
    case PRN_GFX_SKIP:
    case PRN_WORK_SIZE:
    case PRN_LEFT_MARGIN:
    case PRN_COLOUR:
    case PRN_RASTER_BEGIN:
        line += " " + std::to_string(a.n);
        break;
    case PRN_GFX_RULE:
    case PRN_GFX_RULE_DOTS:
        line += " " + std::to_string(a.n) + " " + std::to_string(a.m);
        break;
    case PRN_GFX_BYTES:
        line += " " + std::to_string(a.n);
        if (a.data != nullptr && a.n > 0) {
            line += " " + hex_bytes(a.data, static_cast<std::size_t>(a.n));
        }
        break;
    case PRN_PALETTE:
        // A palette entry is taken to be seven bytes long, as the calling convention says; a null
        // pointer is logged as "null".
        line +=
            " " + std::to_string(a.n) + " " + (a.data != nullptr ? hex_bytes(a.data, 7) : "null");
        break;
    case PRN_RASTER_LINES:
        // Without data or an open raster mode there is nothing to measure, and the line holds only
        // the name and the answer.
        if (const PrinterGraphicsMode* mode = raster_mode(); a.data != nullptr && mode != nullptr) {
            // A pass is named by its size and checksum, not by its bytes.
            const std::size_t size = raster_line_bytes(*mode) * mode->lines_per_pass;
            char buf[48];
            std::snprintf(buf, sizeof buf, " %dx%zu fnv=%08x", mode->lines_per_pass,
                          raster_line_bytes(*mode), fnv1a(a.data, size));
            line += buf;
        }
        break;
    default:
        break;
    }
    line += " = " + std::to_string(result) + "\n";
    emit(line);
    return result;
}

void RecordingEngine::begin_page(int) {
    PageImage page;
    // The sheet is sized at the bit-image resolution, so one column of a band covers one pixel;
    // all bytes at 255 make white paper.
    page.width = static_cast<int>(kPageWidth * setup_.hres / kUnitsPerInch);
    page.height = static_cast<int>(kPageHeight * setup_.vres / kUnitsPerInch);
    page.rgb.assign(
        static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 3, 255);
    pages_.push_back(std::move(page));
}

void RecordingEngine::end_page(int page) {
    if (!png_prefix_.empty() && !pages_.empty()) {
        std::filesystem::path file = png_prefix_;
        // The += operator of a path joins without a separator, so the prefix "page-" and page 1
        // give "page-1.png" and not a file in a subdirectory.
        file += std::to_string(page) + ".png";
        write_png(file.string(), pages_.back());
    }
}

void RecordingEngine::dot(long x, long y, const std::array<std::uint8_t, 3>& rgb) {
    if (pages_.empty()) {
        return;
    }
    PageImage& page = pages_.back();
    // Multiplying before dividing keeps the precision: at 120 dpi, 1440 units become pixel 24.
    // Raster dots finer than the picture share a pixel, and the last one painted stays.
    const long px = x * setup_.hres / kUnitsPerInch;
    const long py = y * setup_.vres / kUnitsPerInch;
    if (px < 0 || py < 0 || px >= page.width || py >= page.height) {
        return;
    }
    const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(page.width) +
                           static_cast<std::size_t>(px)) *
                          3;
    page.rgb[i] = rgb[0];
    page.rgb[i + 1] = rgb[1];
    page.rgb[i + 2] = rgb[2];
}

void RecordingEngine::draw_band(const BitBand& band) {
    const long dx = kUnitsPerInch / setup_.hres;
    const long dy = kUnitsPerInch / setup_.vres;
    const auto rgb = ribbon_rgb(band.colour);
    for (std::size_t c = 0; c < band.columns.size(); ++c) {
        for (int r = 0; r < 8; ++r) {
            // The highest bit is the top row, so 0x81 marks rows 0 and 7. Clear bits paint
            // nothing, which lets several bands in different colours lie over each other.
            if ((band.columns[c] & (0x80 >> r)) != 0) {
                dot(band.x + static_cast<long>(c) * dx, band.top + r * dy, rgb);
            }
        }
    }
}

void RecordingEngine::draw_raster(long x, long top, const PrinterGraphicsMode& mode,
                                  const std::uint8_t* rows) {
    const std::size_t line_bytes = raster_line_bytes(mode);
    const long dx = kUnitsPerInch / mode.hdpi;
    const long dy = kUnitsPerInch / mode.vdpi;
    for (int r = 0; r < mode.lines_per_pass; ++r) {
        const std::uint8_t* row = rows + static_cast<std::size_t>(r) * line_bytes;
        for (int c = 0; c < mode.dots_per_line; ++c) {
            // Four-bit rows hold two dots a byte, the left one in the high half, so dot 3 is the
            // low half of byte 1. Index 15 is left as paper whatever its palette entry says.
            if (setup_.planes == 4) {
                const int v = (c % 2 == 0) ? row[c / 2] >> 4 : row[c / 2] & 15;
                if (v != 15) {
                    dot(x + c * dx, top + r * dy, palette()[static_cast<std::size_t>(v)]);
                }
            } else if ((row[c / 8] & (0x80 >> (c % 8))) == 0) {
                dot(x + c * dx, top + r * dy, {0, 0, 0});
            }
        }
    }
}

} // namespace qrv::printers
