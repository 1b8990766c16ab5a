/*
 * Compiles a printer driver that records pages as PNG files, and lists those files by page number.
 * The constructor creates the folder and names it in the run's environment, so the object has to
 * exist before the program that prints is started. The driver goes to the root of the run's drive,
 * which the printing program sees as C:.
 */
#include "tests/support/recorded_pages.h"

#include <cstdlib>
#include <map>
#include <string>

namespace qrv::test_support {

namespace fs = std::filesystem;

// Only a reference to `run` is kept, so the run must outlive this object.
RecordedPages::RecordedPages(SuiteRun& run) : run_(run), dir_(run.root() / "pages") {
    fs::create_directories(dir_);
    run.env().set("QRV_PRINTER_RECORD_DIR", dir_.string());
}

::testing::AssertionResult RecordedPages::install_driver(const fs::path& drivergen,
                                                         bool colour) const {
    const std::string definition =
        std::string("engine = record\n"
                    "name = Recording pages (tests)\ninfo1 = Pictures of the pages.\n"
                    "info2 = Tests.\nshort = RECPAGE\ngraphics = 1\nhres = 120\n"
                    "line_dots = 960\ncell_cpi10 = 100\n") +
        (colour ? "colour = 1\nplanes = 4\n" : "planes = 1\n") +
        "cpi10 = 100 120 171\ncolumns = 80 96 136\nversion = 9\nvres = 72\n"
        "raster_width = 480\npage_limit = 72\nmode = 120 72 8 800\nsettings = png=page-\n";
    const fs::path source = run_.root() / "rec.def";
    write_file(source, definition);
    Launch launch;
    launch.program = drivergen;
    launch.args = {(run_.drive() / "RECPAGE.QRD").string(), source.string()};
    const RunResult r = run_program(launch);
    if (r.exit_code != 0) {
        return ::testing::AssertionFailure()
               << "the recording driver was not made (exit code " << r.exit_code << "): " << r.err;
    }
    return ::testing::AssertionSuccess();
}

// Keyed by number because names sort as text: page-10 would come before page-2.
std::vector<fs::path> RecordedPages::files() const {
    std::map<int, fs::path> by_number;
    for (const auto& e : fs::directory_iterator(dir_)) {
        if (e.path().extension() != ".png") {
            continue;
        }
        const std::string stem = e.path().stem().string();
        // For the stem "page-12" this finds the '-' at 4, and the text from 5 on gives 12. A stem
        // of digits alone gives npos, and npos + 1 wraps to 0, so the whole stem is read.
        const std::size_t digits = stem.find_last_not_of("0123456789");
        by_number[std::atoi(stem.substr(digits + 1).c_str())] = e.path();
    }
    std::vector<fs::path> out;
    for (const auto& [number, path] : by_number) {
        out.push_back(path);
    }
    return out;
}

// The folder is made again at once, since files() iterates over it and later runs still have its
// path in their environment.
void RecordedPages::clear() const {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

// A filter passed to copy_suite replaces its default one, so VORAND has to be left out here as
// well.
bool without_printer_drivers(const fs::path& name) {
    return name.extension() != ".QRD" && name != "VORAND";
}

// The search resumes one character after each hit, not after its end: "aa" is found twice in
// "aaa".
std::size_t occurrences(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

} // namespace qrv::test_support
