// The printed presentation run as the agent runs it: the real program, headless, driven by a key
// script, printing through a recording driver (pictures of the pages) and the PostScript driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/bytes/le_bytes.h"
#include "platform/gfx/library.h"
#include "platform/video/png_writer.h"
#include "tests/support/data_records.h"
#include "tests/support/recorded_pages.h"
#include "tests/support/suite_run.h"
#include "tsa_print/print_state.h"

namespace qrv::tsaxprnt {
namespace {

namespace fs = std::filesystem;
using qrv::test_support::occurrences;
using qrv::test_support::read_file;
using qrv::test_support::write_file;

// A values file as the slide show writes it.
std::string values_file(int retire, int cow_start, std::int32_t cow_amount, std::int32_t now,
                        std::int32_t later) {
    // The record is 67 bytes with its values at fixed offsets, low byte first, 2 or 4 bytes wide.
    // They run from byte 15 to byte 60, the end of the 4-byte value at 57; everything not put here
    // stays zero. The tests cut and compare by these offsets.
    std::array<std::uint8_t, 67> b{};
    auto put = [&](std::size_t at, std::int32_t v, int width) {
        if (width == 2) {
            put_i16(b, at, static_cast<std::int16_t>(v));
        } else {
            put_i32(b, at, v);
        }
    };
    put(15, retire, 2);
    put(17, 70, 2);
    put(19, 38, 2);
    put(21, 2000, 4);
    put(39, 70, 2);
    put(41, cow_start, 2);
    put(43, cow_start + 1, 2);
    put(45, cow_amount, 4);
    put(49, now, 4);
    put(53, later, 4);
    // The last value is derived from the two before it: 431227 and 401034 give 30193.
    put(57, now - later, 4);
    return std::string(b.begin(), b.end());
}

// What one printed page shows: its picture, two counts of dots and the box around its ink. The
// edges start beyond any picture so that the first inked dot sets all four; on a blank page they
// stay so, with right less than left.
struct Page {
    qrv::video::RgbImage image;
    int ink = 0;     // dots that are not white
    int colours = 0; // dots that are neither white nor black
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

// Reads the picture back and measures it in one walk. A dot is ink unless it is pure white, so
// coloured dots count both as ink and as colours.
Page look(const fs::path& p) {
    Page page;
    page.image = qrv::video::read_png_rgb(p);
    for (int y = 0; y < page.image.height; ++y) {
        for (int x = 0; x < page.image.width; ++x) {
            const auto c = page.image.at(x, y);
            const bool white = c.r == 255 && c.g == 255 && c.b == 255;
            const bool black = c.r == 0 && c.g == 0 && c.b == 0;
            if (!white) {
                ++page.ink;
                page.left = std::min(page.left, x);
                page.right = std::max(page.right, x);
                page.top = std::min(page.top, y);
                page.bottom = std::max(page.bottom, y);
            }
            if (!white && !black) {
                ++page.colours;
            }
        }
    }
    return page;
}

bool same_pixels(const Page& a, const Page& b) {
    return a.image == b.image;
}

// Runs a program found along the PATH (through env, never a shell); its exit code, 127 when it
// is not there.
int run_tool(const std::vector<std::string>& args) {
    // Each argument reaches the tool as it stands, with no quoting or expansion, so paths with odd
    // characters need no care.
    qrv::test_support::Launch launch;
    launch.program = "/usr/bin/env";
    launch.args = args;
    return qrv::test_support::run_program(launch).exit_code;
}

struct PrintRun : ::testing::Test {
    // Must stay the first member: the paths, the recorded pages and the copy below are all
    // initialised from it, and members are initialised in the order they are declared.
    qrv::test_support::SuiteRun suite{"tsaprint_e2e"};
    fs::path root = suite.root();
    fs::path drive = suite.drive();
    fs::path snaps = suite.snaps();
    qrv::test_support::RecordedPages pages{suite};
    // The suite is copied without printer drivers, and each test then adds the one it wants. The
    // chooser thus offers a single driver, on which the Enter keys of kFirstRun rely.
    bool copied =
        static_cast<bool>(suite.copy_suite({}, qrv::test_support::without_printer_drivers));

