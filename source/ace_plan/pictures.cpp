/*
 * Finds a GIF picture by name, decodes it and prints it centred as dot graphics. gph_print locates
 * the file and gph_print_file reads it whole and runs gph_decode, where CodeReader supplies the
 * LZW codes and BandWriter gathers the pixels into bands. Each finished band goes straight to
 * print_band, so the full image is never held in memory. The directory of the last picture found
 * is kept in g_picture_dir and tried first for the next one.
 */
#include "source/ace_plan/pictures.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "lib/output/output.h"
#include "lib/path/path_search.h"
#include "lib/printer/printer_gate.h"
#include "lib/window/message_box.h"
#include "platform/bytes/le_bytes.h"
#include "platform/dos/dos_path.h"

namespace qrv::ace {

using namespace qrv;

namespace {

// File names are appended to this without a separator, so a stored directory must already end in
// one.
std::string g_picture_dir;

// One byte per dot column, which makes this the widest picture gph_decode accepts.
constexpr std::size_t kLineBuffer = 1024;
// Codes grow to 12 bits at most, and 2 to the power 12 is 4096.
constexpr int kTableSize = 4096;

// Reads the LZW codes of the image data, least significant bit first, from the sub-blocks.
class CodeReader {
public:
    // The start position must be that of the first sub-block's length byte, just after the code
    // size byte.
    CodeReader(std::span<const std::uint8_t> file, std::size_t at) : file_(file), at_(at) {}

    // The next code of `size` bits; -1 at the end of the data.
    int read(int size) {
        // A code may cross bytes and sub-blocks, so the unused bits stay in byte_ for the next
        // call. With 5-bit codes, byte 0x2C gives 12 from its low five bits, and its upper three
        // bits, value 1, become the low bits of the next code.
        int code = 0;
        for (int bit = 0; bit < size; ++bit) {
            if (bits_left_ == 0) {
                if (block_left_ == 0) {
                    if (at_ >= file_.size()) {
                        return -1;
                    }
                    block_left_ = file_[at_++];
                    // A sub-block of length zero marks the end of the image data.
                    if (block_left_ == 0) {
                        return -1;
                    }
                }
                if (at_ >= file_.size()) {
                    return -1;
                }
                byte_ = file_[at_++];
                --block_left_;
                bits_left_ = 8;
            }
            code |= ((byte_ & 1) << bit);
            byte_ >>= 1;
            --bits_left_;
        }
        return code;
    }

private:
    std::span<const std::uint8_t> file_;
    std::size_t at_;
    int byte_ = 0;
    int bits_left_ = 0;
    int block_left_ = 0;
};

// Collects pixels into bands of 8 dot rows.
class BandWriter {
public:
    using BandFn = std::function<void(const std::vector<std::uint8_t>&, int)>;
    // Keeps a reference to the band function, which must outlive the writer.
    BandWriter(int width, const BandFn& band) : width_(width), band_(band), line_(kLineBuffer) {}

    // Colour 0 prints as a dot and other values stay blank. The mask moves from 0x80 for the first
    // row of a band to 0x01 for the eighth: at width 100, pixel 250 is column 50 of the third row
    // and sets 0x20.
    void pixel(int value) {
        if (value == 0 && column_ < static_cast<int>(line_.size())) {
            line_[static_cast<std::size_t>(column_)] |= mask_;
        }
        ++column_;
        if (column_ >= width_) {
            column_ = 0;
            if (mask_ == 0x01) {
                flush();
            } else {
                mask_ = static_cast<std::uint8_t>(mask_ >> 1);
            }
        }
    }
    // A last partial band.
    void finish() {
        // The picture's height is not read, so the pixels alone decide where it ends: 20 rows give
        // two full bands and one of four rows.
        if (column_ != 0 || mask_ != 0x80) {
            flush();
        }
    }

private:
    void flush() {
        band_(line_, width_);
        std::fill(line_.begin(), line_.end(), 0);
        mask_ = 0x80;
        column_ = 0;
    }

