/*
 * Appends one line per drawn string to the file named by the environment, and does nothing when
 * there is no file or font.
 */
#include "platform/gfx/text_log.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace qrv::gfx {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::FILE* log_file() {
    // Runs once, at the first call: later changes to the variable have no effect, and a failed
    // open leaves logging off.
    static const std::unique_ptr<std::FILE, FileCloser> file = [] {
        const char* path = std::getenv("QRV_TEXT_LOG");
        return std::unique_ptr<std::FILE, FileCloser>(
            path != nullptr && *path != '\0' ? std::fopen(path, "ab") : nullptr);
    }();
    return file.get();
}

} // namespace

void text_log_append(const TextState& st, TextOrigin at, Rgb colour, std::string_view s) {
    std::FILE* f = log_file();
    if (f == nullptr || st.font == nullptr) {
        return;
    }
    std::fprintf(f, "%d\t%d\t%d %d %d\t%s\t", at.left, at.top, colour.r, colour.g, colour.b,
                 st.font->name().c_str());
    // A string_view need not end in NUL, so it is written by character.
    for (const char c : s) {
        std::fputc(c == '\n' || c == '\r' ? ' ' : c, f);
    }
    std::fputc('\n', f);
    std::fflush(f);
}

} // namespace qrv::gfx