    bool ready() const { return copied && fs::exists(drive / "tsaxprnt"); }

    // A recording driver whose pages become PNG files in `pages`.
    void recording_driver(bool colour) { ASSERT_TRUE(pages.install_driver(QRV_DRIVERGEN, colour)); }

    // Runs the program once with a key script and returns its exit code. Runs in one test share
    // the drive, so settings and files left by one are there for the next.
    int run(const std::string& keys, const std::vector<std::string>& args = {}) {
        return suite.run("./tsaxprnt", args, keys).exit_code;
    }
    // The screen stored by a "snap:name" step of the key script, as text.
    std::string snap(const std::string& name) const { return read_file(snaps / (name + ".txt")); }

    // The pictures of the pages, in page order.
    std::vector<Page> printed_pages() const {
        std::vector<Page> out;
        for (const fs::path& p : pages.files()) {
            out.push_back(look(p));
        }
        return out;
    }
    // Needed between two jobs of one test, so that the next printed_pages() holds the pages of the
    // later job alone.
    void clear_pages() { pages.clear(); }
};

// First run: the display type, the chooser with the one driver offered (Enter installs it),
// the quality menu (Draft).
const char* const kFirstRun = "Enter Enter Enter Enter\n";
// Ctrl-O: the output file, then the job.
const char* const kPrintToFile = "#15 \"C:\\\\OUT.PRN\" Enter\n";

TEST_F(PrintRun, SixteenPagesOfPicturesAndTextThroughTheRecordingDriver) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    recording_driver(true);
    const std::string tsax_qrv = values_file(65, 38, 2000, 431227, 401034);
    write_file(drive / "TSAX.QRV", tsax_qrv);
    // The first start has to pass the setup screens, so its script begins with kFirstRun. The
    // final Esc leaves the program, which ends with 0.
    EXPECT_EQ(run(std::string(kFirstRun) + "snap:main " + kPrintToFile + "snap:after Esc\n"), 0);
    EXPECT_NE(snap("main").find("Press F10 to Print"), std::string::npos) << snap("main");
    EXPECT_NE(snap("main").find("Tax Sheltered Annuity Plan"), std::string::npos);
    EXPECT_NE(snap("main").find("F2=Resource(Excl. Allow)"), std::string::npos);

    const std::string out = read_file(drive / "OUT.PRN");
    // Sixteen pages; the cover takes three raster strips.
    EXPECT_EQ(occurrences(out, "RASTER_BEGIN"), 18u) << out.substr(0, 2000);
    // One raster a page for fifteen pages and three for the cover: 15 + 3 = 18, each of them
    // ended.
    EXPECT_EQ(occurrences(out, "RASTER_END"), 18u);
    // A palette for every picture (46 on the sixteen pages), sent in the first band only.
    EXPECT_EQ(occurrences(out, "PALETTE 0 null"), 46u);

