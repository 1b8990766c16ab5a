// drivergen OUTPUT DEFINITION: makes the driver image of one definition. The engine named must
// accept the definition's numbers, so that no image is made that would not load.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/dos/dos_atomic_write.h"
#include "platform/printers/engine.h"
#include "tools/drivergen/driver_definition.h"

int main(int argc, char** argv) {
    // Wrong usage exits with 2, and failures with a definition or a file exit with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: drivergen OUTPUT.QRD DEFINITION\n");
        return 2;
    }
    // Binary mode hands the parser the file's bytes unchanged, carriage returns included.
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "drivergen: cannot read %s\n", argv[2]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto parsed = qrv::drivergen::parse_definition(text);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "drivergen: %s: %s\n", argv[2], parsed.error.c_str());
        return 1;
    }
    const auto& driver = parsed.driver;
    // The engine is built only to see whether it accepts the setup, and is dropped again at once.
    if (!qrv::printers::make_engine(
            driver.engine, qrv::engine_setup(driver.descriptor, driver.settings), nullptr)) {
        std::fprintf(stderr, "drivergen: %s: engine %s refuses these numbers\n", argv[2],
                     driver.engine.c_str());
        return 1;
    }
    const auto bytes = qrv::build_driver_image(driver);
    // Nothing touches the output before this point, so a definition that is refused leaves an
    // existing image as it was. The result is 0 or an error number that strerror can name.
    if (const int e = qrv::dos::write_atomically(argv[1], bytes); e != 0) {
        std::fprintf(stderr, "drivergen: cannot write %s: %s\n", argv[1], std::strerror(e));
        return 1;
    }
    return 0;
}
