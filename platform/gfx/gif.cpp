/*
 * Reads the first image of an in-memory GIF and writes bitmaps back out as GIFs, with giflib
 * working through callbacks on memory. Both readers open a GifIn on the caller's bytes and let
 * first_image walk the records and fill a GifInfo. That walk leaves giflib at the image's first
 * row, so decode_gif has to run it before pulling lines. The callers' outputs are assigned after
 * everything has succeeded. encode_gif takes the opposite path, with giflib's output appended to a
 * vector.
 */
#include "platform/gfx/gif.h"

#include "platform/gfx/result.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace qrv::gfx {

// Counts the dots as one run without row padding, and the division rounds down: 10 x 3 in 2
// colours is 30 / 8 = 3 bytes.
std::uint32_t GifInfo::buffer_size() const {
    const std::uint32_t px = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height);
    return type == gif_2_colour ? px / 8 : type == gif_16_colour ? px / 2 : px;
}

namespace {

struct Reader {
    std::span<const std::uint8_t> data;
    std::size_t pos = 0;
};

// Near the end of the data this returns fewer bytes than asked, which giflib treats as a failed
// read. pos stays at or below the size, so the subtraction cannot wrap.
int read_fn(GifFileType* f, GifByteType* buf, int n) {
    auto* r = static_cast<Reader*>(f->UserData);
    const std::size_t left = r->data.size() - r->pos;
    const std::size_t take = std::min(left, static_cast<std::size_t>(std::max(n, 0)));
    if (take > 0) {
        std::memcpy(buf, r->data.data() + r->pos, take);
    }
    r->pos += take;
    return static_cast<int>(take);
}

class GifIn {
public:
    explicit GifIn(std::span<const std::uint8_t> data) : reader_{data, 0} {
        int err = 0;
        // giflib reads the signature and screen descriptor during this call, so reader_ must
        // already be set up.
        file_ = DGifOpen(&reader_, read_fn, &err);
    }
    ~GifIn() {
        if (file_ != nullptr) {
            int err = 0;
            DGifCloseFile(file_, &err);
        }
    }
    // giflib keeps a pointer to reader_ inside this object, and the destructor closes file_; a
    // copy would share both and close the file twice.
    GifIn(const GifIn&) = delete;
    GifIn& operator=(const GifIn&) = delete;
    GifFileType* get() const { return file_; }

private:
    Reader reader_;
    GifFileType* file_ = nullptr;
};

// Advances to the first image descriptor and fills info; false when there is none.
bool first_image(GifFileType* g, GifInfo& info) {
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(g, &type) == GIF_ERROR) {
            return false;
        }
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(g) == GIF_ERROR) {
                return false;
            }
            break;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) {
                return false;
            }
            // An extension's sub-blocks must be read to the null that ends them, or the next
            // record type would be taken from the middle of the extension.
            while (ext != nullptr) {
                if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) {
                    return false;
                }
            }
            continue;
        }
        return false; // the terminator or garbage before any image
    }
    const GifImageDesc& d = g->Image;
    // The image's own colour map takes precedence over the one for the whole screen.
    const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : g->SColorMap;
    if (d.Width < 1 || d.Height < 1 || d.Width > gif_max_side || d.Height > gif_max_side) {
        return false;
    }
    info.screen_width = g->SWidth;
    info.screen_height = g->SHeight;
    info.left = d.Left;
    info.top = d.Top;
    info.width = d.Width;
    info.height = d.Height;
    // An image without a colour map counts as 2 colours and keeps the default palette. Counts
    // round up to a type: 8 entries give gif_16_colour, 32 give gif_256_colour, whose palette
    // holds just the first 16.
    const int count = map != nullptr ? map->ColorCount : 2;
    info.colours = count;
    info.type = count <= 2 ? gif_2_colour : count <= 16 ? gif_16_colour : gif_256_colour;
    info.palette = Palette{};
    if (map != nullptr && map->Colors != nullptr) {
        for (int i = 0; i < std::min(count, 16); ++i) {
            const GifColorType& c = map->Colors[i];
            info.palette[static_cast<std::size_t>(i)] = Rgb{c.Red, c.Green, c.Blue};
        }
    }
    return true;
}

} // namespace

