// Bitmap fonts in the kit's .GFT format (ours), and the two built-in fonts.
//
// A .GFT file, all integers little-endian:
//    0  4  magic "QGFT"
//    4  u16 version (1)
//    6  u16 flags: bit 0 = drawn for the tall pixels of the 640x200 display
//    8  u8  first character code, 9 u8 last character code
//   10  u16 height: rows of every character cell
//   12  u16 ascent: rows above the baseline (the baseline is row `ascent` of the cell)
//   14  u16 descent: rows below it (ascent + descent = height)
//   16  u16 em_x, 18 u16 em_y: the pixel size the font was rasterised at, across and down
//       (the design size of one em; a printer scales by point size / em)
//   20  u32 strike width in bits (sum of all character widths)
//   24  u16 bytes per strike row
//   26  u16 reserved (0)
//   28  32  name, NUL-padded ("SWISNV16")
//   60  u32 reserved (0)
//   64  u8  width[count] of each character, count = last - first + 1 (0 = not drawn)
//       u32 bit offset[count] of each character in the strike
//       strike: height rows of `bytes per strike row` bytes; bit 7 of a byte is the leftmost
//       dot. A character's dots in row r are the bits offset .. offset + width - 1 of row r.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::gfx {

inline constexpr std::size_t gft_header_size = 64;

// The cell height of a .GFT file, read from its header alone (to choose among font files
// without loading them); -1 when the file is not a font this kit reads.
int gft_file_height(const std::string& host_path);

class Font {
public:
    Font() = default;
    // Parses a .GFT file: ok or err_bad_file (checked field by field; offsets and widths must
    // lie inside the strike).
    int parse(std::span<const std::uint8_t> data);
    int load(const std::string& host_path);
    std::vector<std::uint8_t> serialise() const;

    // A font built from glyphs: every glyph is width(c) x height dots, row-major, 0 or 1.
    static Font build(std::string name, int first, int last, int height, int ascent, int em_x,
                      int em_y, bool tall_pixels, const std::vector<int>& widths,
                      const std::vector<std::vector<std::uint8_t>>& dots);

    bool valid() const { return height_ > 0; }
    const std::string& name() const { return name_; }
    int first() const { return first_; }
    int last() const { return last_; }
    int height() const { return height_; }
    int ascent() const { return ascent_; }
    int descent() const { return height_ - ascent_; }
    int em_x() const { return em_x_; }
    int em_y() const { return em_y_; }
    // The character height the kit reports: one em down. Lines of text step by it; the cell
    // (height) is taller by the face's room for accents above and descenders below.
    int char_height() const { return em_y_; }
    bool tall_pixels() const { return flags_ & 1; }

    // Width of one character in dots (0 outside first..last).
    int char_width(unsigned char c) const;
    // Bit offset of a character in the strike (0 outside first..last).
    std::uint32_t bit_offset(unsigned char c) const;
    // Whether dot (x, y) of character c is set.
    bool dot(unsigned char c, int x, int y) const;
    // One row of the strike (glyph rows of every character, one after another).
    std::span<const std::uint8_t> strike_row(int y) const;
    int strike_bytes_per_row() const { return bytes_per_row_; }

    int string_width(std::string_view s) const;

private:
    std::string name_;
    std::uint16_t flags_ = 0;
    int first_ = 0;
    int last_ = -1;
    int height_ = 0;
    int ascent_ = 0;
    int em_x_ = 0;
    int em_y_ = 0;
    int bytes_per_row_ = 0;
    std::uint32_t strike_bits_ = 0;
    std::vector<std::uint8_t> widths_;
    std::vector<std::uint32_t> offsets_;
    std::vector<std::uint8_t> strike_;
};

// The built-in fonts, code page 437, all 256 characters, 8 dots wide. Numbers 1 to 3 are the
// 8x8 font, 4 to 6 the 8x16 font (the programs ask for 3 on the 640x200 display and 6 on VGA).
const Font& builtin_font_8x8();
const Font& builtin_font_8x16();
// The built-in font of that number; null for numbers outside 1..6.
const Font* builtin_font(int number);

} // namespace qrv::gfx
