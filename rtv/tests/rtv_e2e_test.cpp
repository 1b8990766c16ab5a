// The slide show as the agent runs it: the real program, headless, with a key script, its case
// record in DATA.QRV (the demo case's illustration), PNG snapshots and the hand-over to
// SUPRTV.EXE (a stub that records how it was started).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/bytes/le_bytes.h"
#include "platform/video/png_writer.h"
#include "rtv/retirement_case.h"
#include "source/illustration/adt_format.h"
#include "source/illustration/host_files.h"
#include "tests/support/data_records.h"
#include "tests/support/image_counts.h"
#include "tests/support/suite_run.h"

namespace qrv::rtv {
namespace {

namespace fs = std::filesystem;
using qrv::test_support::read_file;
using qrv::test_support::write_file;
using qrv::video::Rgb;
using qrv::video::RgbImage;

// Every slide.
constexpr std::uint32_t kAllSlides = (0x1Fu << 1) | (0x7Fu << 8);
constexpr std::uint32_t kSummaryOnly = 1u << 14;

struct RtvRun : ::testing::Test {
    qrv::test_support::SuiteRun harness{"rtv_e2e"};
    fs::path root = harness.root();
    fs::path drive = harness.drive();
    fs::path snaps = harness.snaps();
    fs::path suite = qrv::test_support::suite_dir();
    // The program, its picture libraries and the fonts, as installed.
    bool copied = static_cast<bool>(harness.copy_suite({}, [](const fs::path& name) {
        const std::string n = name.string();
        return n == "rtv" || n.starts_with("RTV_") || name.extension() == ".GFT";
    }));
    RtvRun() {
        if (std::getenv("RTV_KEEP") != nullptr) {
            harness.keep();
        }
    }

    bool ready() const { return copied && fs::exists(drive / "rtv"); }

    // `env`: settings of the run, "NAME=value" separated by blanks.
    int run(const std::string& keys, const std::string& env = "") {
        const qrv::test_support::Environment base = harness.env();
        for (const std::string& setting : qrv::test_support::words(env)) {
            const std::size_t eq = setting.find('=');
            harness.env().set(setting.substr(0, eq), setting.substr(eq + 1));
        }
        const int code = harness.run("./rtv", {}, keys).exit_code;
        harness.env() = base;
        return code;
    }

    fs::path data_file() const { return drive / "VORAND" / "DATA.QRV"; }

    // The next program: records its arguments.
    void install_stub() {
        const fs::path stub = drive / "SUPRTV.EXE";
        write_file(stub,
                   "#!/bin/sh\necho \"started $# $*\" > '" + (root / "stub.out").string() + "'\n");
        fs::permissions(stub, fs::perms::owner_all);
    }
    std::string stub_output() const { return read_file(root / "stub.out"); }

    // A first run writes DATA.QRV with a zero-filled case; then the case is put in place: the
    // demo illustration, retirement at 65 with ten years of income at 28 %, two death-benefit
    // points.
    std::size_t make_case(std::uint32_t selection) {
        EXPECT_EQ(run(""), 0);
        std::string data = read_file(data_file());
        const std::size_t at = qrv::test_support::record_offset(data, kCaseTag);
        EXPECT_NE(at, std::string::npos);
        RetirementCase c;
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), c.bytes.size(),
                    c.bytes.begin());
        case_decode(c);
        const qrv::FileBytes adt = qrv::read_whole_file((suite / "DEMO" / "DEMO.ADT").string());
        EXPECT_TRUE(adt.ok);
        qrv::ill_parse_adt(adt.bytes, c.Illustration, qrv::Messages::Silent);
        c.SlideSelection = selection;
        c.RetirementAge = 65;
        c.TaxRate = 28;
        c.IncomeYears = 10;
        c.DeathBenefitPoints = {10, kAgeFlag | 65, 0, 0, 0};
        case_encode(c);
        std::copy(c.bytes.begin(), c.bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
        write_file(data_file(), data);
        return at;
    }