    const std::vector<Page> first = printed_pages();
    ASSERT_EQ(first.size(), 16u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Page numbers in the messages count from 1 while the vector counts from 0: page 14 is
        // first[13].
        EXPECT_GT(first[i].ink, 500) << "page " << i + 1 << " is blank";
        EXPECT_GT(first[i].colours, 0) << "page " << i + 1 << ": a colour printer gets colours";
        // Every mark lies on the 480-point page (8 inches at 120 dots) below its top.
        EXPECT_LT(first[i].right - first[i].left, 960) << i + 1;
    }
    // The closing page's logo and texts and the cover's title (its first rows of ink) are
    // centred on the sheet.
    EXPECT_NEAR((first[15].left + first[15].right) / 2.0, first[15].image.width / 2.0, 4.0)
        << first[15].left << ".." << first[15].right;
    // The title is measured apart from the page box, because the rest of the cover could be wider:
    // only the first 20 lines from the topmost ink are searched for its left and right edges.
    int title_left = 1 << 30;
    int title_right = -1;
    for (int y = first[0].top; y < first[0].top + 20; ++y) {
        for (int x = 0; x < first[0].image.width; ++x) {
            const auto c = first[0].image.at(x, y);
            if (c.r != 255 || c.g != 255 || c.b != 255) {
                title_left = std::min(title_left, x);
                title_right = std::max(title_right, x);
            }
        }
    }
    // The middle of the ink may lie up to 4 dots from the middle of the sheet.
    EXPECT_NEAR((title_left + title_right) / 2.0, first[0].image.width / 2.0, 4.0)
        << title_left << ".." << title_right;
    // Pages 7 and 8 share the drop cap and differ in their texts.
    EXPECT_FALSE(same_pixels(first[6], first[7]));
    // The TSAX.QRV values reach page 14 and nothing else; the file is only read.
    EXPECT_EQ(read_file(drive / "TSAX.QRV"), tsax_qrv);
    const std::string data = read_file(drive / "VORAND" / "DATA.QRV");
    const std::string state = qrv::test_support::data_record(data, "QRV0D90");
    ASSERT_EQ(state.size(), 67u);
    // The 46 bytes from 15 are bytes 15 to 60, all the values. The bytes before and after them are
    // left out of the comparison.
    EXPECT_EQ(state.substr(15, 46), tsax_qrv.substr(15, 46)) << "the state record keeps the values";

    clear_pages();
    write_file(drive / "TSAX.QRV", values_file(62, 45, 3000, 250000, 230000));
    // No kFirstRun here: the display type, the driver and the quality were saved by the first run,
    // and the same Enter keys would now land on the main screen.
    EXPECT_EQ(run(std::string(kPrintToFile) + "Esc\n"), 0);
    const std::vector<Page> second = printed_pages();
    ASSERT_EQ(second.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
        // Works both ways: page 14 must change with the new values, and the other fifteen must
        // come out the same dot for dot, which also shows that printing is repeatable.
        EXPECT_EQ(same_pixels(first[i], second[i]), i != 13) << "page " << i + 1;
    }
}

TEST_F(PrintRun, BlackAndWhitePrinterGetsDotsOnly) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    recording_driver(false);
    write_file(drive / "TSAX.QRV", values_file(65, 38, 2000, 431227, 401034));
    EXPECT_EQ(run(std::string(kFirstRun) + kPrintToFile + "Esc\n"), 0);
    const std::vector<Page> pages_bw = printed_pages();
    ASSERT_EQ(pages_bw.size(), 16u);
    for (std::size_t i = 0; i < pages_bw.size(); ++i) {
        // Not one dot may be other than pure black or pure white, so shades have to reach this
        // printer as patterns of dots.
        EXPECT_EQ(pages_bw[i].colours, 0) << "page " << i + 1;
        EXPECT_GT(pages_bw[i].ink, 500) << "page " << i + 1;
    }
    const std::string out = read_file(drive / "OUT.PRN");
    EXPECT_EQ(occurrences(out, "PALETTE"), 0u) << "no palette for a black-and-white printer";
}

TEST_F(PrintRun, HelpExtrasAndTheCoverPageLines) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    recording_driver(false);
    write_file(drive / "TSAX.QRV", values_file(65, 38, 2000, 431227, 401034));
    EXPECT_EQ(run(std::string(kFirstRun) + "F1 snap:help Esc " + kPrintToFile + "Esc\n"), 0);
    EXPECT_NE(snap("help").find("Printed Presentation"), std::string::npos) << snap("help");
    // The pages before any cover lines are entered, kept as the measure for the second job.
    const std::vector<Page> plain = printed_pages();
    ASSERT_EQ(plain.size(), 16u);

