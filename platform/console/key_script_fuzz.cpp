// Key scripts and the carried script state come from outside the program: any bytes must parse
// or be refused with a KeyScriptError, never fault.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/console/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto steps = qrv::console::parse_key_script(text);
        for (const auto& s : steps) {
            if (s.kind == qrv::console::ScriptStep::Kind::snap &&
                !qrv::console::valid_snapshot_name(s.name)) {
                std::abort();
            }
        }
    } catch (const qrv::console::KeyScriptError& e) {
        if (e.line() < 1) {
            std::abort();
        }
    }
    if (auto r = qrv::console::parse_resume(text)) {
        if (qrv::console::parse_resume(qrv::console::format_resume(*r)) != r) {
            std::abort();
        }
    }
    return 0;
}
