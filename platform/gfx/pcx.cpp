/*
 * Converts between PCX files and bitmaps that hold one colour index per pixel. Decoding checks the
 * header, expands the runs one scan line at a time and gathers each pixel's bits from the planes;
 * encoding splits each row into planes and packs them one after another. The palette travels in
 * the header only, so a caller of decode_pcx who needs the colours must ask for the header.
 */
#include "platform/gfx/pcx.h"

#include "platform/gfx/bytes.h"
#include "platform/gfx/result.h"

#include <algorithm>

namespace qrv::gfx {

// The size test comes first, so the fixed offsets below are all within the data. The result is
// written only on success.
int parse_pcx_header(std::span<const std::uint8_t> d, PcxHeader& out) {
    if (d.size() < pcx_header_size || d[0] != 10 || d[2] != 1 || d[3] != 1) {
        return err_bad_file;
    }
    PcxHeader h;
    h.manufacturer = d[0];
    h.version = d[1];
    h.encoding = d[2];
    h.bits_per_pixel = d[3];
    h.xmin = get_i16(d, 4);
    h.ymin = get_i16(d, 6);
    h.xmax = get_i16(d, 8);
    h.ymax = get_i16(d, 10);
    h.hdpi = get_u16(d, 12);
    h.vdpi = get_u16(d, 14);
    for (std::size_t i = 0; i < 16; ++i) {
        // Three bytes per colour from offset 16: entry 15 ends at byte 63.
        h.palette[i] = Rgb{d[16 + 3 * i], d[17 + 3 * i], d[18 + 3 * i]};
    }
    h.planes = d[65];
    h.bytes_per_line = get_u16(d, 66);
    h.palette_info = get_u16(d, 68);
    if (h.planes != 1 && h.planes != 4) {
        return err_bad_file;
    }
    const int w = h.width();
    const int ht = h.height();
    // Width and height are computed as int, so extreme 16-bit corners cannot overflow; xmin 10
    // with xmax 9 gives width 0 and is refused. The line length must cover the width (9 pixels
    // need 2 bytes), which keeps the plane lookups in decode_pcx inside the line buffer.
    if (w < 1 || ht < 1 || w > pcx_max_side || ht > pcx_max_side ||
        h.bytes_per_line < (w + 7) / 8) {
        return err_bad_file;
    }
    out = h;
    return ok;
}

// Writes the fields at the offsets parse_pcx_header reads. Bytes 64 and 70 to 127 stay zero.
std::vector<std::uint8_t> serialise_pcx_header(const PcxHeader& h) {
    std::vector<std::uint8_t> b(pcx_header_size, 0);
    b[0] = h.manufacturer;
    b[1] = h.version;
    b[2] = h.encoding;
    b[3] = h.bits_per_pixel;
    put_u16(b, 4, static_cast<std::uint16_t>(h.xmin));
    put_u16(b, 6, static_cast<std::uint16_t>(h.ymin));
    put_u16(b, 8, static_cast<std::uint16_t>(h.xmax));
    put_u16(b, 10, static_cast<std::uint16_t>(h.ymax));
    put_u16(b, 12, h.hdpi);
    put_u16(b, 14, h.vdpi);
    for (std::size_t i = 0; i < 16; ++i) {
        b[16 + 3 * i] = h.palette[i].r;
        b[17 + 3 * i] = h.palette[i].g;
        b[18 + 3 * i] = h.palette[i].b;
    }
    b[65] = h.planes;
    put_u16(b, 66, h.bytes_per_line);
    put_u16(b, 68, h.palette_info);
    return b;
}

int decode_pcx(std::span<const std::uint8_t> data, Bitmap& out, PcxHeader* header) {
    PcxHeader h;
    if (const int r = parse_pcx_header(data, h); r != ok) {
        return r;
    }
    const int w = h.width();
    const int ht = h.height();
    // One scan line holds all planes of a row, one after another.
    const std::size_t line = static_cast<std::size_t>(h.bytes_per_line) * h.planes;
    // A run byte pair gives at most 63 bytes and a single byte one: a stream too short for the
    // picture is refused before anything is allocated for it.
    const std::size_t total = line * static_cast<std::size_t>(ht);
    // Cannot wrap, as the header check has made sure of 128 bytes.
    const std::size_t stream = data.size() - pcx_header_size;
    // A 640 x 350 picture with 4 planes of 80 bytes needs 112000 bytes, so at least 3556 stream
    // bytes.
    if (63 * (stream / 2) + stream % 2 < total) {
        return err_bad_file;
    }
    std::vector<std::uint8_t> raw(line);
    Bitmap bm(w, ht, h.colours());
    std::size_t pos = pcx_header_size;
    // Runs may cross the end of a scan line; the decoder keeps a run's rest for the next line.
    int pending = 0;
    std::uint8_t pending_value = 0;
    for (int y = 0; y < ht; ++y) {
        std::size_t filled = 0;
        while (filled < line) {
            if (pending > 0) {
                // Takes only what fits: a run of 10 with 4 bytes left in the line fills those 4
                // and leaves 6 pending.
                const std::size_t n = std::min(static_cast<std::size_t>(pending), line - filled);
                std::fill_n(raw.begin() + static_cast<std::ptrdiff_t>(filled), n, pending_value);
                filled += n;
                pending -= static_cast<int>(n);
                continue;
            }
            if (pos >= data.size()) {
                return err_bad_file;
            }
            const std::uint8_t b = data[pos++];
            // Two set top bits mark a count in the low six bits, with the value in the next byte:
            // C5 00 stands for five zeros. A count of 0 uses up both bytes and adds nothing.
            if ((b & 0xC0) == 0xC0) {
                if (pos >= data.size()) {
                    return err_bad_file;
                }
                pending = b & 0x3F;
                pending_value = data[pos++];
            } else {
                raw[filled++] = b;
            }
        }
        std::uint8_t* dst = bm.row(y);
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the top bit of its byte, and plane p supplies bit p of the
            // index, so bits set in planes 0 and 2 give colour 5. Padding beyond the width is
            // never read.
            const std::size_t byte = static_cast<std::size_t>(x) / 8;
            const int bit = 7 - (x & 7);
            std::uint8_t c = 0;
            for (int p = 0; p < h.planes; ++p) {
                const std::uint8_t v = raw[static_cast<std::size_t>(p) * h.bytes_per_line + byte];
                c = static_cast<std::uint8_t>(c | (((v >> bit) & 1) << p));
            }
            dst[x] = c;
        }
    }
    out = std::move(bm);
    if (header != nullptr) {
        *header = h;
    }
    return ok;
}

