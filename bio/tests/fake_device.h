// A field device without a screen: characters 10 dots wide ("i" 4, "m" 14), lines 10 rows,
// beeps counted, keys from a list, every paint recorded as text.
#pragma once

#include "bio/text_field.h"

#include <deque>
#include <string>

namespace qrv::bio_test {

inline int fake_width(std::string_view s) {
    int w = 0;
    for (char c : s) {
        w += c == 'i' ? 4 : c == 'm' ? 14 : 10;
    }
    return w;
}

class FakeDevice : public bio::FieldDevice {
public:
    int text_width(std::string_view s) override { return fake_width(s); }
    int line_height() override { return 10; }
    void fill(int, int, int, int, int) override { ++fills; }
    void text(int x, int y, std::string_view s, int, int) override {
        painted += std::to_string(x) + "," + std::to_string(y) + ":" + std::string(s) + "\n";
    }
    void beep() override { ++beeps; }
    int get_key() override {
        if (keys.empty()) {
            return bio::kKeyEsc;
        }
        const int k = keys.front();
        keys.pop_front();
        return k;
    }
    std::deque<int> keys;
    std::string painted;
    int beeps = 0;
    int fills = 0;
};

} // namespace qrv::bio_test
