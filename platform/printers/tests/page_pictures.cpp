/*
 * Turns a PostScript job into data that tests can measure, by running Ghostscript on it and
 * reading back what it wrote. One path extracts text runs with their positions, the other renders
 * each sheet to RGB pixels. Both go through the same runner, which calls a reader while the
 * scratch directory still exists, so results must be copied into memory there. A failed run or a
 * failed read comes back as nullopt, and the program's output goes to the caller's log if one is
 * given.
 */
#include "platform/printers/tests/page_pictures.h"

#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qrv::printers::test {

namespace fs = std::filesystem;

// Any failure gives an image with an empty rgb buffer, which the renderer below takes as its error
// sign. On success rgb holds three bytes per pixel, rows from the top without padding.
PageImage read_png(const std::string& path) {
    PageImage img;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return img;
    }
    // The format has to be set between the two libpng calls: the first fills in the file's own
    // format, and both the buffer size and the conversion follow from this field.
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
    return test_support::find_on_path("gs").has_value();
}

namespace {

// Runs Ghostscript on the job in a directory of its own: `output` names the file(s) it writes
// there. False when it fails; `read` reads what it wrote before the directory goes.
template <typename Read>
bool run_ghostscript(std::string_view job, std::vector<std::string> args, const std::string& output,
                     std::string* log, Read read) {
    const test_support::ScratchDir dir("qrv_gs");
    test_support::write_file(dir / "job.ps", job);
    test_support::Launch gs;
    gs.program = test_support::find_on_path("gs").value_or("gs");
    // Without -dBATCH and -dNOPAUSE Ghostscript would wait for input after the job or after each
    // page, and the test would hang.
    gs.args = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"};
    gs.args.insert(gs.args.end(), args.begin(), args.end());
    gs.args.push_back("-sOutputFile=" + (dir / output).string());
    // The job comes last because Ghostscript applies options only to the files named after them.
    gs.args.push_back((dir / "job.ps").string());
    const test_support::RunResult run = test_support::run_program(gs);
    // The reader runs only after a clean exit, so it never sees the output of a failed run. The
    // log is filled in either case.
    const bool ok = run.exit_code == 0 && read(dir.path());
    if (log != nullptr) {
        *log = run.out + run.err;
    }
    return ok;
}

// The value of attribute `name` in an element of the text extraction.
std::string attribute(const std::string& line, const std::string& name) {
    // Including the equals sign and opening quote in the key puts the value right after the match:
    // size="10" gives 10. A missing attribute gives an empty string, a missing closing quote the
    // rest of the line.
    const std::string key = name + "=\"";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t from = at + key.size();
    const std::size_t to = line.find('"', from);
    return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The ampersand entity must stay last: &amp;lt; stands for the text &lt; and would turn into < if
// it were replaced first. Searching on from at + 1 likewise keeps a new ampersand from being read
// again.
std::string unescape(std::string s) {
    static const std::pair<const char*, char> kEntities[] = {
        {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
    for (const auto& [entity, ch] : kEntities) {
        for (std::size_t at = s.find(entity); at != std::string::npos;
             at = s.find(entity, at + 1)) {
            s.replace(at, std::string_view(entity).size(), 1, ch);
        }
    }
    return s;
}

} // namespace

// Relies on the extraction putting each page, span and char element on its own line. A span opens
// a run, and the chars after it add their text and horizontal extent to that run.
std::optional<std::vector<PlacedText>> postscript_text(std::string_view job, std::string* log) {
    std::vector<PlacedText> runs;
    const bool ok = run_ghostscript(job, {"-sDEVICE=txtwrite", "-dTextFormat=0"}, "text.xml", log,
                                    [&](const fs::path& dir) {
                                        std::ifstream in(dir / "text.xml");
                                        int sheet = -1;
                                        for (std::string line; std::getline(in, line);) {
                                            if (line.starts_with("<page")) {
                                                ++sheet;
                                            } else if (line.starts_with("<span")) {
                                                PlacedText t;
                                                // Sheets count from 0; a span ahead of any page
                                                // element is put on sheet 0 rather than -1.
                                                t.sheet = std::max(sheet, 0);
                                                std::istringstream box(attribute(line, "bbox"));
                                                box >> t.x0 >> t.y0 >> t.x1 >> t.y1;
                                                t.size = std::atof(attribute(line, "size").c_str());
                                                runs.push_back(t);
                                            } else if (line.starts_with("<char") && !runs.empty()) {
                                                std::istringstream box(attribute(line, "bbox"));
                                                double x0 = 0;
                                                double x1 = 0;
                                                double y = 0;
                                                // The box is left, y, right, y; the first y is read
                                                // only to get past it, and the last is left unread.
                                                box >> x0 >> y >> x1;
                                                runs.back().chars.emplace_back(x0, x1);
                                                runs.back().text += unescape(attribute(line, "c"));
                                            }
                                        }
                                        // Output without a page element counts as failure, while a
                                        // page without text gives an empty list.
                                        return sheet >= 0;
                                    });
    if (!ok) {
        return std::nullopt;
    }
    return runs;
}

std::optional<std::vector<PageImage>>
render_postscript(std::string_view job, std::string_view device, int dpi, std::string* log) {
    std::vector<PageImage> sheets;
    const bool ok = run_ghostscript(
        job, {"-sDEVICE=" + std::string(device), "-r" + std::to_string(dpi)}, "p%d.png", log,
        [&](const fs::path& dir) {
            // Ghostscript numbers the files from 1 through the %d in the name, so the first
            // missing number marks the end. If there are no files at all, the result is an empty
            // list, not nullopt; callers need to check the sheet count.
            for (int n = 1; fs::exists(dir / ("p" + std::to_string(n) + ".png")); ++n) {
                sheets.push_back(read_png((dir / ("p" + std::to_string(n) + ".png")).string()));
                if (sheets.back().rgb.empty()) {
                    return false;
                }
            }
            return true;
        });
    if (!ok) {
        return std::nullopt;
    }
    return sheets;
}

} // namespace qrv::printers::test
