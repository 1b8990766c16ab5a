// Snapshots of the screen for tests: in a text mode NAME.txt (25 lines of 80 characters, UTF-8)
// and NAME.attr (25 lines of 80 two-digit upper-case hex attributes, no separators); in a
// graphics mode NAME.png (the indexed screen with its palette).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/video/video.h"

namespace qrv::console {

std::string text_snapshot(const video::TextScreen& screen);
std::string attr_snapshot(const video::TextScreen& screen);

// Writes the snapshot files of the current mode into dir; each file is written whole or not at
// all. Throws std::runtime_error when a file cannot be written.
void write_snapshot(const std::filesystem::path& dir, std::string_view name,
                    const video::Video& video);

// Writes a whole file through a temporary name; throws std::runtime_error on failure.
void write_file_atomically(const std::filesystem::path& path, std::string_view contents);

} // namespace qrv::console