    // Extras: the cover page information; the cover then carries the lines, today's date in
    // place of "MM/DD/YY".
    clear_pages();
    // F9 opens the extras, and Enter takes the first item, the cover page form. Two lines are
    // typed, each closed with Enter, and Esc returns to the main screen, where the output starts.
    EXPECT_EQ(run(std::string("F9 snap:extras Enter snap:cover \"Presented by Ann\" Enter ") +
                  "\"MM/DD/YY\" Enter Esc snap:back " + kPrintToFile + "Esc\n"),
              0);
    const std::string extras = snap("extras");
    for (const char* item : {"Edit Cover Page Information", "Select Display Type", "Printer Setup",
                             "Using Vorand Software", "Exit Extras"}) {
        EXPECT_NE(extras.find(item), std::string::npos) << item << "\n" << extras;
    }
    const std::string cover = snap("cover");
    EXPECT_NE(cover.find("Personalize:"), std::string::npos) << cover;
    // The cover page form shows its own keys, not the main screen's.
    EXPECT_NE(cover.find("F1=Help"), std::string::npos) << cover;
    EXPECT_NE(cover.find("Esc=Exit Agent Information"), std::string::npos) << cover;
    // Keys of the main screen that must be gone while the form is open; once back, F10 is expected
    // again.
    for (const char* key : {"F2=", "F5=", "F8=", "F10="}) {
        EXPECT_EQ(cover.find(key), std::string::npos) << key << "\n" << cover;
    }
    EXPECT_NE(snap("back").find("Press F10 to Print"), std::string::npos) << snap("back");
    EXPECT_NE(snap("back").find("F10=Start Output"), std::string::npos) << snap("back");
    // The typed line is stored with the saved data, not just held for this one job.
    EXPECT_NE(read_file(drive / "VORAND" / "DATA.QRV").find("Presented by Ann"), std::string::npos);
    const std::vector<Page> covered = printed_pages();
    ASSERT_EQ(covered.size(), 16u);
    // The margin of 200 dots asks for real lines of text, more than a stray dot or two.
    EXPECT_GT(covered[0].ink, plain[0].ink + 200) << "the personal block is on the cover";
    // Starts at the second page, since the cover is the one page meant to differ.
    for (std::size_t i = 1; i < 16; ++i) {
        EXPECT_TRUE(same_pixels(covered[i], plain[i])) << "page " << i + 1;
    }
}

TEST_F(PrintRun, CtrlPPrintsToLpt1AndTheChosenDestinationComesBack) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    recording_driver(false);
    write_file(drive / "TSAX.QRV", values_file(65, 38, 2000, 431227, 401034));
    suite.env().set("QRV_LPT1", (root / "lpt1.out").c_str());
    // #16 is the character code of Ctrl-P, as #15 is that of Ctrl-O. No file name is asked for:
    // the job goes straight to the port, which QRV_LPT1 points at a file.
    EXPECT_EQ(run(std::string(kFirstRun) + "snap:before #16 snap:after Esc\n"), 0);
    suite.env().unset("QRV_LPT1");
    EXPECT_EQ(occurrences(read_file(root / "lpt1.out"), "RASTER_BEGIN"), 18u);
    EXPECT_EQ(printed_pages().size(), 16u);
    // The destination line on row 20 reads as it did before the job.
    const auto row20 = [](const std::string& s) {
        // Steps over twenty line breaks to reach row 20, counting from 0, and returns the text up
        // to the next break.
        std::size_t at = 0;
        for (int i = 0; i < 20 && at != std::string::npos; ++i) {
            at = s.find('\n', at) + 1;
        }
        return s.substr(at, s.find('\n', at) - at);
    };
    // The job goes to LPT1 whatever destination was chosen, so this would fail if the port stayed
    // behind as the new choice.
    EXPECT_EQ(row20(snap("after")), row20(snap("before"))) << snap("after");
}

