/*
 * Reads, writes, builds and queries proportional bitmap fonts. All glyphs stand side by side in
 * one wide bitmap, the strike, where a character is found by its bit offset and width. parse()
 * checks these tables against the strike before accepting them, so the lookups test only the
 * character and the coordinates. build() packs loose glyphs into the same form, and serialise()
 * writes the layout that parse() reads.
 */
#include "platform/gfx/font.h"

#include "platform/gfx/bytes.h"
#include "platform/gfx/result.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace qrv::gfx {

namespace {
constexpr char gft_magic[4] = {'Q', 'G', 'F', 'T'};
constexpr int gft_max_height = 256;

bool gft_header_ok(std::span<const std::uint8_t> d) {
    // The size is tested first, so the comparisons after it never read past the data.
    return d.size() >= gft_header_size && std::memcmp(d.data(), gft_magic, 4) == 0 &&
           get_u16(d, 4) == 1;
}

} // namespace

// Reads the header alone, which is cheap for listing fonts. The height is returned as stored; the
// range and consistency checks are made by parse() only.
int gft_file_height(const std::string& host_path) {
    std::ifstream in(host_path, std::ios::binary);
    std::array<std::uint8_t, gft_header_size> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size()) || !gft_header_ok(h)) {
        return -1;
    }
    return get_u16(std::span<const std::uint8_t>(h), 10);
}

int Font::parse(std::span<const std::uint8_t> d) {
    if (!gft_header_ok(d)) {
        return err_bad_file;
    }
    // Everything is collected in a local font and moved over at the end, so a failed parse leaves
    // this object as it was.
    Font f;
    f.flags_ = get_u16(d, 6);
    f.first_ = d[8];
    f.last_ = d[9];
    f.height_ = get_u16(d, 10);
    f.ascent_ = get_u16(d, 12);
    const int descent = get_u16(d, 14);
    f.em_x_ = get_u16(d, 16);
    f.em_y_ = get_u16(d, 18);
    f.strike_bits_ = get_u32(d, 20);
    f.bytes_per_row_ = get_u16(d, 24);
    f.name_ = get_text(d, 28, 32);
    // The strike's rows must have room for all its bits: 9 bits need at least 2 bytes per row. The
    // product is taken in 64 bits so that it cannot wrap.
    if (f.last_ < f.first_ || f.height_ < 1 || f.height_ > gft_max_height ||
        f.ascent_ + descent != f.height_ ||
        static_cast<std::uint64_t>(f.bytes_per_row_) * 8 < f.strike_bits_) {
        return err_bad_file;
    }
    const std::size_t count = static_cast<std::size_t>(f.last_ - f.first_ + 1);
    const std::size_t strike_size =
        static_cast<std::size_t>(f.bytes_per_row_) * static_cast<std::size_t>(f.height_);
    // Each character takes 5 bytes of tables: all the one-byte widths come first, then all the
    // four-byte offsets. Bytes after the strike are ignored.
    const std::size_t need = gft_header_size + count * 5 + strike_size;
    if (d.size() < need) {
        return err_bad_file;
    }
    f.widths_.assign(d.begin() + gft_header_size,
                     d.begin() + static_cast<std::ptrdiff_t>(gft_header_size + count));
    f.offsets_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        f.offsets_[i] = get_u32(d, gft_header_size + count + 4 * i);
        // dot() relies on this check, as it indexes the strike without testing its size. The
        // 64-bit sum keeps a huge offset from wrapping round to a small one.
        if (static_cast<std::uint64_t>(f.offsets_[i]) + f.widths_[i] > f.strike_bits_) {
            return err_bad_file;
        }
    }
    const std::size_t at = gft_header_size + count * 5;
    f.strike_.assign(d.begin() + static_cast<std::ptrdiff_t>(at),
                     d.begin() + static_cast<std::ptrdiff_t>(at + strike_size));
    *this = std::move(f);
    return ok;
}

int Font::load(const std::string& host_path) {
    std::vector<std::uint8_t> bytes;
    if (const int r = read_kit_file(host_path, bytes); r != ok) {
        return r;
    }
    return parse(bytes);
}

