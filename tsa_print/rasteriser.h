// The band rasteriser: a page is described as a display list of operations (pictures, text
// lines, fill and colour settings) in decipoints and rendered band by band into a buffer of
// printer dots that goes to the installed driver through its raster functions (34 begin, 35 one
// pass of lines, 36 end, 37 palette entry).
//
// A black-and-white band has one bit a dot, the leftmost dot in bit 7, a set bit white; a colour
// band has a nibble a dot (even dots in the high nibble), 15 white. Pictures are scaled with
// integer steppers and mapped to dots by the fill mode: 0 and 1 fixed values, 2 a given value
// (bit c of the value is the dot for colour c), 3 an ordered dither of 8 x 8 patterns.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/font.h"
#include "platform/printers/engine.h"
#include "tsa_print/raster_stepper.h"

namespace qrv::tsaxprnt {

// What the rasteriser reads of the installed driver's descriptor, and the print quality.
struct RasterDevice {
    bool graphics = false;    // offset 9
    bool colour = false;      // offset 17
    int level = 0;            // offset 37: driver format level
    int width_pt = 0;         // offset 60: printable width in points
    int page_length_word = 0; // offset 62
    int planes = 1;           // offset 65: bits per dot of raster output
    std::vector<qrv::printers::PrinterGraphicsMode> modes;
    int quality = 0; // the configured print quality
};
// The installed driver (g_prn_desc) and the configured quality (g_config).
RasterDevice rast_device_from_driver();
// Whether a raster page can be begun on the device: 0, or the code rast_begin_page gives for it (no
// graphics, a driver below level 9, no graphics modes).
int rast_check_device(const RasterDevice& d);

// Result codes.
inline constexpr int RAST_OK = 0;
inline constexpr int RAST_BEGUN = 1;       // begin: already begun; print: nothing to print
inline constexpr int RAST_NO_GRAPHICS = 2; // begin: no graphics; print: not begun
inline constexpr int RAST_OLD_DRIVER = 3;
inline constexpr int RAST_NO_MODES = 4;
inline constexpr int RAST_TOO_LONG = 5;
inline constexpr int RAST_NO_MEMORY = 12;

inline constexpr std::size_t kRowBufferBytes = 2400;
inline constexpr std::size_t kBandMax = 65520;
inline constexpr std::size_t kBandFirstMin = 8192;
inline constexpr std::size_t kTextMax = 149;

enum class Align { left, centre, right };

// A palette entry of 7 bytes; a first byte of 16 or more sends the entry as absent (null).
using PaletteEntry = std::array<std::uint8_t, 7>;
using PaletteTable = std::array<PaletteEntry, 16>;
using ColourMap = std::array<std::uint8_t, 16>;
using DitherTable = std::array<std::array<std::uint8_t, 8>, 16>;

extern const DitherTable RAST_DITHER_PATTERNS;
extern const ColourMap RAST_IDENTITY_MAP;
// The program's palette table: 16 entries whose first byte is 45 (all sent as absent).
extern const PaletteTable RAST_PALETTE_TABLE;

enum class OpType : std::uint16_t { image = 0, fill = 1, text = 2, mask = 3, palette = 4, map = 5 };

// One operation of the display list, in dots.
struct DisplayOp {
    OpType type = OpType::image;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // image
    const qrv::gfx::Bitmap* picture = nullptr;
    bool active = true;
    bool keep = true;
    Stepper vstep;
    int fetched_row = -1;
    // fill
    int fill_mode = 0;
    std::uint16_t fill_value = 0;
    const DitherTable* dither = nullptr;
    // text
    const qrv::gfx::Font* font = nullptr;
    int text_width_px = 0;
    Stepper hstep;
    std::string text; // at most 149 characters
    std::uint8_t fg = 0;
    std::uint8_t bg = 7;
    // mask
    std::uint16_t mask = 0xFFFF;
    // palette
    const PaletteTable* palette = nullptr;
    // map
    bool map_on = false;
    const ColourMap* map = nullptr;
};

class Rasteriser {
public:
    Rasteriser() = default;
    ~Rasteriser();
    Rasteriser(const Rasteriser&) = delete;
    Rasteriser& operator=(const Rasteriser&) = delete;

    // The device the next page is begun for; its graphics mode (the print quality, at most the
    // last mode) is current from here on, so that units convert before a page is begun.
    void set_device(RasterDevice d);
    const RasterDevice& device() const { return device_; }

    // Decipoints to dots in the current mode: decipoints x dpi / 720, truncated.
    long rast_to_dots(long decipoints, bool horizontal) const;
    // The mode index for a device: min(quality, modes - 1).
    static int mode_index(const RasterDevice& d);