    int width_;
    const BandFn& band_;
    std::vector<std::uint8_t> line_;
    std::uint8_t mask_ = 0x80;
    int column_ = 0;
};

// Centres the band or cuts it evenly on both sides. With 960 dots to a line, a width of 400 skips
// 280 dots first, and a width of 1000 drops 20 columns at each edge.
void print_band(const std::vector<std::uint8_t>& line, int width) {
    const int w = g_prn_desc.line_dots;
    if (width < w) {
        prn_gfx_skip((w - width) / 2);
        prn_gfx_bytes(width, line.data());
    } else {
        prn_gfx_bytes(w, line.data() + (width - w) / 2);
    }
    out_newlines(1);
}

bool exists(const std::string& dos_path) {
    const auto host = dos::host_path(dos_path);
    if (!host) {
        return false;
    }
    std::ifstream in(*host, std::ios::binary);
    return static_cast<bool>(in);
}

} // namespace

GphError gph_decode(std::span<const std::uint8_t> file,
                    const std::function<void(const std::vector<std::uint8_t>&, int)>& band) {
    // Six bytes of signature and seven of screen description must be present before the flags at
    // byte 10 can be read.
    if (file.size() < 13 || std::memcmp(file.data(), "GIF", 3) != 0) {
        return GphError::NotGif;
    }
    std::size_t at = 6;
    const std::uint8_t flags = file[at + 4];
    at += 7;
    if ((flags & 0x80) != 0) {
        // The low three flag bits give the table size: 3 means 16 colours of three bytes, so 48
        // bytes are skipped.
        at += 3u * (1u << ((flags & 7) + 1));
    }
    // A comma starts the image description. If the colour table already led past the end, the loop
    // does not run and the length check below refuses the file.
    while (at < file.size() && file[at] != ',') {
        ++at;
    }
    ++at;
    if (at + 9 > file.size()) {
        return GphError::Truncated;
    }
    const int width = get_u16(file, at + 4);
    const std::uint8_t image_flags = file[at + 8];
    at += 9;
    // A local colour table is skipped like the global one.
    if ((image_flags & 0x80) != 0) {
        at += 3u * (1u << ((image_flags & 7) + 1));
    }
    if (width > static_cast<int>(kLineBuffer)) {
        return GphError::TooWide;
    }
    if (width == 0 || at >= file.size()) {
        return GphError::Truncated;
    }
    const int m = file[at++];
    // Codes start one bit longer than m, so 11 is the most that fits the 12-bit limit and the
    // table.
    if (m < 1 || m > 11) {
        return GphError::Truncated;
    }
    // An entry packs the prefix code in its upper 12 bits and a pixel in the lower 4, which is why
    // colours are cut to 4 bits.
    std::vector<std::uint16_t> table(kTableSize);
    BandWriter out(width, band);
    CodeReader reader(file, at);

    const int clear = 1 << m;
    const int end = clear + 1;
    int size = 0;
    int largest = 0;
    int next = 0;
    // For m = 4 the clear code is 16, the end code 17 and the first free entry 18, with codes
    // starting at 5 bits.
    auto reset = [&] {
        size = m + 1;
        largest = (1 << size) - 1;
        for (int i = 0; i < clear; ++i) {
            table[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i & 0x0F);
        }
        next = clear + 2;
    };
    reset();
    std::vector<int> stack;
    stack.reserve(kTableSize);
    // Writes the string of a code (prefix chain walked back to its root) and returns its first
    // pixel.
    auto emit = [&](int code) {
        stack.clear();
        // The chain yields the last pixel first, hence the stack and the reversed output. The size
        // limit stops a chain that damaged data has made circular.
        while (code >= clear && stack.size() < static_cast<std::size_t>(kTableSize)) {
            const std::uint16_t e = table[static_cast<std::size_t>(code)];
            stack.push_back(e & 0x0F);
            code = e >> 4;
        }
        const int first = table[static_cast<std::size_t>(code)] & 0x0F;
        stack.push_back(first);
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            out.pixel(*it);
        }
        return first;
    };
    int previous = -1;
    for (;;) {
        // The width must grow before the next read: with 5-bit codes, once entry 31 is filled the
        // next code has 6 bits.
        if (next > largest && size < 12) {
            ++size;
            largest = (1 << size) - 1;
        }
        const int code = reader.read(size);
        if (code < 0 || code == end) {
            break;
        }
        if (code == clear) {
            reset();
            previous = -1;
            continue;
        }
        // The first code after a clear has no predecessor, so it adds no table entry.
        if (previous < 0) {
            if (code >= clear) {
                break; // a first code must be a root
            }
            out.pixel(table[static_cast<std::size_t>(code)] & 0x0F);
            previous = code;
            continue;
        }
        int k = 0;
        if (code < next) {
            k = emit(code);
        } else {
            // The code may be the entry about to be made, whose string is the previous one plus
            // its own first pixel. For m = 4, code 3 followed by 18 writes 3 and then 3, 3, and
            // entry 18 becomes 0x33.
            k = emit(previous);
            out.pixel(k);
        }
        // A full table stays as it is until the next clear code, while decoding goes on.
        if (next < kTableSize) {
            table[static_cast<std::size_t>(next)] =
                static_cast<std::uint16_t>((previous << 4) | (k & 0x0F));
            ++next;
        }
        previous = code;
    }
    // Data that breaks off also ends here, so the rows received so far are printed and the result
    // is None.
    out.finish();
    return GphError::None;
}

