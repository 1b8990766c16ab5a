// drivergen OUTPUT DEFINITION: makes the driver image of one definition. The engine named must
// accept the definition's numbers, so that no image is made that would not load.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/printers/engine.h"
#include "tools/drivergen/driver_definition.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: drivergen OUTPUT.QRD DEFINITION\n");
        return 2;
    }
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
    if (!qrv::printers::make_engine(
            driver.engine, qrv::engine_setup(driver.descriptor, driver.settings), nullptr)) {
        std::fprintf(stderr, "drivergen: %s: engine %s refuses these numbers\n", argv[2],
                     driver.engine.c_str());
        return 1;
    }
    const auto bytes = qrv::build_driver_image(driver);
    // Written beside the target and renamed, so that no half-written image is left behind.
    const std::string temp = std::string(argv[1]) + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "drivergen: cannot write %s\n", temp.c_str());
            std::remove(temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "drivergen: cannot write %s\n", argv[1]);
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
