/*
 * Converts between the indexed screen and PNG files with libpng's simplified interface. Writing
 * encodes the whole picture in memory before the target path is touched; reading expands the file
 * to three bytes per pixel and packs them into colours. Failures on either side are thrown as
 * std::runtime_error with the path in the message.
 */
#include "platform/video/png_writer.h"

#include "platform/dos/dos_atomic_write.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace qrv::video {

void write_png(const std::filesystem::path& path, const GraphicsScreen& screen) {
    png_image image;
    // libpng needs the structure zeroed, with the version set, before its first use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(screen.width());
    image.height = static_cast<png_uint_32>(screen.height());
    image.format = PNG_FORMAT_RGB_COLORMAP;
    // Indices drawn with set_pixel() or fill() are masked to the colour count; code that writes
    // rows directly must keep below it too, or a pixel has no entry in the file's palette.
    image.colormap_entries = static_cast<png_uint_32>(screen.colours());
    std::vector<std::uint8_t> colormap;
    for (int i = 0; i < screen.colours(); ++i) {
        const Rgb& c = screen.palette()[static_cast<std::size_t>(i)];
        colormap.insert(colormap.end(), {c.r, c.g, c.b});
    }
    // Made in memory, then written through one atomic rewrite: a failure never leaves half a file.
    png_alloc_size_t size = 0;
    const auto width = static_cast<png_int_32>(screen.width());
    // With no buffer given, this call only works out the size; the second call does the encoding
    // into a buffer of that length.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, screen.pixels().data(), width,
                                  colormap.data()) == 0) {
        std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error("cannot write " + path.string() + ": " + message);
    }
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, screen.pixels().data(), width,
                                  colormap.data()) == 0) {
        std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error("cannot write " + path.string() + ": " + message);
    }
    // The second call stores the number of bytes it really wrote in size, so the buffer is cut to
    // that before it goes to disk.
    bytes.resize(size);
    if (const int e = dos::write_atomically(path.string(), bytes); e != 0) {
        throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(e));
    }
}

RgbImage read_png_rgb(const std::filesystem::path& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    const std::string name = path.string();
    if (png_image_begin_read_from_file(&image, name.c_str()) == 0) {
        throw std::runtime_error("cannot read " + name + ": " + image.message);
    }
    // The format is chosen after the header has been read and before the size is computed, because
    // PNG_IMAGE_SIZE depends on it: 640 by 480 in RGB needs 921600 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr) == 0) {
        std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error("cannot read " + name + ": " + message);
    }
    RgbImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        out.pixels[i] = Rgb{buffer[i * 3], buffer[i * 3 + 1], buffer[i * 3 + 2]};
    }
    return out;
}

} // namespace qrv::video
