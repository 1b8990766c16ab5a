// A recording stand-in for the message box and keyboard in tests: texts written to the box are
// kept as lines, keys come from a script.
#pragma once

#include "lib/trap/ui_hooks.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace qrv {

struct TestUi {
    std::vector<std::string> log; // "open", "close", "r,c:text", "flush", "cursor=XXXX", "page"
    std::deque<std::uint16_t> keys;
    std::uint16_t cursor = 0x0105;

    void install() {
        ui_reset_hooks();
        UiHooks h;
        h.msg_open = [this] { log.push_back("open"); };
        h.msg_close = [this] { log.push_back("close"); };
        h.msg_at = [this](int r, int c, std::string_view t) {
            log.push_back(std::to_string(r) + "," + std::to_string(c) + ":" + std::string(t));
        };
        h.get_key = [this]() -> std::uint16_t {
            log.push_back("key");
            if (keys.empty())
                return UI_KEY_ENTER;
            const std::uint16_t k = keys.front();
            keys.pop_front();
            return k;
        };
        h.kbd_flush = [this] { log.push_back("flush"); };
        h.get_cursor_shape = [this] { return cursor; };
        h.set_cursor_shape = [this](std::uint16_t s) {
            cursor = s;
            char buf[16];
            std::snprintf(buf, sizeof buf, "cursor=%04X", s);
            log.push_back(buf);
        };
        h.normal_cursor_shape = [] { return std::uint16_t{0x0607}; };
        h.end_page = [this] { log.push_back("page"); };
        ui_set_hooks(h);
    }
    ~TestUi() { ui_reset_hooks(); }
    // The texts written to the box, without the other events.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& e : log)
            if (e.find(':') != std::string::npos)
                out.push_back(e);
        return out;
    }
};

} // namespace qrv
