// Marked-up text of any bytes: the layout ends, every line fits its box or is one character.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tsa_print/markup_text.h"

namespace {

// The trap is the check: a line must hold some text, fit the wrap width unless it is a single
// character, and carry no '|', as the mark-up has to be consumed by then.
struct Target final : qrv::tsaxprnt::TextTarget {
    int wrap = 1;
    int slot = 0;
    void select_slot(int s, int width_dp) override {
        slot = s;
        // 40 points arrive as 400 decipoints and give 4 characters; adding the slot makes a change
        // of slot change the wrap too.
        wrap = width_dp / 100 + s;
    }
    int wrap_width() const override { return wrap; }
    int line_height_pt() const override { return 12; }
    int point_size() const override { return 10; }
    int string_width(std::string_view s) const override { return static_cast<int>(s.size()); }
    int add_line(int, int, int, qrv::tsaxprnt::Align, std::uint8_t, const std::string& t) override {
        if (t.empty() || (static_cast<int>(t.size()) > wrap && t.size() > 1) ||
            t.find('|') != std::string::npos) {
            __builtin_trap();
        }
        return 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // Box widths run from 0 to 63 points, so in slot 0 the wrap can be 0, which is why single
    // characters are exempt.
    const int width = data[0] % 64;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Target t;
    qrv::tsaxprnt::lay_draw_text_on(t, 0, 0, width, 0, text, 0);
    return 0;
}
