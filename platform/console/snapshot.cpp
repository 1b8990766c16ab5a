/*
 * Turns the current screen into files that tests can compare. The video mode decides the form: a
 * text screen is walked row by row into one string of characters and one of attributes, each then
 * written through write_file_atomically, while a graphics screen goes to the PNG writer. A failed
 * text write becomes an exception that carries the path and the system's reason.
 */
#include "platform/console/snapshot.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/dos/dos_atomic_write.h"
#include "platform/video/cp437.h"
#include "platform/video/png_writer.h"

namespace qrv::console {

std::string text_snapshot(const video::TextScreen& screen) {
    std::string out;
    for (int row = 0; row < video::kTextRows; ++row) {
        for (int col = 0; col < video::kTextCols; ++col) {
            // Box-drawing characters take three bytes in UTF-8, so rows of 80 cells differ in byte
            // length.
            video::append_utf8(out,
                               video::cp437_to_unicode(video::cell_char(screen.cell(row, col))));
        }
        out.push_back('\n');
    }
    return out;
}

std::string attr_snapshot(const video::TextScreen& screen) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(static_cast<std::size_t>(video::kTextRows * (video::kTextCols * 2 + 1)));
    for (int row = 0; row < video::kTextRows; ++row) {
        for (int col = 0; col < video::kTextCols; ++col) {
            std::uint8_t a = video::cell_attr(screen.cell(row, col));
            // High four bits first: attribute 0x1F gives '1' and then 'F'.
            out.push_back(kHex[a >> 4]);
            out.push_back(kHex[a & 15]);
        }
        out.push_back('\n');
    }
    return out;
}

void write_file_atomically(const std::filesystem::path& path, std::string_view contents) {
    if (const int e = dos::write_atomically(path.string(), contents); e != 0) {
        throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(e));
    }
}

void write_snapshot(const std::filesystem::path& dir, std::string_view name,
                    const video::Video& video) {
    const std::string base(name);
    if (video.text_mode()) {
        // Two separate writes: if the second throws, the .txt file is already in place.
        write_file_atomically(dir / (base + ".txt"), text_snapshot(video.text()));
        write_file_atomically(dir / (base + ".attr"), attr_snapshot(video.text()));
    } else {
        video::write_png(dir / (base + ".png"), video.graphics());
    }
}

} // namespace qrv::console
