// Word wrap by pixel width for the biography's multi-line text field.
//
// A line ends at a hard break (13), a soft break (0xFF in place of a space, 0xFE inserted inside
// a word) or the end of the text. Wrapping a line undoes every soft break it meets and places
// them again, so laying a text out twice gives the same breaks.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::bio {

// Pixel width of a run of text in the field's font.
using WidthFn = std::function<int(std::string_view)>;

bool is_line_end(char c);

// Wraps the line that starts at `start` into `width` pixels, placing its soft break in the text.
// Returns where the next line starts.
std::size_t textfield_wrap_line(std::string& text, std::size_t start, int width,
                                const WidthFn& measure);

// The visible characters of the line starting at `start` (up to its line end).
std::string_view line_text(std::string_view text, std::size_t start);

// The line-start table of a field of `lines` lines: lines + 1 offsets, the last one where the text
// after the last visible line starts. Text beyond the lines is not wrapped.
std::vector<std::size_t> textfield_layout_lines(std::string& text, int lines, int width,
                                                const WidthFn& measure);

} // namespace qrv::bio