    RgbImage png(const std::string& name) const {
        return qrv::video::read_png_rgb(snaps / (name + ".png"));
    }
};

using qrv::test_support::count_colour;
using qrv::test_support::count_differing;

const Rgb kNavy{16, 32, 96}; // palette entry 1 of the library's palette
const Rgb kYellow{255, 255, 85};

TEST_F(RtvRun, WithoutACaseNothingIsShownAndTheZeroRecordIsSaved) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    install_stub();
    EXPECT_EQ(run(""), 0);
    const std::string data = read_file(data_file());
    const std::string record = qrv::test_support::data_record(data, kCaseTag);
    ASSERT_EQ(record.size(), kCaseTotalLength);
    EXPECT_EQ(get_u16(std::vector<std::uint8_t>(record.begin(), record.end()), 0),
              kCaseTotalLength);
    EXPECT_EQ(record.find_first_not_of('\0', 15), std::string::npos) << "the case stays zero";
    EXPECT_EQ(stub_output(), "started 0 \n") << "SUPRTV.EXE started with no argument";
}

TEST_F(RtvRun, ANewTaxRateIsWrittenBackAndNothingElseChanges) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    const std::size_t at = make_case(kSummaryOnly);
    const std::string before = read_file(data_file());
    install_stub();
    EXPECT_EQ(run("snap:summary \"1\" \"5\" Enter snap:changed PgDn\n"), 0);

    std::string expected = before;
    expected[at + kCaseTaxRateAt] = 15;
    expected[at + kCaseTaxRateAt + 1] = 0;
    EXPECT_TRUE(read_file(data_file()) == expected) << "only the tax rate differs";
    EXPECT_EQ(stub_output(), "started 0 \n");

    const RgbImage summary = png("summary");
    const RgbImage changed = png("changed");
    ASSERT_EQ(summary.width, 640);
    ASSERT_EQ(summary.height, 480);
    // The summary on the navy background, its lines in yellow: title, prompt, figures,
    // protection, footnote.
    EXPECT_EQ(summary.at(20, 150), kNavy);
    for (const int y : {18, 50, 90, 200, 300, 420}) {
        EXPECT_GT(count_colour(summary, kYellow, 0, y, 639, y + 14), 20)
            << "a line of text at " << y;
    }
    // The rate field: 28 typed over with 15; the retirement figures redrawn; the contributions
    // and the death benefits untouched.
    EXPECT_GT(count_differing(summary, changed, 530, 46, 559, 64), 10) << "the field shows 15";
    EXPECT_GT(count_differing(summary, changed, 400, 190, 620, 290), 20) << "new after-tax figures";
    EXPECT_EQ(count_differing(summary, changed, 0, 80, 639, 185), 0) << "contributions unchanged";
    EXPECT_EQ(count_differing(summary, changed, 0, 300, 639, 479), 0) << "protection unchanged";
}

TEST_F(RtvRun, EveryFigureOnTheSlideFollowsTheRate) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    make_case(kSummaryOnly);
    // Tab and Enter take the value and edit again; a third digit is refused with the beep; Esc
    // leaves the field and the show, and the value typed counts.
    EXPECT_EQ(run("\"0\" Tab snap:zero \"28\" Enter snap:back \"4\" \"5\" \"6\" Esc\n"), 0);
    const RgbImage zero = png("zero");
    const RgbImage back = png("back");
    EXPECT_GT(count_differing(zero, back, 400, 190, 620, 290), 20);
    EXPECT_EQ(count_differing(zero, back, 0, 0, 639, 45), 0) << "the title stays";
    const std::string data = read_file(data_file());
    const std::size_t at = qrv::test_support::record_offset(data, kCaseTag);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(data[at + kCaseTaxRateAt], 45);
    EXPECT_NE(read_file(snaps / "sound.log").find("880 "), std::string::npos) << "the beep";
}