TEST_F(PrintRun, APictureMissingFromTheLibraryAbandonsOnlyItsPage) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    recording_driver(false);
    write_file(drive / "TSAX.QRV", values_file(65, 38, 2000, 431227, 401034));
    qrv::gfx::Library full;
    // Read from the built suite, not from the drive, where the shortened library replaces the
    // copy.
    ASSERT_EQ(full.open(qrv::test_support::suite_file("TSAXPRNT.GXL").string()), 0);
    qrv::gfx::LibraryWriter w;
    for (const auto& e : full.entries()) {
        // Every entry but this one is copied byte for byte, so any failure can come only from the
        // missing picture.
        if (e.file_name() != "MONEY.GIF") {
            const auto bytes = full.data(e);
            w.add(e.file_name(), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        }
    }
    const auto lib = w.build();
    write_file(drive / "TSAXPRNT.GXL", std::string(lib.begin(), lib.end()));
    // The first Enter after the snap closes the error box; the job then runs on to its end before
    // Esc leaves the program.
    EXPECT_EQ(run(std::string(kFirstRun) + kPrintToFile + "snap:failed Enter Esc\n"), 0);
    EXPECT_NE(snap("failed").find("Failure loading from library."), std::string::npos)
        << snap("failed");
    EXPECT_NE(snap("failed").find("Error code"), std::string::npos);
    // Page 14 is abandoned (its sheet ends empty); the job goes on with pages 15 and 16.
    EXPECT_EQ(occurrences(read_file(drive / "OUT.PRN"), "RASTER_BEGIN"), 17u);
    const std::vector<Page> printed = printed_pages();
    // Still sixteen sheets: the abandoned page keeps its place, so the pages after it keep their
    // numbers. It sends no raster, which is why the count above is one less than 18.
    ASSERT_EQ(printed.size(), 16u);
    EXPECT_EQ(printed[13].ink, 0);
    EXPECT_GT(printed[14].ink, 500);
    EXPECT_GT(printed[15].ink, 500);

    // No library at all: the box, and no page is printed.
    fs::remove(drive / "TSAXPRNT.GXL");
    // Removed so that the count below reads what this run wrote and not the output of the job
    // before.
    fs::remove(drive / "OUT.PRN");
    clear_pages();
    EXPECT_EQ(run(std::string(kPrintToFile) + "snap:nolib Enter Esc\n"), 0);
    EXPECT_NE(snap("nolib").find("Failure opening library."), std::string::npos) << snap("nolib");
    EXPECT_EQ(occurrences(read_file(drive / "OUT.PRN"), "RASTER_BEGIN"), 0u);
    // A missing library stops all the pages, whereas a missing picture costs one.
    EXPECT_TRUE(printed_pages().empty());
}

TEST_F(PrintRun, FatalLayoutErrorsEndTheJobWithTheirBox) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    recording_driver(false);
    write_file(drive / "TSAX.QRV", values_file(65, 38, 2000, 431227, 401034));
    // No memory for the first picture: the job ends, the main screen comes back.
    suite.env().set("QRV_MEMORY", "none,disk=100");
    EXPECT_EQ(run(std::string(kFirstRun) + kPrintToFile + "snap:memory Enter snap:main Esc\n"), 0);
    // Taken back before the next run, which has to get as far as looking for its fonts and must
    // not stop for lack of memory.
    suite.env().unset("QRV_MEMORY");
    EXPECT_NE(snap("memory").find("Error:  Not enough memory to print."), std::string::npos)
        << snap("memory");
    // The job is over but the program is not: it is back at its main screen.
    EXPECT_NE(snap("main").find("Press F10 to Print"), std::string::npos) << snap("main");
    // The complete cover takes three rasters; two of them are out before the picture that finds no
    // memory.
    EXPECT_EQ(occurrences(read_file(drive / "OUT.PRN"), "RASTER_BEGIN"), 2u)
        << "the cover's strips";

    // No fonts anywhere along the search.
    for (const auto& e : fs::directory_iterator(drive)) {
        // True when the name starts with SWISNV: a search backwards from position 0 can match only
        // there.
        if (e.path().filename().string().rfind("SWISNV", 0) == 0) {
            fs::remove(e.path());
        }
    }
    fs::remove(drive / "OUT.PRN");
    EXPECT_EQ(run(std::string(kPrintToFile) + "snap:font Enter Esc\n"), 0);
    EXPECT_NE(snap("font").find("Error:  Cannot find font"), std::string::npos) << snap("font");
    // Without a font the job ends before the first raster of the cover, earlier than in the memory
    // case above.
    EXPECT_EQ(occurrences(read_file(drive / "OUT.PRN"), "RASTER_BEGIN"), 0u);
}

