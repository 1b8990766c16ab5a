#include "platform/printers/recording_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/printers/tests/page_pictures.h"
#include "platform/printers/tests/sample_job.h"
#include "tests/support/scratch_dir.h"

namespace qrv::printers::test {
namespace {

EngineSetup recorder_setup() {
    EngineSetup s = ps_setup(); // 120 x 72 bit images, colour, 4-bit raster at 75 dots per inch
    return s;
}

TEST(RecordingEngine, WritesEveryCallAsALine) {
    Captured c = capture(kEngineRecorder, recorder_setup());
    ASSERT_NE(c.engine, nullptr);
    c.call(PRN_BEGIN_SESSION);
    c.call(PRN_PUTC, 'A');
    c.call(PRN_GFX_BYTES, 6, 0, kBullet);
    c.call(PRN_GFX_RULE, 10, 24);
    c.call(PRN_SET_PITCH, 4);
    c.call(PRN_PALETTE, 3, 0, nullptr);
    c.call(40);
    c.call(PRN_RASTER_BEGIN, 1);
    std::vector<std::uint8_t> pass(500 * 8, 0xFF);
    c.call(PRN_RASTER_LINES, 0, 0, pass.data());
    EXPECT_EQ(
        c.str(), "BEGIN_SESSION = 0\n"
                 "PUTC 65 = 0\n"
                 "GFX_BYTES 6 00183c3c1800 = 0\n"
                 "GFX_RULE 10 24 = 0\n"
                 "SET_PITCH 4 = -1\n"
                 "PALETTE 3 null = 0\n"
                 "FN40 = -1\n"
                 "RASTER_BEGIN 1 = 0\n"
                 "RASTER_LINES 8x500 fnv=" +
                     [&] {
                         std::uint32_t h = 2166136261u;
                         for (std::uint8_t b : pass) {
                             h = (h ^ b) * 16777619u;
                         }
                         char buf[9];
                         std::snprintf(buf, sizeof buf, "%08x", h);
                         return std::string(buf);
                     }() +
                     " = 0\n");
}

TEST(RecordingEngine, AnswersFollowTheDescriptor) {
    EngineSetup mono = recorder_setup();
    mono.colour = false;
    mono.graphics = false;
    mono.modes.clear();
    Captured c = capture(kEngineRecorder, mono);
    c.call(PRN_BEGIN_SESSION);
    EXPECT_NE(c.call(PRN_GFX_BEGIN), 0);
    EXPECT_EQ(c.call(PRN_COLOUR, 3), -1);
    EXPECT_EQ(c.call(PRN_RASTER_BEGIN, 0), -1);
    EXPECT_EQ(c.call(PRN_RASTER_LINES, 0, 0, nullptr), -1);
    EXPECT_EQ(c.call(PRN_BOLD_ON), 0);
}

// A scratch tree for picture files: the test runs in base/work, QRV_PRINTER_RECORD_DIR is set
// as the case says, and all of it is undone afterwards.
struct PictureSandbox {
    qrv::test_support::ScratchDir scratch{"qrv_rec"};
    std::filesystem::path base = scratch.path();
    std::filesystem::path record = base / "record"; // the directory given to the engine
    std::filesystem::path saved_cwd;
    PictureSandbox() {
        std::filesystem::create_directories(record);
        std::filesystem::create_directories(base / "work");
        saved_cwd = std::filesystem::current_path();
        std::filesystem::current_path(base / "work");
        ::unsetenv("QRV_PRINTER_RECORD_DIR");
    }
    ~PictureSandbox() {
        ::unsetenv("QRV_PRINTER_RECORD_DIR");
        std::filesystem::current_path(saved_cwd);
    }
    void give(const std::string& dir) { ::setenv("QRV_PRINTER_RECORD_DIR", dir.c_str(), 1); }
    // Every file in the tree, relative to base.
    std::set<std::string> files() const {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(base)) {
            if (!e.is_directory()) {
                out.insert(e.path().lexically_relative(base).string());
            }
        }
        return out;
    }
};

// The pictures of the sample job's two pages, dot for dot at 120 x 72 dots per inch.
TEST(RecordingEngine, AssemblesBitImagesAndRasterIntoPagePictures) {
    PictureSandbox box;
    box.give(box.record.string());
    EngineSetup s = recorder_setup();
    s.settings = "png=page-";
    Captured c = capture(kEngineRecorder, s);
    run_sample_job(c);
    auto* rec = dynamic_cast<RecordingEngine*>(c.engine.get());
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(rec->pages().size(), 2u);
    const PageImage& p1 = rec->pages()[0];
    ASSERT_EQ(p1.width, 1020);
    ASSERT_EQ(p1.height, 792);
    // Bullet: line edge 30 + 24 margin dots, columns 1-4; band top at line 60, rows 2-5.
    const std::array<std::uint8_t, 3> black{0, 0, 0}, white{255, 255, 255}, green{0, 255, 0};
    EXPECT_EQ(p1.at(56, 62), black);
    EXPECT_EQ(p1.at(56, 65), black);
    EXPECT_EQ(p1.at(56, 61), white);
    EXPECT_EQ(p1.at(55, 62), white);
    EXPECT_EQ(p1.at(55, 63), black);
    EXPECT_EQ(p1.at(54, 63), white);
    // The rule of 20 cells (240 dots) on row 4 of the next band (line 72).
    EXPECT_EQ(count_pixels(p1, 0, 76, 1020, 77, is_dark), 240);
    EXPECT_EQ(count_pixels(p1, 0, 75, 1020, 76, is_dark), 0);
    // The green pass at dots 36-39 and the black pass at 48-51 of the band at line 84.
    EXPECT_EQ(p1.at(66, 84), green);
    EXPECT_EQ(p1.at(67, 84), green);
    EXPECT_EQ(p1.at(67, 85), white);
    EXPECT_EQ(p1.at(69, 91), green);
    EXPECT_EQ(p1.at(78, 86), black);
    EXPECT_EQ(count_pixels(p1, 60, 84, 90, 92, is_dark), 2 * 8 + 2 * 2);
    // Page 2: the raster block at 75 dots per inch shown at 120 x 72.
    const PageImage& p2 = rec->pages()[1];
    EXPECT_EQ(p2.at(330, 16), black);
    EXPECT_EQ(p2.at(200, 16), white);
    EXPECT_EQ(p2.at(330, 30), white);
    // The files hold the same pictures.
    EXPECT_EQ(box.files(), (std::set<std::string>{"record/page-1.png", "record/page-2.png"}));
    for (int i = 0; i < 2; ++i) {
        const PageImage back =
            read_png((box.record / ("page-" + std::to_string(i + 1) + ".png")).string());
        EXPECT_EQ(back.width, rec->pages()[static_cast<std::size_t>(i)].width);
        EXPECT_EQ(back.rgb, rec->pages()[static_cast<std::size_t>(i)].rgb);
    }
}

// A driver file's settings choose at most a file name: the files go into the directory the
// environment gives, or nowhere. "{base}" in a setting stands for the sandbox's root.
TEST(RecordingEngine, PicturesGoOnlyIntoTheDirectoryTheEnvironmentGives) {
    enum class Dir { unset, record, empty, missing };
    const struct Case {
        const char* name;
        Dir dir;
        std::string settings;
        std::set<std::string> files;
    } cases[] = {
        {"a plain name", Dir::record, "max_work=10;png=job-", {"record/job-1.png"}},
        {"no pictures asked for", Dir::record, "max_work=10", {}},
        {"without the variable", Dir::unset, "png=job-", {}},
        {"without the variable, a path", Dir::unset, "png={base}/record/job-", {}},
        {"an empty variable", Dir::empty, "png=job-", {}},
        {"a variable naming no directory", Dir::missing, "png=job-", {}},
        {"the parent directory", Dir::record, "png=../x.png", {"record/page-1.png"}},
        {"an absolute path", Dir::record, "png={base}/x.png", {"record/page-1.png"}},
        {"a path into the directory", Dir::record, "png={base}/record/job-", {"record/page-1.png"}},
        {"a subdirectory", Dir::record, "png=sub/job-", {"record/page-1.png"}},
        {"a DOS path", Dir::record, "png=C:\\job-", {"record/page-1.png"}},
        {"two dots in the name", Dir::record, "png=job..", {"record/page-1.png"}},
        {"a control character", Dir::record, std::string("png=job\n-"), {"record/page-1.png"}},
    };
    for (const Case& k : cases) {
        PictureSandbox box;
        switch (k.dir) {
        case Dir::unset:
            break;
        case Dir::record:
            box.give(box.record.string());
            break;
        case Dir::empty:
            box.give("");
            break;
        case Dir::missing:
            box.give((box.base / "none").string());
            break;
        }
        EngineSetup s = recorder_setup();
        s.settings = k.settings;
        if (const std::size_t at = s.settings.find("{base}"); at != std::string::npos) {
            s.settings.replace(at, 6, box.base.string());
        }
        Captured c = capture(kEngineRecorder, s);
        c.call(PRN_BEGIN_SESSION);
        c.call(PRN_GFX_BYTES, 6, 0, kBullet);
        c.text("\f");
        c.call(PRN_END_SESSION);
        EXPECT_EQ(box.files(), k.files) << k.name;
        EXPECT_FALSE(std::filesystem::exists(box.base / "none")) << k.name;
    }
}

} // namespace
} // namespace qrv::printers::test