TEST_F(RtvRun, AllTwelveSlidesInOrder) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    make_case(kAllSlides);
    // F2 ends each slide at its first wait; the snapshot is taken at that wait.
    std::string keys;
    for (int k = 1; k <= 11; ++k) {
        keys += "snap:s" + std::to_string(k) + " F2\n";
    }
    keys += "snap:s12 Esc\n";
    EXPECT_EQ(run(keys), 0);
    std::vector<RgbImage> shots;
    for (int k = 1; k <= 12; ++k) {
        shots.push_back(png("s" + std::to_string(k)));
        ASSERT_EQ(shots.back().width, 640) << k;
        EXPECT_GT(count_colour(shots.back(), kYellow, 0, 0, 639, 140), 100)
            << "slide " << k << " has its heading";
    }
    for (std::size_t a = 0; a < shots.size(); ++a) {
        for (std::size_t b = a + 1; b < shots.size(); ++b) {
            EXPECT_GT(count_differing(shots[a], shots[b], 0, 0, 639, 479), 500)
                << "slides " << a + 1 << " and " << b + 1;
        }
    }
    // The money slide (3) at its first key wait: heading and the study, no mark yet; the pie of
    // slide 4 in its colours beside the labels.
    EXPECT_EQ(count_colour(shots[2], Rgb{255, 85, 85}, 50, 180, 100, 300), 0) << "no mark yet";
    EXPECT_GT(count_colour(shots[3], Rgb{85, 255, 85}, 80, 80, 400, 380), 1000)
        << "the pie's slice";
}

TEST_F(RtvRun, TheMoneySlideStepByStepAndBackAgain) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    make_case((1u << 3) | (1u << 4));
    // Slide "MONEY": the first key wait, then the line "25 Have died" with its mark; PgUp from
    // the income sources slide comes back to it redrawn up to where it was left.
    EXPECT_EQ(run("snap:first Enter snap:marked F2 snap:pie PgUp snap:again Esc\n"), 0);
    const RgbImage first = png("first");
    const RgbImage marked = png("marked");
    const RgbImage again = png("again");
    const Rgb red{255, 85, 85};
    EXPECT_EQ(count_colour(first, red, 50, 180, 100, 220), 0);
    EXPECT_GT(count_colour(marked, red, 50, 180, 100, 220), 30) << "the first mark";
    EXPECT_EQ(count_differing(marked, again, 0, 0, 639, 479), 0)
        << "redrawn at once up to the step it was left at";
}

TEST_F(RtvRun, CgaWhenAsked) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    const std::size_t at = make_case(kSummaryOnly | (1u << 1));
    struct Case {
        const char* halo;
        int height;
    };
    for (const Case& c : {Case{"cga", 200}, Case{"CGA", 200}, Case{"Vga", 480}, Case{"VGA", 480}}) {
        fs::remove_all(snaps);
        fs::create_directories(snaps);
        EXPECT_EQ(run("snap:cover Enter snap:summary \"3\" \"3\" PgDn snap:after Enter\n",
                      std::string("QRVHALO=") + c.halo),
                  0)
            << c.halo;
        const RgbImage cover = png("cover");
        EXPECT_EQ(cover.width, 640) << c.halo;
        EXPECT_EQ(cover.height, c.height) << c.halo;
        const std::string data = read_file(data_file());
        EXPECT_EQ(data[at + kCaseTaxRateAt], 33) << c.halo;
        if (c.height == 200) {
            // On CGA the death benefits follow the figures after the rate is entered.
            const RgbImage summary = png("summary");
            const RgbImage after = png("after");
            EXPECT_GT(count_differing(summary, after, 0, 0, 639, 199), 100);
            EXPECT_GT(count_colour(summary, Rgb{255, 255, 255}, 0, 30, 639, 160), 200)
                << "white text";
        }
    }
}