TEST_F(PrintRun, APrinterWithoutGraphicsIsToldOnceBeforeTheJob) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // Takes the place of the recording driver; it is the one driver on the drive, so the chooser
    // offers just this.
    ASSERT_TRUE(suite.copy_suite_files(drive, {"TEXT.QRD"}));
    write_file(drive / "TSAX.QRV", values_file(65, 38, 2000, 431227, 401034));
    // Display type, chooser, install (a text printer has one quality: no quality menu); then
    // Ctrl-O and Ctrl-P: one box each, and back to the main screen.
    EXPECT_EQ(run(std::string("Enter Enter Enter ") + kPrintToFile +
                  "snap:box Enter snap:main #16 snap:box2 Enter #19 Esc\n"),
              0);
    const std::string box = snap("box");
    EXPECT_NE(box.find("The pages are printed as graphics:"), std::string::npos) << box;
    // The user is told of the printer's limits in plain words and does not also get the general
    // failure message.
    EXPECT_EQ(box.find("Init failure."), std::string::npos) << box;
    // The three lines of the box start in one column.
    const auto column_of = [&box](const char* text) {
        // The column is the distance from the last line break before the text. On the first row
        // there is none: rfind gives npos, and adding 1 wraps it to 0, so the offset itself is the
        // column.
        const std::size_t at = box.find(text);
        return at == std::string::npos ? std::string::npos : at - (box.rfind('\n', at) + 1);
    };
    EXPECT_EQ(column_of("this printer cannot print them."),
              column_of("The pages are printed as graphics:"))
        << box;
    EXPECT_EQ(column_of("Press any key to continue."), column_of("this printer cannot print them."))
        << box;
    EXPECT_NE(snap("main").find("Press F10 to Print"), std::string::npos) << snap("main");
    // The box has been cleared from the main screen and not left behind on it.
    EXPECT_EQ(snap("main").find("this printer cannot print them."), std::string::npos)
        << snap("main");
    // The notice comes again for Ctrl-P: having been told once for one job does not silence it for
    // the next.
    EXPECT_NE(snap("box2").find("this printer cannot print them."), std::string::npos)
        << snap("box2");
    EXPECT_FALSE(fs::exists(drive / "OUT.PRN")) << "no job was started";
    // A beep with each box, and one for Ctrl-S (no screen output here).
    EXPECT_EQ(occurrences(read_file(snaps / "sound.log"), "880 "), 3u)
        << read_file(snaps / "sound.log");
}

