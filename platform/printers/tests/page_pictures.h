// Pictures of printed sheets for the tests of whatever prints: PNG files read back, pixels
// counted in a box, and PostScript jobs rendered with Ghostscript, one picture a sheet.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/printers/recording_engine.h"

namespace qrv::printers::test {

// Reads an RGB or grey PNG into an RGB image; an empty image when it cannot.
PageImage read_png(const std::string& path);

// Pixels in the box [x0, x1) x [y0, y1) for which the test holds.
template <typename Pred>
int count_pixels(const PageImage& img, int x0, int y0, int x1, int y1, Pred pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += pred(img.at(x, y)) ? 1 : 0;
        }
    }
    return n;
}

inline bool is_dark(const std::array<std::uint8_t, 3>& c) {
    return c[0] < 80 && c[1] < 80 && c[2] < 80;
}
inline bool is_green(const std::array<std::uint8_t, 3>& c) {
    return c[0] < 80 && c[1] > 180 && c[2] < 80;
}

// Whether an executable `gs` is in one of the PATH's directories.
bool ghostscript_on_path();

// The sheets of a PostScript job as Ghostscript draws them on a PNG device ("png16m",
// "pnggray", ...) at `dpi` dots per inch, in order. Nothing when Ghostscript fails or a picture
// cannot be read back; then `log`, when given, holds what Ghostscript said.
std::optional<std::vector<PageImage>> render_postscript(std::string_view job,
                                                        std::string_view device, int dpi,
                                                        std::string* log = nullptr);

// A run of text Ghostscript placed on a sheet: its box in points from the sheet's top left
// corner (the baseline is y1), the font size in points, the text, and each character's left and
// right edge.
struct PlacedText {
    int sheet = 0; // from 0
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double size = 0;
    std::string text;
    std::vector<std::pair<double, double>> chars;
};

// The text of a PostScript job as Ghostscript's text extraction places it, sheet by sheet in
// the order it was shown. Nothing when Ghostscript fails.
std::optional<std::vector<PlacedText>> postscript_text(std::string_view job,
                                                       std::string* log = nullptr);

} // namespace qrv::printers::test
