// Feeds arbitrary bytes to the driver image reader and, when they pass, to the engine maker
// and a short job, as the loader would.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "lib/printer/driver_image.h"
#include "platform/printers/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = qrv::parse_driver_image(std::span(data, size));
    if (!image) {
        return 0;
    }
    // The recording engine's settings can name files to write its page pictures to; a fuzzed
    // image must not scatter files, so it runs without settings.
    const std::string settings = image->engine == "record" ? std::string() : image->settings;
    auto engine =
        qrv::printers::make_engine(image->engine, qrv::engine_setup(image->descriptor, settings),
                                   [](std::uint8_t) -> std::uint16_t { return 0; });
    if (!engine) {
        return 0;
    }
    const std::uint8_t bytes[8] = {0xFF, 0x81, 0x42, 0x24, 0x18, 0, 0, 0xFF};
    engine->call(PRN_BEGIN_SESSION, {});
    engine->call(PRN_RESET, {});
    engine->call(PRN_LEFT_MARGIN, {3, 0, nullptr});
    engine->call(PRN_PUTC, {'A', 0, nullptr});
    engine->call(PRN_GFX_BEGIN, {});
    engine->call(PRN_GFX_BYTES, {8, 0, bytes});
    engine->call(PRN_GFX_RULE, {5, 24, nullptr});
    engine->call(PRN_GFX_END, {});
    engine->call(PRN_PUTC, {'\f', 0, nullptr});
    engine->call(PRN_END_SESSION, {});
    return 0;
}