TEST_F(PrintRun, PostScriptDriverPrintsSixteenPagesThatGhostscriptReads) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    ASSERT_TRUE(suite.copy_suite_files(drive, {"PSCOLOR.QRD"}));
    write_file(drive / "TSAX.QRV", values_file(65, 38, 2000, 431227, 401034));
    EXPECT_EQ(run(std::string(kFirstRun) + kPrintToFile + "Esc\n"), 0);
    const std::string ps = read_file(drive / "OUT.PRN");
    // The output must begin with the PostScript header, with nothing ahead of it.
    ASSERT_EQ(ps.rfind("%!PS", 0), 0u) << ps.substr(0, 200);
    // One page comment for each page, however many rasters the page takes; the cover's three
    // strips share one.
    EXPECT_EQ(occurrences(ps, "%%Page: "), 16u);
    // Asks for the version just to learn whether the tool is there. Its absence fails the test, so
    // a machine without it cannot pass unnoticed.
    if (run_tool({"gs", "--version"}) != 0) {
        FAIL() << "Ghostscript (gs) is not on the PATH: scripts/setup installs it";
    }
    const fs::path out = root / "gs";
    fs::create_directories(out);
    // Ghostscript numbers the files from 1, one a page, as p-01.png and so on. An exit code of 0
    // means that it read the whole output.
    ASSERT_EQ(
        run_tool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r30",
                  "-sOutputFile=" + (out / "p-%02d.png").string(), (drive / "OUT.PRN").string()}),
        0);
    int rendered = 0;
    for (int i = 1; i <= 16; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "p-%02d.png", i);
        ASSERT_TRUE(fs::exists(out / name)) << name;
        // At 30 dots an inch a page has far fewer dots than in the recorded pictures, so the limit
        // for ink is 100 and not 500.
        EXPECT_GT(look(out / name).ink, 100) << name;
        ++rendered;
    }
    // With the loop above this fixes the number at exactly sixteen: none missing and none extra.
    EXPECT_FALSE(fs::exists(out / "p-17.png"));
    EXPECT_EQ(rendered, 16);
}

TEST_F(PrintRun, MissingAndShortValuesFiles) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    recording_driver(false);
    // No TSAX.QRV on the first start: the box, then the new record's values (all zero).
    EXPECT_EQ(run(std::string("snap:missing Enter ") + kFirstRun + kPrintToFile + "Esc\n"), 0);
    // The notice comes before the setup screens, so the script closes it with an Enter of its own
    // ahead of kFirstRun.
    EXPECT_NE(snap("missing").find("Unable to find TSAX.QRV"), std::string::npos)
        << snap("missing");
    ASSERT_EQ(printed_pages().size(), 16u);
    // Page 14 with all values zero. It is held as a copy in memory because clear_pages() follows
    // and the page files go.
    const Page zero_page = printed_pages()[13];

    // A file cut after CowStartAge: what it holds is taken, the rest stays as saved.
    clear_pages();
    const std::string full = values_file(65, 38, 2000, 431227, 401034);
    // Bytes 0 to 42 remain. The cut falls right after the 2-byte value at 41, so no value is
    // split, and the one at 43 is the first to be missing.
    write_file(drive / "TSAX.QRV", full.substr(0, 43));
    EXPECT_EQ(run(std::string("snap:short Enter ") + kPrintToFile + "Esc\n"), 0);
    EXPECT_NE(snap("short").find("TSAX.QRV is incomplete"), std::string::npos) << snap("short");
    EXPECT_NE(snap("short").find("only 43 of 67 bytes"), std::string::npos) << snap("short");
    const std::string data = read_file(drive / "VORAND" / "DATA.QRV");
    const std::string record = qrv::test_support::data_record(data, "QRV0D90");
    ASSERT_EQ(record.size(), 67u);
    // The 28 bytes from 15 to 42 come from the short file.
    EXPECT_EQ(record.substr(15, 28), full.substr(15, 28)) << "the fields in the file";
    // The 18 bytes from 43 to 60 are not in the file. They keep what the first run saved, and that
    // was zero.
    EXPECT_EQ(record.substr(43, 18), std::string(18, '\0')) << "the saved ones";
    ASSERT_EQ(printed_pages().size(), 16u);
    // The values taken from the short file reach the printed page as well as the saved record.
    EXPECT_FALSE(same_pixels(printed_pages()[13], zero_page));
}

