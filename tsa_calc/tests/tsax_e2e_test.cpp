// The calculator run as the agent runs it: the real program, headless, driven by a key script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/data_records.h"
#include "tests/support/suite_run.h"
#include "tsa_calc/allowance_record.h"

namespace qrv::tsax {
namespace {

namespace fs = std::filesystem;

using qrv::test_support::read_file;

struct TsaxRun : ::testing::Test {
    qrv::test_support::SuiteRun suite{"tsax_e2e"};
    fs::path root = suite.root();
    fs::path drive = suite.drive();
    fs::path snaps = suite.snaps();
    bool copied = static_cast<bool>(suite.copy_suite());

    int run(const std::string& keys, const std::vector<std::string>& args = {}) {
        return suite.run("./tsax", args, keys).exit_code;
    }
    std::string snap(const std::string& name) { return suite.snap(name); }
};

// First run: the display type, the printer setup menu (left), then the form.
const char* const kFirstRun = "Enter Esc\n";
// Age 45 and "No" to "New Client ?" (the answer leaves the cursor on the age), sex, retirement
// age and the state-teacher answer kept, 20 years, compensation 50,000, prior 20,000, last 10
// years 10,000, salary reductions 30,000.
const char* const kParticipant =
    "\"45\" Enter Enter Enter Enter Enter \"20\" Enter Enter "
    "\"50000\" Enter \"20000\" Enter \"10000\" Enter \"30000\" Enter Enter\n";

TEST_F(TsaxRun, ParticipantResultsRecordAndBooklet) {
    if (!copied || !fs::exists(drive / "tsax")) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    const std::string keys = std::string(kFirstRun) + kParticipant +
                             "snap:results\n"
                             "F8 \"F\" Enter \"C:\\\\BOOK.TXT\" Enter F10\n"
                             "Esc\n";
    EXPECT_EQ(run(keys), 0);
    const std::string screen = snap("results");
    EXPECT_NE(screen.find("Standard Calculation/General Election............. $  9,500.00"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("Special 15 Year (press F1 for details)............ $ 10,000.00"),
              std::string::npos);

    const std::string data = read_file(drive / "VORAND" / "DATA.QRV");
    const std::string bytes = qrv::test_support::data_record(data, "QRV001T");
    ASSERT_EQ(bytes.size(), kAllowanceTotalLength);
    AllowanceRecord r;
    ASSERT_TRUE(decode_allowance(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), r));
    EXPECT_EQ(r.Age, 45);
    EXPECT_EQ(r.YearsOfService, 20);
    EXPECT_EQ(r.PlanYears, 20);
    EXPECT_EQ(r.Compensation, 5000000);
    EXPECT_EQ(r.ResultStandard, 950000);
    EXPECT_EQ(r.ResultCatchup15, 1000000);

    const std::string booklet = read_file(drive / "BOOK.TXT");
    EXPECT_NE(booklet.find("EXCLUSION ALLOWANCE CALCULATION"), std::string::npos);
    EXPECT_NE(booklet.find("STANDARD CALCULATION/GENERAL ELECTION WORKSHEET"), std::string::npos);
    EXPECT_NE(booklet.find("$     12,500 increased"), std::string::npos);
    // The whole booklet as the built-in driver prints it, byte for byte.
    const fs::path golden =
        qrv::test_support::source_dir() / "tsa_calc/tests/golden/booklet_default.txt";
    ASSERT_TRUE(fs::exists(golden)) << golden;
    EXPECT_EQ(booklet, read_file(golden));
}

TEST_F(TsaxRun, HelpAndScreenOutput) {
    if (!copied || !fs::exists(drive / "tsax")) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // F1 on the form, then the booklet on the screen (Ctrl-S) in the browser.
    EXPECT_EQ(run(std::string(kFirstRun) + "F1 snap:help Esc #19 snap:browse Esc Esc\n"), 0);
    EXPECT_NE(snap("help").find("Entering Prospect Data"), std::string::npos) << snap("help");
    const std::string browse = snap("browse");
    EXPECT_NE(browse.find("Screen Output"), std::string::npos) << browse;
    EXPECT_NE(browse.find("EXCLUSION ALLOWANCE CALCULATION"), std::string::npos) << browse;
}

TEST_F(TsaxRun, FirstRunChooserInstallsEachSuppliedDriver) {
    if (!copied || !fs::exists(drive / "tsax")) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    struct Case {
        const char* keys; // in the chooser
        const char* name; // the printer name stored with the installed image
    };
    // The list is sorted by name; a letter selects the first name from it on.
    const Case cases[] = {
        {"\"E\"", "EPSON 24-pin"}, {"\"E\" Down", "EPSON 9-pin"},       {"\"H\"", "HP LaserJet"},
        {"\"P\"", "Plain text"},   {"\"P\" Down", "PostScript colour"},
    };
    for (const auto& c : cases) {
        fs::remove_all(drive / "VORAND");
        // Display type, the chooser, Enter to install, Enter for a quality menu (or on the form).
        EXPECT_EQ(run(std::string("Enter snap:chooser ") + c.keys + " Enter Enter snap:form Esc\n"),
                  0)
            << c.name;
        EXPECT_NE(snap("chooser").find("[ Choose A Printer ]"), std::string::npos) << c.name;
        const std::string data = read_file(drive / "VORAND" / "DATA.QRV");
        const std::size_t at = data.find("QRVdrvr");
        ASSERT_NE(at, std::string::npos) << c.name;
        EXPECT_NE(data.find(c.name, at), std::string::npos) << c.name;
        EXPECT_NE(snap("form").find("Exclusion Allowance Calculation"), std::string::npos)
            << c.name;
    }
}

TEST_F(TsaxRun, ChainsToTheExecProgramWithItsArguments) {
    if (!copied || !fs::exists(drive / "tsax")) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    fs::create_directories(drive / "DIR");
    {
        std::ofstream stub(drive / "DIR" / "PROG.EXE");
        stub << "#!/bin/sh\necho \"$@\" > '" << (root / "stub.out").string() << "'\npwd >> '"
             << (root / "stub.out").string() << "'\n";
    }
    fs::permissions(drive / "DIR" / "PROG.EXE", fs::perms::owner_all);
    EXPECT_EQ(run(std::string(kFirstRun) + "Esc\n",
                  {"/EXEC=C:\\DIR\\PROG.EXE", "/EXEARGS=A", "/EXEARGS=B"}),
              0);
    const std::string out = read_file(root / "stub.out");
    EXPECT_NE(out.find("A B"), std::string::npos) << out;
    EXPECT_NE(out.find((drive / "DIR").string()), std::string::npos) << out;
}

TEST_F(TsaxRun, MissingExecProgramEndsWithCode2) {
    if (!copied || !fs::exists(drive / "tsax")) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    EXPECT_EQ(run(std::string(kFirstRun) + "Esc\n", {"/EXEC=C:\\NOWHERE\\X.EXE"}), 2);
}

TEST_F(TsaxRun, OverlongExecTargetIsRefusedWithAMessage) {
    if (!copied || !fs::exists(drive / "tsax")) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    const std::string target = "C:\\" + std::string(90, 'A') + ".EXE";
    EXPECT_EQ(run(std::string(kFirstRun) + "Esc snap:refused Enter\n", {"/EXEC=" + target}), 2);
    EXPECT_NE(snap("refused").find("path too long"), std::string::npos) << snap("refused");
}

} // namespace
} // namespace qrv::tsax
