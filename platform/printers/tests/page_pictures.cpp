#include "platform/printers/tests/page_pictures.h"

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace qrv::printers::test {

namespace fs = std::filesystem;

PageImage read_png(const std::string& path) {
    PageImage img;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return img;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> buf(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return img;
    }
    img.width = static_cast<int>(image.width);
    img.height = static_cast<int>(image.height);
    img.rgb = std::move(buf);
    return img;
}

bool ghostscript_on_path() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        const fs::path gs = fs::path(dir.empty() ? "." : std::string(dir)) / "gs";
        if (::access(gs.c_str(), X_OK) == 0 && !fs::is_directory(gs)) {
            return true;
        }
        if (colon == std::string_view::npos) {
            return false;
        }
        rest.remove_prefix(colon + 1);
    }
}

std::optional<std::vector<PageImage>>
render_postscript(std::string_view job, std::string_view device, int dpi, std::string* log) {
    static int renders = 0;
    const fs::path dir = fs::temp_directory_path() /
                         ("qrv_gs_" + std::to_string(::getpid()) + "_" + std::to_string(++renders));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path ps = dir / "job.ps";
    std::ofstream(ps, std::ios::binary).write(job.data(), static_cast<std::streamsize>(job.size()));
    const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" + std::string(device) +
                            " -r" + std::to_string(dpi) +
                            " '-sOutputFile=" + (dir / "p%d.png").string() + "' '" + ps.string() +
                            "' >'" + (dir / "gs.log").string() + "' 2>&1";
    const bool ran = std::system(cmd.c_str()) == 0;
    std::optional<std::vector<PageImage>> sheets;
    if (ran) {
        sheets.emplace();
        for (int n = 1; fs::exists(dir / ("p" + std::to_string(n) + ".png")); ++n) {
            sheets->push_back(read_png((dir / ("p" + std::to_string(n) + ".png")).string()));
            if (sheets->back().rgb.empty()) {
                sheets.reset();
                break;
            }
        }
    }
    if (log != nullptr) {
        std::ifstream in(dir / "gs.log");
        std::ostringstream s;
        s << in.rdbuf();
        *log = s.str();
    }
    fs::remove_all(dir);
    return sheets;
}

} // namespace qrv::printers::test