TEST_F(PrintRun, EscReturnsToTheProgramNamedByExec) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    fs::create_directories(drive / "SHOW");
    // A shell script in place of the real program. It writes its arguments on one line and then
    // adds its working directory, so the test can check both after the run.
    write_file(drive / "SHOW" / "KDWTSA.EXE", "#!/bin/sh\necho \"$@\" > '" +
                                                  (root / "stub.out").string() + "'\npwd >> '" +
                                                  (root / "stub.out").string() + "'\n");
    // Without the execute permission the script could not be started.
    fs::permissions(drive / "SHOW" / "KDWTSA.EXE", fs::perms::owner_all);
    recording_driver(false);
    write_file(drive / "TSAX.QRV", values_file(65, 38, 2000, 1, 1));
    EXPECT_EQ(run(std::string(kFirstRun) + "Esc\n", {"/EXEC=C:\\SHOW\\KDWTSA.EXE", "/EXEARGS=A",
                                                     "/ARGS=PRINT", "/EXEARGS=B", "ignored"}),
              0);
    const std::string out = read_file(root / "stub.out");
    // The two /EXEARGS are joined in order with a space. The line has to end right after B, so the
    // stray last argument is not passed on, and nothing from /ARGS comes between A and B.
    EXPECT_NE(out.find("A B\n"), std::string::npos) << out;
    // The program is started in its own directory, not in the one the run began in.
    EXPECT_NE(out.find((drive / "SHOW").string()), std::string::npos) << out;

    // A program that is not there turns the exit code into 2, even though Esc was an ordinary way
    // out.
    EXPECT_EQ(run("Esc\n", {"/EXEC=C:\\NOWHERE\\X.EXE"}), 2);
    // Three characters, ninety letters and ".EXE" make a path of 97 characters, which is refused
    // with a message of its own; the exit code is again 2.
    const std::string target = "C:\\" + std::string(90, 'A') + ".EXE";
    EXPECT_EQ(run("Esc snap:refused Enter\n", {"/EXEC=" + target}), 2);
    EXPECT_NE(snap("refused").find("path too long"), std::string::npos) << snap("refused");
}

TEST_F(PrintRun, F2StartsTheCalculatorWithTheWayBackAndF5TheShowWithout) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    for (const char* name : {"TSAX.EXE", "KDWTSA.EXE"}) {
        // Each script writes its name and its arguments to the same file, replacing what was
        // there, so the file always tells of the latest program started.
        write_file(drive / name, std::string("#!/bin/sh\necho \"") + name + " $@\" > '" +
                                     (root / "stub.out").string() + "'\n");
        fs::permissions(drive / name, fs::perms::owner_all);
    }
    recording_driver(false);
    write_file(drive / "TSAX.QRV", values_file(65, 38, 2000, 1, 1));
    EXPECT_EQ(run(std::string(kFirstRun) + "F2\n", {"/EXEC=C:\\ELSEWHERE.EXE"}), 0);
    // The calculator gets this program's own path to return to, and not the /EXEC target this run
    // was given. The comparison is exact, so any extra argument would fail it.
    EXPECT_EQ(read_file(root / "stub.out"), "TSAX.EXE /EXEC=C:\\TSAXPRNT.EXE\n");
    EXPECT_NE(read_file(drive / "VORAND" / "DATA.QRV").find("QRV0D90"), std::string::npos)
        << "the state is saved before the hand-over";
    EXPECT_EQ(run("F5\n"), 0);
    // The space before the line break is the script's own, left when there are no arguments. It
    // shows that the show is given no way back.
    EXPECT_EQ(read_file(root / "stub.out"), "KDWTSA.EXE \n");

    // Without the calculator: "Error executing", and the run ends at the hand-over.
    fs::remove(drive / "TSAX.EXE");
    // The calculator has to be gone under this name too for the start to fail.
    fs::remove(drive / "tsax");
    // The file from F5 would still be there; with it gone, its absence at the end proves that no
    // program was started.
    fs::remove(root / "stub.out");
    // The run ends with 0 although the start failed, unlike the missing /EXEC target on Esc, which
    // gives 2.
    EXPECT_EQ(run("F2 snap:failed Enter\n"), 0);
    EXPECT_NE(snap("failed").find("Error executing"), std::string::npos) << snap("failed");
    EXPECT_FALSE(fs::exists(root / "stub.out"));
}

} // namespace
} // namespace qrv::tsaxprnt