    int rast_begin_page(int length_pt);
    int add_image(int x1, int y1, int x2, int y2, const qrv::gfx::Bitmap* picture);
    int add_fill(int mode, std::uint16_t value, const DitherTable* dither);
    int add_text(int x1, int y1, int x2, const qrv::gfx::Font* font, int point_size, Align align,
                 std::uint8_t fg, std::uint8_t bg, const std::string& text);
    int add_mask(std::uint16_t mask);
    int add_palette(const PaletteTable* table);
    int add_map(bool on, const ColourMap* map);
    int rast_print_page();
    void rast_end_page();

    bool begun() const { return begun_; }
    int page_lines() const { return page_lines_; }
    int lines_per_band() const { return lines_per_band_; }
    std::size_t band_bytes() const { return band_.size(); }
    std::size_t line_bytes() const { return line_bytes_; }
    const std::vector<DisplayOp>& ops() const { return ops_; }

    // The scaled height of a font's cell at a point size, in dots, with its steppers.
    int rast_text_scale(const qrv::gfx::Font& font, int point_size, Stepper& vstep,
                        Stepper& hstep) const;

private:
    int rast_add_op(DisplayOp op);
    // Sets a text operation's steppers and its box in dots: the scaled width from x1, moved by
    // the free room for centre and right alignment, the scaled height from y1.
    void rast_text_place(DisplayOp& op, int x1, int y1, int x2, int point_size, Align align) const;
    int rast_alloc_band(bool grow);
    void free_band();
    void reset_band_state();
    int run_op(DisplayOp& op, int band_start, int band_end, bool first_band);
    int draw_image(DisplayOp& op, int band_start, int band_end);
    void draw_text(DisplayOp& op, int band_start, int band_end);
    // Scales one source row onto a band line from x0 (target_count dots at most).
    void rast_scale_row(int x0, int line, int source_count, int target_count, Stepper h,
                        bool one_bit);
    int read_pixel(int index, bool one_bit) const;
    // What a source colour prints as on a band line: the 4-bit colour of a colour printer (the
    // colour map applied), the fill value's bit, or the dither pattern's row, read at each x.
    struct MappedColour {
        int value = 0;
        bool dithered = false;
        std::uint8_t pattern = 0;
    };
    MappedColour rast_map_colour(int colour, int line) const;
    // Sets one dot of a band row: a nibble (high for even x) or a bit (a set bit is white).
    static void rast_put_dot(std::uint8_t* row, int x, int value, bool nibbles) {
        if (nibbles) {
            std::uint8_t& b = row[static_cast<std::size_t>(x) / 2];
            b = x % 2 == 0 ? static_cast<std::uint8_t>((b & 0x0F) | ((value & 15) << 4))
                           : static_cast<std::uint8_t>((b & 0xF0) | (value & 15));
        } else {
            std::uint8_t& b = row[static_cast<std::size_t>(x) / 8];
            const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
            b = value != 0 ? static_cast<std::uint8_t>(b | bit)
                           : static_cast<std::uint8_t>(b & ~bit);
        }
    }
    void rast_send_band(int band_start);

    RasterDevice device_;
    bool begun_ = false;
    bool raster_open_ = false; // RASTER_BEGIN sent and not ended
    int mode_ = 0;
    qrv::printers::PrinterGraphicsMode m_{};
    std::size_t line_bytes_ = 0;
    int page_lines_ = 0;
    int lines_per_band_ = 0;
    std::vector<std::uint8_t> band_;
    std::size_t band_taken_ = 0; // bytes of the heap budget the band holds
    std::vector<std::uint8_t> row_;
    bool row_taken_ = false;
    std::vector<DisplayOp> ops_;
    std::size_t ops_taken_ = 0;
    // band state
    int fill_mode_ = 0;
    std::uint16_t fill_value_ = 0xFFFE;
    const DitherTable* dither_ = nullptr;
    std::uint16_t mask_ = 0xFFFF;
    bool map_on_ = false;
    const ColourMap* map_ = nullptr;
    bool text_kind_ = false;
    std::uint8_t fg_ = 0;
    std::uint8_t bg_ = 7;
};

// Shrinks a rectangle (decipoints, inclusive corners) to the picture's aspect, centred.
void rast_fit_aspect(int pic_width, int pic_height, int& x1, int& y1, int& x2, int& y2);

// The rasteriser of the running program.
Rasteriser& g_rast();

} // namespace qrv::tsaxprnt
