// The 403(b) programs as the agent uses them together: the slide show hands over to the printed
// presentation, which hands over to the calculator and back, and the show starts again. One key
// script drives the whole chain across every exec, on a copy of the suite directory as drive C:.
#include <gtest/gtest.h>

#include "platform/video/png_writer.h"
#include "source/tsa_values/tsax_values.h"
#include "tests/support/data_records.h"
#include "tests/support/recorded_pages.h"
#include "tests/support/suite_run.h"
#include "tsa_show/plan_values.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qrv::test_support::occurrences;
using qrv::test_support::read_file;
using qrv::test_support::write_file;

std::string bytes_of(const qrv::PlanValues& v) {
    const qrv::PlanBytes b = qrv::encode_plan_values(v);
    return std::string(b.begin(), b.end());
}

using qrv::test_support::data_record;

struct ChainRun : ::testing::Test {
    qrv::test_support::SuiteRun suite{"tsa_chain_e2e"};
    fs::path root = suite.root();
    fs::path drive = suite.drive();
    fs::path snaps = suite.snaps();
    qrv::test_support::RecordedPages pages{suite};
    // The recording driver is the only one offered.
    bool copied =
        static_cast<bool>(suite.copy_suite({}, qrv::test_support::without_printer_drivers));

    bool ready() const {
        return copied && fs::exists(drive / "kdwtsa") && fs::exists(drive / "tsaxprnt") &&
               fs::exists(drive / "tsax");
    }

    // A black-and-white recording driver whose pages become PNG files in `pages`.
    void recording_driver() { ASSERT_TRUE(pages.install_driver(QRV_DRIVERGEN, false)); }

    // Starts `program` in C:\ (where the programs look for each other and for TSAX.QRV).
    int run(const std::string& program, const std::string& keys) {
        return suite.run("./" + program, {}, keys).exit_code;
    }
    std::string text(const std::string& name) const { return read_file(snaps / (name + ".txt")); }
    std::string png(const std::string& name) const { return read_file(snaps / (name + ".png")); }

    // The pictures of the printed pages, in page order.
    std::vector<qrv::video::RgbImage> printed_pages() const {
        std::vector<qrv::video::RgbImage> out;
        for (const fs::path& p : pages.files()) {
            out.push_back(qrv::video::read_png_rgb(p));
        }
        return out;
    }
};

// From the show's title slide to the Cost of Waiting form: End, then back over 17 and 16.
const char* const kToCostOfWaiting = "End PgUp PgUp ";
// The printed presentation's first start: the display type, the chooser with the one driver
// offered (Enter installs it), the quality menu.
const char* const kPrintFirstRun = "Enter Enter Enter Enter ";
// Ctrl-O: print to a file.
const char* const kPrintToFile = "#15 \"C:\\\\OUT.PRN\" Enter ";

