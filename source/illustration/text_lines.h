// Lines of a DOS text file held in memory: LF ends a line and a CR right before it belongs to
// the line end; Ctrl-Z ends the text; a last line without LF still counts. A line longer than
// the limit is reported as such (the caller treats it as a format error) instead of being split.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qrv {

constexpr std::size_t kTextLineLimit = 255;

class TextLines {
public:
    enum class Got { Line, End, Overlong };

    explicit TextLines(std::span<const std::uint8_t> text, std::size_t limit = kTextLineLimit);

    // Reads the next line into `line` (without its line end). At Overlong the line has been
    // consumed and `line` is empty.
    Got next(std::string& line);

private:
    std::span<const std::uint8_t> text_;
    std::size_t pos_ = 0;
    std::size_t limit_;
};

} // namespace qrv