int read_gif_info(std::span<const std::uint8_t> data, GifInfo& out) {
    GifIn in(data);
    if (in.get() == nullptr) {
        return err_bad_file;
    }
    GifInfo info;
    if (!first_image(in.get(), info)) {
        return err_bad_file;
    }
    out = info;
    return ok;
}

int decode_gif(std::span<const std::uint8_t> data, Bitmap& out, GifInfo* info_out) {
    GifIn in(data);
    if (in.get() == nullptr) {
        return err_bad_file;
    }
    GifInfo info;
    if (!first_image(in.get(), info)) {
        return err_bad_file;
    }
    if (info.type == gif_256_colour) {
        return err_unsupported;
    }
    const int colours = info.type == gif_2_colour ? 2 : 16;
    Bitmap bm(info.width, info.height, colours);
    std::vector<GifPixelType> line(static_cast<std::size_t>(info.width));
    auto read_row = [&](int y) {
        if (DGifGetLine(in.get(), line.data(), info.width) == GIF_ERROR) {
            return false;
        }
        std::uint8_t* dst = bm.row(y);
        for (int x = 0; x < info.width; ++x) {
            // A code may exceed the bitmap's colours, so the mask wraps it into range: in 16
            // colours, 18 & 15 = 2.
            dst[x] = static_cast<std::uint8_t>(line[static_cast<std::size_t>(x)] & (colours - 1));
        }
        return true;
    };
    if (in.get()->Image.Interlace) {
        // giflib delivers interlaced lines in file order. For height 10 the passes fill rows 0 8,
        // then 4, then 2 6, then 1 3 5 7 9.
        static constexpr int start[4] = {0, 4, 2, 1};
        static constexpr int step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = start[pass]; y < info.height; y += step[pass]) {
                if (!read_row(y)) {
                    return err_bad_file;
                }
            }
        }
    } else {
        for (int y = 0; y < info.height; ++y) {
            if (!read_row(y)) {
                return err_bad_file;
            }
        }
    }
    // A failed row returns before this point, leaving out and info_out as they were.
    out = std::move(bm);
    if (info_out != nullptr) {
        *info_out = info;
    }
    return ok;
}

namespace {

int write_fn(GifFileType* f, const GifByteType* buf, int n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(f->UserData);
    out->insert(out->end(), buf, buf + n);
    return n;
}

} // namespace

std::vector<std::uint8_t> encode_gif(const Bitmap& bm, const Palette& palette) {
    std::vector<std::uint8_t> out;
    int err = 0;
    GifFileType* g = EGifOpen(&out, write_fn, &err);
    if (g == nullptr) {
        return {};
    }
    const int count = bm.colours() == 2 ? 2 : 16;
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i) {
        const Rgb& c = palette[static_cast<std::size_t>(i)];
        colours[i] = GifColorType{c.r, c.g, c.b};
    }
    ColorMapObject* map = GifMakeMapObject(count, colours);
    bool good = map != nullptr;
    // Once one step fails, good stays false and the later giflib steps are skipped.
    good = good &&
           EGifPutScreenDesc(g, bm.width(), bm.height(), count == 2 ? 1 : 4, 0, map) != GIF_ERROR;
    good = good && EGifPutImageDesc(g, 0, 0, bm.width(), bm.height(), false, nullptr) != GIF_ERROR;
    std::vector<GifPixelType> line(static_cast<std::size_t>(bm.width()));
    for (int y = 0; good && y < bm.height(); ++y) {
        // giflib wants a writable line, so the row of the const bitmap is copied first.
        std::copy(bm.row(y), bm.row(y) + bm.width(), line.begin());
        good = EGifPutLine(g, line.data(), bm.width()) != GIF_ERROR;
    }
    // Closing writes the GIF trailer into out and frees g, so it comes before the return and also
    // runs after a failure.
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);
    if (!good) {
        return {};
    }
    return out;
}

} // namespace qrv::gfx
