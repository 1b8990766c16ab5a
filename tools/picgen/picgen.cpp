// Draws the suite's pictures from their descriptions at build time.
//
//   picgen DESCRIPTION OUT_DIR FONT_DIR STAMP
//       runs the description (format in picture_script.h), writes its libraries and loose
//       pictures into OUT_DIR and touches STAMP
//   picgen pack OUT.GXL FILE...
//       packs existing picture files into a library (member names are the file names)
#include "platform/gfx/bytes.h"
#include "platform/gfx/library.h"
#include "tools/picgen/picture_script.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    using namespace qrv;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "pack" && argc >= 3) {
        gfx::LibraryWriter w;
        for (int i = 3; i < argc; ++i) {
            std::vector<std::uint8_t> bytes;
            const std::string path = argv[i];
            const std::string name = path.substr(path.find_last_of('/') + 1);
            if (!gfx::read_host_file(path, bytes) || !w.add(name, std::move(bytes))) {
                std::fprintf(stderr, "picgen: cannot add %s\n", path.c_str());
                return 1;
            }
        }
        return gfx::write_host_file(argv[2], w.build()) ? 0 : 1;
    }
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: picgen DESCRIPTION OUT_DIR FONT_DIR STAMP | pack OUT FILE...\n");
        return 2;
    }
    std::vector<std::uint8_t> text;
    if (!gfx::read_host_file(argv[1], text)) {
        std::fprintf(stderr, "picgen: cannot read %s\n", argv[1]);
        return 1;
    }
    try {
        const auto outputs = picgen::run_script(std::string(text.begin(), text.end()), argv[3]);
        for (const auto& o : outputs) {
            if (!gfx::write_host_file(std::string(argv[2]) + "/" + o.name, o.bytes)) {
                std::fprintf(stderr, "picgen: cannot write %s\n", o.name.c_str());
                return 1;
            }
        }
    } catch (const picgen::ScriptError& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return gfx::write_host_file(argv[4], std::vector<std::uint8_t>{}) ? 0 : 1;
}