std::vector<std::uint8_t> Font::serialise() const {
    const std::size_t count = widths_.size();
    std::vector<std::uint8_t> b(gft_header_size + count * 5, 0);
    std::memcpy(b.data(), gft_magic, 4);
    put_u16(b, 4, 1);
    put_u16(b, 6, flags_);
    b[8] = static_cast<std::uint8_t>(first_);
    b[9] = static_cast<std::uint8_t>(last_);
    put_u16(b, 10, static_cast<std::uint16_t>(height_));
    put_u16(b, 12, static_cast<std::uint16_t>(ascent_));
    // The descent is not kept as a field; deriving it here satisfies the sum that parse() checks.
    put_u16(b, 14, static_cast<std::uint16_t>(height_ - ascent_));
    put_u16(b, 16, static_cast<std::uint16_t>(em_x_));
    put_u16(b, 18, static_cast<std::uint16_t>(em_y_));
    put_u32(b, 20, strike_bits_);
    put_u16(b, 24, static_cast<std::uint16_t>(bytes_per_row_));
    put_text(b, 28, 32, name_);
    for (std::size_t i = 0; i < count; ++i) {
        b[gft_header_size + i] = widths_[i];
        put_u32(b, gft_header_size + count + 4 * i, offsets_[i]);
    }
    b.insert(b.end(), strike_.begin(), strike_.end());
    return b;
}

// Needs one entry in widths and in dots for each character from first to last. A glyph's dots are
// stored row by row, one byte each, non-zero meaning set.
Font Font::build(std::string name, int first, int last, int height, int ascent, int em_x, int em_y,
                 bool tall_pixels, const std::vector<int>& widths,
                 const std::vector<std::vector<std::uint8_t>>& dots) {
    Font f;
    f.name_ = std::move(name);
    f.flags_ = tall_pixels ? 1 : 0;
    f.first_ = first;
    f.last_ = last;
    f.height_ = height;
    f.ascent_ = ascent;
    f.em_x_ = em_x;
    f.em_y_ = em_y;
    const std::size_t count = static_cast<std::size_t>(last - first + 1);
    f.widths_.resize(count);
    f.offsets_.resize(count);
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        f.widths_[i] = static_cast<std::uint8_t>(std::clamp(widths[i], 0, 255));
        // Glyphs are packed without gaps, so one may start in the middle of a byte. Widths of 8
        // and 5 give offsets 0 and 8 and 13 bits in all, which rounds up to 2 bytes per row.
        f.offsets_[i] = bits;
        bits += f.widths_[i];
    }
    f.strike_bits_ = bits;
    f.bytes_per_row_ = static_cast<int>((bits + 7) / 8);
    f.strike_.assign(static_cast<std::size_t>(f.bytes_per_row_) * static_cast<std::size_t>(height),
                     0);
    for (std::size_t i = 0; i < count; ++i) {
        const int w = f.widths_[i];
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::size_t src = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                        static_cast<std::size_t>(x);
                // Dots missing from a short glyph stay clear.
                if (src < dots[i].size() && dots[i][src] != 0) {
                    const std::uint32_t bit = f.offsets_[i] + static_cast<std::uint32_t>(x);
                    // Bit 7 is the leftmost dot: bit 10 lands in byte 1 under the mask 0x20.
                    f.strike_[static_cast<std::size_t>(y) *
                                  static_cast<std::size_t>(f.bytes_per_row_) +
                              bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit & 7));
                }
            }
        }
    }
    return f;
}

int Font::char_width(unsigned char c) const {
    if (c < first_ || c > last_) {
        return 0;
    }
    return widths_[static_cast<std::size_t>(c - first_)];
}

// Outside the font's range the 0 is not a real position; check char_width() first, which is 0
// there.
std::uint32_t Font::bit_offset(unsigned char c) const {
    if (c < first_ || c > last_) {
        return 0;
    }
    return offsets_[static_cast<std::size_t>(c - first_)];
}

bool Font::dot(unsigned char c, int x, int y) const {
    // An unknown character has width 0 and is rejected here, before its meaningless offset could
    // be used.
    if (y < 0 || y >= height_ || x < 0 || x >= char_width(c)) {
        return false;
    }
    const std::uint32_t bit = bit_offset(c) + static_cast<std::uint32_t>(x);
    return (strike_[static_cast<std::size_t>(y) * static_cast<std::size_t>(bytes_per_row_) +
                    bit / 8] &
            (0x80 >> (bit & 7))) != 0;
}

// The result is a view into the font's own storage, so it must not be used after the font is
// destroyed or replaced.
std::span<const std::uint8_t> Font::strike_row(int y) const {
    if (y < 0 || y >= height_) {
        return {};
    }
    return std::span<const std::uint8_t>(strike_).subspan(
        static_cast<std::size_t>(y) * static_cast<std::size_t>(bytes_per_row_),
        static_cast<std::size_t>(bytes_per_row_));
}

// Characters outside the font add nothing, and no spacing is added between glyphs.
int Font::string_width(std::string_view s) const {
    int w = 0;
    for (char c : s) {
        w += char_width(static_cast<unsigned char>(c));
    }
    return w;
}

} // namespace qrv::gfx