TEST_F(RtvRun, WithoutAGraphicsDisplayTheCaseIsStillSavedAndHandedOn) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    make_case(kSummaryOnly);
    const std::string before = read_file(data_file());
    install_stub();
    // No adapter at all, or VGA demanded of a CGA-only machine (no fall-back): no slide, no key
    // read, the record written back as it was, the next program started.
    for (const char* env : {"QRV_ADAPTER=none", "QRV_ADAPTER=cga QRVHALO=VGA"}) {
        fs::remove(root / "stub.out");
        EXPECT_EQ(run("", env), 0) << env;
        EXPECT_TRUE(read_file(data_file()) == before) << env;
        EXPECT_EQ(stub_output(), "started 0 \n") << env;
    }
    // A CGA-only machine without QRVHALO falls back to CGA.
    EXPECT_EQ(run("snap:shown Esc\n", "QRV_ADAPTER=cga"), 0);
    EXPECT_EQ(png("shown").height, 200);
}

TEST_F(RtvRun, LcdInvertsTheCgaPicturesAndColours) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    make_case(kSummaryOnly | (1u << 1));
    const std::string keys = "snap:cover Enter snap:summary Esc\n";
    EXPECT_EQ(run(keys, "QRVHALO=cga"), 0);
    const RgbImage cover = png("cover");
    const RgbImage summary = png("summary");
    // The display type of the shared configuration (offset 471 of the first record): 2 = LCD.
    std::string data = read_file(data_file());
    data[471] = 2;
    data[472] = 0;
    write_file(data_file(), data);
    EXPECT_EQ(run(keys, "QRVHALO=cga"), 0);
    const RgbImage lcd_cover = png("cover");
    const RgbImage lcd_summary = png("summary");
    const Rgb black{0, 0, 0};
    const Rgb white{255, 255, 255};
    // A plain part of the cover picture, and the summary's background.
    EXPECT_EQ(cover.at(100, 150), black);
    EXPECT_EQ(lcd_cover.at(100, 150), white);
    EXPECT_EQ(summary.at(20, 120), black);
    EXPECT_EQ(lcd_summary.at(20, 120), white);
    // The text stays readable: dark letters on the light screen.
    EXPECT_GT(count_colour(lcd_summary, black, 60, 30, 600, 60), 200);

    // Inverting needs the picture in memory of its own: without it the slide says which picture
    // could not be loaded, with the kit's code, and the show goes on.
    EXPECT_EQ(run(keys, "QRVHALO=cga QRV_MEMORY=heap=1000"), 0);
    const RgbImage failed = png("cover");
    EXPECT_GT(count_differing(failed, lcd_cover, 0, 0, 639, 199), 1000);
    // Three lines of white letters in black cells, centred at x 320 from y 83 (200 x 5 / 12).
    EXPECT_GT(count_colour(failed, black, 250, 83, 390, 107), 500);
    EXPECT_GT(count_colour(failed, white, 250, 83, 390, 107), 100);
    EXPECT_EQ(count_colour(failed, black, 0, 83, 200, 107), 0);
}

TEST_F(RtvRun, AFatalErrorShowsItsBoxAndChainsWithoutSaving) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    make_case(kSummaryOnly);
    fs::remove(drive / "RTV_VGA.GXL");
    const std::string before = read_file(data_file());
    install_stub();
    EXPECT_EQ(run("snap:box Enter\n"), 0);
    const RgbImage box = png("box");
    EXPECT_EQ(box.at(320, 200), (Rgb{170, 0, 0})) << "the red error box";
    EXPECT_GT(count_colour(box, kYellow, 200, 200, 440, 280), 100) << "its texts";
    EXPECT_TRUE(read_file(data_file()) == before) << "nothing saved after a fatal error";
    EXPECT_EQ(stub_output(), "started 0 \n");
}

TEST_F(RtvRun, MissingNextProgramEndsWithCode0) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    make_case(kSummaryOnly);
    EXPECT_EQ(run("Esc\n"), 0);
    EXPECT_FALSE(fs::exists(root / "stub.out"));
}

} // namespace
} // namespace qrv::rtv
