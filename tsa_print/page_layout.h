// The layout layer of the printed pages: font slots chosen to suit the printer's resolution,
// marked-up texts, pictures from the picture library placed by templates, printing and freeing
// a page, and the layout's error boxes. Positions are points on a 480-point page, centred on
// wider printers; picture templates are in decipoints.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/kit.h"
#include "platform/gfx/library.h"
#include "tsa_print/markup_text.h"
#include "tsa_print/rasteriser.h"

namespace qrv::tsaxprnt {

inline constexpr int kPageWidthPt = 480;
inline constexpr std::size_t kMaxPlacements = 20;

// Fatal layout errors, shown as "Error:  " and the text.
const char* lay_error_text(int code);
inline constexpr int LAY_ERR_SET_FONT = 10;
inline constexpr int LAY_ERR_LOAD_FONT = 14;
inline constexpr int LAY_ERR_FIND_FONT = 15;
inline constexpr int LAY_ERR_MEMORY = 16;
inline constexpr int LAY_ERR_EXEC = 17;

extern const std::array<const char*, 3> FONT_FILE_PATTERNS;

struct FontSlot {
    std::string file;                           // "SWISNV22.GFT"
    std::shared_ptr<const qrv::gfx::Font> font; // shared with the slot before when `shared`
    int inch_width = 0;                         // font pixels of one inch
    int line_height = 0;                        // points
    int size = 0;                               // points
    int shared = 0;
};

struct PicturePlacement {
    const char* member = nullptr;
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0; // decipoints
    std::int16_t fill_mode = 2;                  // 3 = ordered dither
    std::int16_t colour_mask = 0;
    const char* caption = nullptr;
    std::int16_t map_flag = 0;
    ColourMap map{};
};
// `p` with its box (x1, y1)-(x2, y2), decipoints.
PicturePlacement lay_in_box(PicturePlacement p, int x1, int y1, int x2, int y2);

// The layer's state for one page (and the job's library).
struct LayoutState {
    std::array<FontSlot, 3> slots;
    int current_slot = kSlotS;
    std::vector<std::unique_ptr<qrv::gfx::VirtualScreen>> pictures;
    const qrv::gfx::Library* library = nullptr;
};
LayoutState& g_layout();

// The page offset: max(0, (printable width - 480) / 2) points.
int lay_page_offset();

[[noreturn]] void lay_fatal_error(int code);
void lay_error_box(const char* message, int code);

// Font choice.
int rast_better_font_size(int wanted, int candidate, int best);
struct FontWish {
    int size = 0;     // points; 0 ends the list
    std::string name; // the chosen file
    int best = -999;  // its height
};
// Looks at every file of `pattern` in the DOS directory `dir` for the wanted sizes (wanted
// height = size x vertical dpi / 72); true when any size found a file.
bool rast_find_font_file(const std::string& dir, const std::string& pattern,
                         std::vector<FontWish>& wishes, int vdpi);
// The wrap width in font pixels of a box `width_dp` wide and the line height in points.
void rast_measure_font(const qrv::gfx::Font& font, int size, int width_dp, int& wrap_width,
                       int& line_height);

void lay_load_fonts(const std::array<int, 3>& families, const std::array<int, 3>& sizes);
void lay_free_fonts();
// From begin to end (a print job), each font directory is searched, each font file's header
// read and each font loaded once; the end frees them.
void lay_font_cache_begin();
void lay_font_cache_end();

int lay_draw_text(int x, int y, int width, int colour, std::string_view text);

int lay_load_picture(const qrv::gfx::Library& lib, const char* member,
                     std::unique_ptr<qrv::gfx::VirtualScreen>& buffer);
int lay_place_pictures(std::vector<PicturePlacement>& placements, int length_pt);
void lay_print_page();
void lay_free_pictures();

// The caption box's left edge in points for a placement (xo in decipoints, shift in points).
int lay_caption_x(const PicturePlacement& p, int xo_dp, int shift_pt, int& width_pt);

} // namespace qrv::tsaxprnt
