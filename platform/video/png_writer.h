// Writes the graphics screen as an indexed PNG with its palette (one entry per colour of the
// mode), and reads a PNG back as colours for tests and tools.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/video/graphics_screen.h"

namespace qrv::video {

// Throws std::runtime_error when the file cannot be written; a failed write leaves no file.
void write_png(const std::filesystem::path& path, const GraphicsScreen& screen);

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels; // row-major
    Rgb at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    friend bool operator==(const RgbImage&, const RgbImage&) = default;
};

// Reads any PNG as RGB colours. Throws std::runtime_error when it cannot.
RgbImage read_png_rgb(const std::filesystem::path& path);

} // namespace qrv::video