bool gph_print_file(const std::string& host_path) {
    const int saved = g_out_line;
    std::ifstream in(host_path, std::ios::binary);
    if (!in) {
        msg_error("Can't open image file.", 1);
        return false;
    }
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    prn_gfx_begin();
    const GphError e = gph_decode(file, print_band);
    // Called before the result is examined, so graphics output is closed after an error too.
    // Errors are found before the first band, so a refused file prints no part of a picture.
    prn_gfx_end();
    switch (e) {
    case GphError::None:
        break;
    case GphError::NotGif:
        msg_error("INVALID IMAGE FILE.", 0);
        return false;
    case GphError::NoMemory:
        msg_error("Not Enough Memory to read image.", 0);
        return false;
    case GphError::TooWide:
    case GphError::Truncated:
        msg_error("INVALID IMAGE FILE.", 0);
        return false;
    }
    const int v = g_prn_desc.vres;
    if (v > 0) {
        // Each band counted as one line, so the count is converted with rounding up: at a vres of
        // 72, 31 bands become 21 lines. Without this, code that watches g_out_line would misjudge
        // the space left.
        g_out_line = saved + ((g_out_line - saved) * 48 + v - 1) / v;
    }
    return true;
}

// Without printer graphics the picture is left out silently. A successful search replaces the
// remembered directory.
void gph_print(const char* name) {
    if (g_prn_desc.graphics == 0) {
        return;
    }
    std::string path;
    if (!g_picture_dir.empty() && exists(g_picture_dir + name)) {
        path = g_picture_dir + name;
    } else {
        std::string dir;
        if (path_search(dir, name, "Image file", "WQECBARU", g_picture_dir.c_str()) == 1) {
            g_picture_dir = dir;
            path = dir + name;
        }
    }
    if (path.empty()) {
        msg_error("Could not locate image file", 0);
        return;
    }
    const auto host = dos::host_path(path);
    gph_print_file(host.value_or(path));
}

const std::string& gph_picture_dir() {
    return g_picture_dir;
}

// The next gph_print then has to search for its picture again.
void gph_forget_picture_dir() {
    g_picture_dir.clear();
}

void gph_remember_picture_dir(const std::string& dir) {
    g_picture_dir = dir;
}

} // namespace qrv::ace
