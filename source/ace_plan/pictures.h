// .GPH pictures: GIF images printed dot for dot as bit-image bands through the printer driver
// (colour index 0 prints a dot, every other index leaves the paper white).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace qrv::ace {

// Finds the picture (the remembered picture directory first, then the search template
// "WQECBARU") and prints it; a picture that cannot be found or read is reported in a message box
// and the page goes on without it. Nothing is printed, searched or reported when the driver
// prints no bit images.
void gph_print(const char* name);
// Prints a picture file; false (after the message box) when it cannot be printed.
bool gph_print_file(const std::string& host_path);

// The remembered picture directory (empty until a search finds one).
const std::string& gph_picture_dir();
void gph_forget_picture_dir();
// Remembers a directory (DOS path ending with a backslash) to look in first.
void gph_remember_picture_dir(const std::string& dir);

enum class GphError { None, NotGif, Truncated, TooWide, NoMemory };

// The decoder under gph_print_file, on a file held in memory: calls `band` with each band of 8
// dot rows (one byte per pixel column, top row in bit 7) and returns what went wrong.
GphError gph_decode(std::span<const std::uint8_t> file,
                    const std::function<void(const std::vector<std::uint8_t>&, int width)>& band);

} // namespace qrv::ace
