/*
 * Cuts the text at its first Ctrl-Z once, in the constructor, then serves lines by moving a single
 * position forward with each call.
 */
#include "source/illustration/text_lines.h"

#include <algorithm>

namespace qrv {

namespace {
constexpr std::uint8_t kCtrlZ = 0x1A;
}

TextLines::TextLines(std::span<const std::uint8_t> text, std::size_t limit) : limit_(limit) {
    const auto end = std::find(text.begin(), text.end(), kCtrlZ);
    text_ = text.first(static_cast<std::size_t>(end - text.begin()));
}

TextLines::Got TextLines::next(std::string& line) {
    line.clear();
    if (pos_ >= text_.size()) {
        return Got::End;
    }
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != '\n') {
        ++end;
    }
    std::size_t content_end = end;
    // A CR goes only if an LF follows, so an unterminated last line keeps its CR.
    if (end < text_.size() && content_end > pos_ && text_[content_end - 1] == '\r') {
        --content_end;
    }
    const std::size_t length = content_end - pos_;
    const std::size_t start = pos_;
    // Moved before the length check, so the call after an overlong line starts behind it.
    pos_ = end < text_.size() ? end + 1 : end;
    if (length > limit_) {
        return Got::Overlong;
    }
    line.assign(reinterpret_cast<const char*>(text_.data() + start), length);
    return Got::Line;
}

} // namespace qrv