TEST_F(ChainRun, ValuesTypedInTheShowArePrintedAndTheShowComesBackWithThem) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    recording_driver();
    // The show: the amount 3000 and the rate 8.5 typed on slide 15, then P on the closing slide.
    // The printed presentation (first start): print to a file, then F2 to the calculator, Esc
    // back, and F5 to the show, which is on its title slide again and shows the typed values.
    const std::string keys =
        std::string("snap:show_title ") + kToCostOfWaiting +
        "\"3000\" Tab \"85\" Enter snap:cow_typed PgDn End \"P\"\n" + "snap:print_first " +
        kPrintFirstRun + "snap:print_main " + kPrintToFile + "F2\n" + "snap:calc_first Esc\n" +
        "snap:print_again F5\n" + "snap:show_again " + kToCostOfWaiting + "snap:cow_again Esc\n";
    EXPECT_EQ(run("kdwtsa", keys), 0);

    // Each program's first screen.
    EXPECT_NE(text("print_first").find("Select Display Type"), std::string::npos)
        << text("print_first");
    for (const char* screen : {"print_main", "print_again"}) {
        EXPECT_NE(text(screen).find("Tax Sheltered Annuity Plan"), std::string::npos) << screen;
        EXPECT_NE(text(screen).find("Press F10 to Print"), std::string::npos) << text(screen);
        EXPECT_NE(text(screen).find("F2=Resource(Excl. Allow)"), std::string::npos) << screen;
        EXPECT_NE(text(screen).find("(Print to Recording pages (tests) (LPT1))"), std::string::npos)
            << text(screen);
    }
    EXPECT_NE(text("calc_first").find("Exclusion Allowance Calculation"), std::string::npos)
        << text("calc_first");
    EXPECT_NE(text("calc_first").find("Normal Retirement Age"), std::string::npos);
    // The show came back on its title slide, and slide 15 holds the values typed before.
    ASSERT_FALSE(png("show_title").empty());
    EXPECT_TRUE(png("show_again") == png("show_title"));
    ASSERT_FALSE(png("cow_typed").empty());
    EXPECT_TRUE(png("cow_again") == png("cow_typed"));

    // The show wrote the typed values and their results; nobody else changed the file.
    qrv::PlanValues expected = qrv::kdwtsa::default_plan_values();
    expected.CowAmount = 3000;
    expected.CowRateTenths = 85;
    qrv::kdwtsa::CalcCostOfWaiting(expected);
    const std::string tsax_qrv = read_file(drive / "TSAX.QRV");
    EXPECT_EQ(tsax_qrv, bytes_of(expected));
    // Each text program keeps its own record in DATA.QRV; the printed presentation's holds the
    // values it read from TSAX.QRV.
    const std::string data = read_file(drive / "VORAND" / "DATA.QRV");
    const std::string print_state = data_record(data, "QRV0D90");
    ASSERT_EQ(print_state.size(), 67u);
    EXPECT_EQ(print_state.substr(15, 46), tsax_qrv.substr(15, 46));
    EXPECT_NE(data.find("QRV001T"), std::string::npos) << "the calculator's record";

    // Sixteen pages were printed (the cover takes three raster strips).
    EXPECT_EQ(occurrences(read_file(drive / "OUT.PRN"), "RASTER_BEGIN"), 18u);
    const std::vector<qrv::video::RgbImage> chained = printed_pages();
    ASSERT_EQ(chained.size(), 16u);

    // The same job with the show's default values: only the Cost of Waiting page changes, so
    // the typed values are what reached it. The printed presentation only reads TSAX.QRV.
    pages.clear();
    const std::string defaults = bytes_of(qrv::kdwtsa::default_plan_values());
    ASSERT_NE(defaults, tsax_qrv);
    write_file(drive / "TSAX.QRV", defaults);
    EXPECT_EQ(run("tsaxprnt", std::string(kPrintToFile) + "Esc\n"), 0);
    EXPECT_EQ(read_file(drive / "TSAX.QRV"), defaults);
    EXPECT_EQ(data_record(read_file(drive / "VORAND" / "DATA.QRV"), "QRV0D90").substr(15, 46),
              defaults.substr(15, 46));
    const std::vector<qrv::video::RgbImage> plain = printed_pages();
    ASSERT_EQ(plain.size(), 16u);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(chained[i] == plain[i], i != 13) << "page " << i + 1;
    }
}

TEST_F(ChainRun, EscInThePrintedPresentationGoesBackToTheShowUnlessTheCalculatorCameBetween) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    recording_driver();
    // P on the title slide; Esc in the printed presentation starts the show again (its /EXEC=).
    EXPECT_EQ(run("kdwtsa", std::string("snap:show_title \"p\" ") + kPrintFirstRun +
                                "snap:print_main Esc snap:show_back Esc\n"),
              0);
    EXPECT_NE(text("print_main").find("Press F10 to Print"), std::string::npos)
        << text("print_main");
    ASSERT_FALSE(png("show_title").empty());
    EXPECT_TRUE(png("show_back") == png("show_title"));
    EXPECT_EQ(read_file(drive / "TSAX.QRV"), bytes_of(qrv::kdwtsa::default_plan_values()));

    // F2 hands the calculator only the way back to the printed presentation, which it starts
    // again without switches: there Esc ends the chain (F5 is the way to the show).
    fs::remove_all(snaps);
    fs::create_directories(snaps);
    EXPECT_EQ(
        run("kdwtsa",
            "\"P\" snap:print_main F2 snap:calc_first Esc snap:print_again Esc snap:after Esc\n"),
        0);
    EXPECT_NE(text("print_main").find("Press F10 to Print"), std::string::npos)
        << text("print_main");
    EXPECT_NE(text("calc_first").find("Exclusion Allowance Calculation"), std::string::npos)
        << text("calc_first");
    EXPECT_NE(text("print_again").find("Press F10 to Print"), std::string::npos)
        << text("print_again");
    // Nothing waited for a key after that Esc: the script's last keys were left unread.
    EXPECT_TRUE(fs::exists(snaps / "exit.txt"));
    EXPECT_FALSE(fs::exists(snaps / "after.png"));
    EXPECT_FALSE(fs::exists(snaps / "after.txt"));
}

} // namespace