namespace qrv::printers::test {
namespace {

// Where the print position goes, seen through the page pictures (120 x 72 dots per inch; the
// line's left edge is dot 30, the first line's top is row 18).
TEST(PagePosition, MarginsSpacingAndPageEnds) {
    const std::uint8_t top_dot[1] = {0x80};
    const std::array<std::uint8_t, 3> black{0, 0, 0}, white{255, 255, 255};
    struct Case {
        const char* name;
        std::function<void(Captured&)> job;
        std::size_t pages;
        int x;
        int y;
    } cases[] = {
        {"margin in graphics cells",
         [&](Captured& c) {
             c.call(PRN_LEFT_MARGIN, 5);
             c.call(PRN_GFX_BEGIN);
             c.call(PRN_GFX_BYTES, 1, 0, top_dot);
         },
         1, 30 + 60, 12},
        {"skip after the margin",
         [&](Captured& c) {
             c.call(PRN_LEFT_MARGIN, 1);
             c.call(PRN_GFX_SKIP, 7);
             c.call(PRN_GFX_BYTES, 1, 0, top_dot);
         },
         1, 30 + 12 + 7, 12},
        {"text moves the graphics position",
         [&](Captured& c) {
             c.text("AB");
             c.call(PRN_GFX_BYTES, 1, 0, top_dot);
         },
         1, 30 + 24, 12},
        {"carriage return starts the line again",
         [&](Captured& c) {
             c.text("ABC");
             c.call(PRN_CR);
             c.call(PRN_GFX_BYTES, 1, 0, top_dot);
         },
         1, 30, 12},
        {"six lines per inch",
         [&](Captured& c) {
             c.text("\n\n\n");
             c.call(PRN_GFX_BYTES, 1, 0, top_dot);
         },
         1, 30, 12 + 36},
        {"eight lines per inch",
         [&](Captured& c) {
             c.call(PRN_LINE_SPACING, 8);
             c.text("\n\n\n");
             c.call(PRN_GFX_BYTES, 1, 0, top_dot);
         },
         1, 30, 12 + 27},
        {"graphics lines are 8 dots high",
         [&](Captured& c) {
             c.call(PRN_GFX_BEGIN);
             c.text("\n\n");
             c.call(PRN_GFX_BYTES, 1, 0, top_dot);
         },
         1, 30, 12 + 16},
        {"a form feed is back at six lines per inch",
         [&](Captured& c) {
             c.call(PRN_LINE_SPACING, 8);
             c.text("X\f\n");
             c.call(PRN_GFX_BYTES, 1, 0, top_dot);
         },
         2, 30, 12 + 12},
        {"a form feed on an empty page still ejects a sheet",
         [&](Captured& c) {
             c.text("\f\f");
             c.call(PRN_GFX_BYTES, 1, 0, top_dot);
         },
         3, 30, 12},
        {"past the bottom of the sheet",
         [&](Captured& c) {
             c.text("X");
             for (int i = 0; i < 65; ++i) {
                 c.text("\n");
             }
             c.call(PRN_GFX_BYTES, 1, 0, top_dot);
         },
         2, 30, 12},
        {"reset goes back to the start of the line",
         [&](Captured& c) {
             c.text("\nABC");
             c.call(PRN_RESET);
             c.call(PRN_GFX_BYTES, 1, 0, top_dot);
         },
         1, 30, 12 + 12},
        {"line feeds past the bottom before any mark",
         [&](Captured& c) {
             for (int i = 0; i < 70; ++i) {
                 c.text("\n");
             }
             c.call(PRN_GFX_BYTES, 1, 0, top_dot);
         },
         1, 30, 12 + 5 * 12},
    };
    for (const Case& k : cases) {
        Captured c = capture(kEngineRecorder, ps_setup());
        c.call(PRN_BEGIN_SESSION);
        k.job(c);
        c.call(PRN_END_SESSION); // finishes the open page
        auto* rec = dynamic_cast<RecordingEngine*>(c.engine.get());
        ASSERT_EQ(rec->pages().size(), k.pages) << k.name;
        const PageImage& page = rec->pages().back();
        EXPECT_EQ(page.at(k.x, k.y), black) << k.name;
        EXPECT_EQ(page.at(k.x - 1, k.y), white) << k.name;
        EXPECT_EQ(count_pixels(page, 0, 0, page.width, page.height, is_dark), 1) << k.name;
    }
}

// How many lines a sheet holds below the top sixth of an inch (row 12): a line goes on the
// sheet only when it fits whole above the bottom edge (11 inches, row 792), otherwise it starts
// the next sheet. Each line gets a dot at its top; `last_row` is the top of the sheet's last line.
TEST(PagePosition, LinesThatFitOnASheet) {
    const std::uint8_t top_dot[1] = {0x80};
    struct Case {
        const char* name;
        bool graphics;
        int first_lpi; // the spacing of the first line feed
        int lpi;       // the spacing of the others
        int lines;
        int last_row;
    } cases[] = {
        // 10 5/6 in x 6: the 65th line ends on the bottom edge (a report page and its footer
        // take 64).
        {"six lines per inch", false, 6, 6, 65, 12 + 64 * 12},
        // 10 5/6 in x 8: the 86th line ends at 10.92 in, an 87th would end past the edge.
        {"eight lines per inch", false, 8, 8, 86, 12 + 85 * 9},
        // 8 dots at 72 dpi are 1/9 in: 97 lines, a 98th would end at 11.06 in.
        {"graphics lines", true, 6, 6, 97, 12 + 96 * 8},
        // After 1/8 in, 64 lines of 1/6 in end at 10.96 in; a 66th line would end 1/24 in past
        // the edge even though 1/8 in is left above it.
        {"six lines per inch after one at eight", false, 8, 6, 65, 12 + 9 + 63 * 12},
    };
    for (const Case& k : cases) {
        Captured c = capture(kEngineRecorder, ps_setup());
        c.call(PRN_BEGIN_SESSION);
        if (k.graphics) {
            c.call(PRN_GFX_BEGIN);
        }
        for (int line = 0; line <= k.lines; ++line) { // one line more than the sheet holds
            c.call(PRN_LINE_SPACING, line == 0 ? k.first_lpi : k.lpi);
            c.call(PRN_GFX_BYTES, 1, 0, top_dot);
            c.text("\r\n");
        }
        c.call(PRN_END_SESSION);
        auto* rec = dynamic_cast<RecordingEngine*>(c.engine.get());
        ASSERT_EQ(rec->pages().size(), 2u) << k.name;
        const PageImage& first = rec->pages()[0];
        EXPECT_EQ(count_pixels(first, 0, 0, first.width, first.height, is_dark), k.lines) << k.name;
        EXPECT_EQ(count_pixels(first, 30, k.last_row, 31, k.last_row + 1, is_dark), 1) << k.name;
        EXPECT_EQ(count_pixels(first, 0, k.last_row + 1, first.width, first.height, is_dark), 0)
            << k.name;
        const PageImage& second = rec->pages()[1];
        EXPECT_EQ(count_pixels(second, 0, 0, second.width, second.height, is_dark), 1) << k.name;
        EXPECT_EQ(count_pixels(second, 30, 12, 31, 13, is_dark), 1) << k.name << ": at the top";
    }
}

} // namespace
} // namespace qrv::printers::test