namespace {

// Packs one plane of one row, so runs never cross a plane. A count has six bits, hence the limit
// of 63: 70 zeros become FF 00 C7 00.
void encode_line(std::vector<std::uint8_t>& out, const std::uint8_t* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < 63 && s[i + run] == s[i]) {
            ++run;
        }
        // A single byte of C0 or more also needs a count, or the decoder would take it for one: C5
        // is written as C1 C5.
        if (run > 1 || (s[i] & 0xC0) == 0xC0) {
            out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        }
        out.push_back(s[i]);
        i += run;
    }
}

} // namespace

std::vector<std::uint8_t> encode_pcx(const Bitmap& bm, const Palette& palette, int x, int y) {
    PcxHeader h;
    h.planes = bm.colours() == 2 ? 1 : 4;
    h.xmin = static_cast<std::int16_t>(x);
    h.ymin = static_cast<std::int16_t>(y);
    // The far corner is inclusive: x = 10 and width 320 give 329.
    h.xmax = static_cast<std::int16_t>(x + bm.width() - 1);
    h.ymax = static_cast<std::int16_t>(y + bm.height() - 1);
    h.hdpi = 72;
    h.vdpi = 72;
    h.palette = palette;
    // Bytes per line are even, as readers expect.
    h.bytes_per_line = static_cast<std::uint16_t>(((bm.width() + 15) / 16) * 2);
    std::vector<std::uint8_t> out = serialise_pcx_header(h);
    std::vector<std::uint8_t> plane(h.bytes_per_line);
    for (int row = 0; row < bm.height(); ++row) {
        const std::uint8_t* src = bm.row(row);
        for (int p = 0; p < h.planes; ++p) {
            // The buffer is reused and bits are only ever set below, so it must be cleared for
            // each plane. This also leaves the padding at zero.
            std::fill(plane.begin(), plane.end(), 0);
            for (int px = 0; px < bm.width(); ++px) {
                if ((src[px] >> p) & 1) {
                    plane[static_cast<std::size_t>(px) / 8] |=
                        static_cast<std::uint8_t>(0x80 >> (px & 7));
                }
            }
            encode_line(out, plane.data(), plane.size());
        }
    }
    return out;
}

} // namespace qrv::gfx
