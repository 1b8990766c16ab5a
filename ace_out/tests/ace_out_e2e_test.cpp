// The executive-benefit program run as the agent runs it: the real program, headless, on the
// demo case of the suite directory, driven by key scripts; the case record it leaves in
// DATA.QRV, the screen show and the program it hands over to (stubs that note their arguments).
#include <gtest/gtest.h>

#include "platform/bytes/le_bytes.h"
#include "tests/support/suite_run.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qrv::ace {
namespace {

namespace fs = std::filesystem;
using qrv::test_support::read_file;

// Scripts that write their arguments, one a line, to a file beside themselves.
void write_stub(const fs::path& p, const std::string& note) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << note << "'\n";
    fs::permissions(p, fs::perms::owner_all);
}

struct AceRun : ::testing::Test {
    qrv::test_support::SuiteRun suite{"ace_e2e"};
    fs::path root = suite.root();
    fs::path drive = suite.drive();
    fs::path snaps = suite.snaps();
    bool copied = static_cast<bool>(suite.copy_suite());

    bool ready() const {
        return copied && fs::exists(drive / "ace_out") && fs::exists(drive / "DEMO");
    }

    // `args` is split at blanks; `env` adds variables; `drives` adds entries to the drive table
    // ("A=/somewhere").
    int run(const std::string& keys, const std::string& args,
            const std::vector<std::pair<std::string, std::string>>& env = {},
            const std::string& drives = "") {
        for (const auto& [name, value] : env) {
            suite.env().set(name, value);
        }
        if (!drives.empty()) {
            suite.env().set("QRVDRIVES", "C=" + drive.string() + ";" + drives);
        }
        return suite.run("ace_out", qrv::test_support::words(args), keys).exit_code;
    }
    std::string snap(const std::string& name) const { return read_file(snaps / (name + ".txt")); }
    // The tones the run sounded, one "frequency ticks" a line.
    std::string sounds() const { return read_file(snaps / "sound.log"); }
    // The screen rows of a snapshot.
    std::vector<std::string> rows(const std::string& name) const {
        std::vector<std::string> out;
        std::istringstream in(snap(name));
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        return out;
    }

    // The case record QRV0D80 of the data file (empty when there is none).
    std::string case_record() const {
        const std::string data = read_file(drive / "VORAND" / "DATA.QRV");
        const std::size_t tag = data.find("QRV0D80");
        if (tag == std::string::npos || tag < 4 || tag - 4 + 9125 > data.size()) {
            return {};
        }
        return data.substr(tag - 4, 9125);
    }
    static std::vector<std::uint8_t> bytes_of(const std::string& r) { return {r.begin(), r.end()}; }
    static int i16(const std::string& r, std::size_t at) { return get_i16(bytes_of(r), at); }
    static std::uint32_t u32(const std::string& r, std::size_t at) {
        return get_u32(bytes_of(r), at);
    }
};

// The display type, then the printer chooser left (the built-in driver stays).
const char* const kFirstRun = "Enter Esc\n";
const char* const kDemo = "P C:\\DEMO\\DEMO.ILX none";

TEST_F(AceRun, SetupFormShowsTheDemoCaseAndKeepsWhatIsTyped) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // Executive's name, personal bracket 40, business name, bracket 30, all three policies,
    // premiums and taxes, retirement at 65.
    const std::string keys = std::string(kFirstRun) +
                             "snap:start\n"
                             "\"Ann Exec\" Enter \"40\" Enter \"Acme Inc\" Enter \"30\" Enter "
                             "\"A\" Enter \"T\" Enter \"65\" Enter snap:typed\n"
                             "Esc\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    const std::string start = snap("start");
    EXPECT_NE(start.find("Robert A. Demo"), std::string::npos) << start;
    EXPECT_NE(start.find("Face:          500,000"), std::string::npos) << start;
    EXPECT_NE(start.find("Tax Bracket: 28%"), std::string::npos) << start;
    EXPECT_NE(start.find("Not Selected"), std::string::npos) << "Life only hides the boxes";
    const std::string typed = snap("typed");
    EXPECT_NE(typed.find("Mo. Benefit:"), std::string::npos) << typed;
    EXPECT_NE(typed.find("Plan:"), std::string::npos) << typed;
    EXPECT_NE(typed.find("Premiums and Taxes on Bonus"), std::string::npos) << typed;
    EXPECT_EQ(typed.find("Not Selected"), std::string::npos) << typed;

    const std::string r = case_record();
    ASSERT_EQ(r.size(), 9125u);
    EXPECT_EQ(r.substr(8988, 8), "Ann Exec");
    EXPECT_EQ(i16(r, 9024), 40);
    EXPECT_EQ(r.substr(9026, 8), "Acme Inc");
    EXPECT_EQ(i16(r, 9062), 30);
    EXPECT_EQ(i16(r, 9068), 3);
    EXPECT_EQ(i16(r, 9070), 1);
    EXPECT_EQ(i16(r, 9072), 65);
    EXPECT_EQ(i16(r, 9064), 1) << "disability included";
    EXPECT_EQ(i16(r, 9066), 1) << "LTC included";
    EXPECT_EQ(u32(r, 9088), 0x7fffu);
    EXPECT_EQ(i16(r, 9123), 1);
    EXPECT_EQ(r.substr(15 + 5290 + 6 + 64, 5), "DEMOD") << "the companion disability file";
}

TEST_F(AceRun, F3LoadsAnotherLifeIllustrationAndResetsNamesAndBrackets) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // A changed name and brackets, then F3: the list opens on the newest file of the life
    // illustration's directory; Enter loads it.
    const std::string keys = std::string(kFirstRun) +
                             "\"Ann Exec\" Enter \"40\" Enter \"Acme Inc\" Enter \"30\" Enter "
                             "F3 snap:list Enter snap:loaded Esc\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    const std::string list = snap("list");
    EXPECT_NE(list.find("Life Policy Selection"), std::string::npos) << list;
    EXPECT_NE(list.find("C:\\DEMO\\"), std::string::npos) << list;
    EXPECT_NE(list.find("Exit without changing illustration"), std::string::npos) << list;
    const std::string loaded = snap("loaded");
    EXPECT_NE(loaded.find("Executive's Name: Robert A. Demo"), std::string::npos) << loaded;
    EXPECT_NE(loaded.find("Tax Bracket: 28%"), std::string::npos) << loaded;
    EXPECT_NE(loaded.find("Tax Bracket: 35%"), std::string::npos) << loaded;
    EXPECT_EQ(loaded.find("Acme Inc"), std::string::npos) << loaded;
    const std::string r = case_record();
    ASSERT_EQ(r.size(), 9125u);
    EXPECT_EQ(i16(r, 9024), 28);
    EXPECT_EQ(r[9026], '\0') << "the business name is cleared";
}

TEST_F(AceRun, F4ListsTheDisabilityIllustrationsAndEscKeepsTheCase) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    const std::string keys = std::string(kFirstRun) + "F4 snap:list Esc snap:back Esc\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    const std::string list = snap("list");
    EXPECT_NE(list.find("Disability Illustration Selection"), std::string::npos) << list;
    EXPECT_NE(list.find("Robert A. Demo"), std::string::npos) << list;
    EXPECT_NE(list.find("Monthly"), std::string::npos) << list;
    EXPECT_NE(snap("back").find("Executive's Name:"), std::string::npos);
    const std::string r = case_record();
    ASSERT_EQ(r.size(), 9125u);
    EXPECT_EQ(r.substr(15 + 5290 + 6 + 64, 6), "DEMODI") << "the disability file stays";
}

TEST_F(AceRun, TheValuesEditorOpensFromExtrasOverTheLifeDirectory) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // Extras, "Enter/edit Life Policy Values" (third item on the Setup form), the list, Esc.
    const std::string keys =
        std::string(kFirstRun) + "F9 Down Down Enter snap:list Esc snap:back Esc\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    const std::string list = snap("list");
    EXPECT_NE(list.find("Select Illustration to Edit"), std::string::npos) << list;
    EXPECT_NE(list.find("Create New Policy Illustration"), std::string::npos) << list;
    EXPECT_NE(snap("back").find("Executive's Name:"), std::string::npos) << snap("back");
}

// The report's pages: form feeds end them, carriage returns dropped.
std::vector<std::string> report_pages(const std::string& text) {
    std::vector<std::string> pages(1);
    for (const char c : text) {
        if (c == '\f') {
            pages.emplace_back();
        } else if (c != '\r') {
            pages.back().push_back(c);
        }
    }
    return pages;
}

TEST_F(AceRun, ReportGenerationPrintsTheTickedPagesToAFileForOneRun) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // PgDn to Report Generation, "Dilemma" ticked, Ctrl-O with a file name: the cover and the
    // page go to the file through the built-in driver; the destination stays the screen.
    const std::string keys = std::string(kFirstRun) +
                             "PgDn snap:report Down \"Y\" Enter "
                             "C-O \"C:\\\\REPORT.TXT\" Enter snap:after Esc\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    const std::string report = snap("report");
    EXPECT_NE(report.find("Print Selection"), std::string::npos) << report;
    EXPECT_NE(report.find("(Page 2 of 2)"), std::string::npos) << report;
    const std::string after = snap("after");
    EXPECT_NE(after.find("Dilemma........................ Y"), std::string::npos) << after;
    EXPECT_NE(after.find("(Illustration directed to Screen)"), std::string::npos) << after;

    const std::vector<std::string> pages = report_pages(read_file(drive / "REPORT.TXT"));
    ASSERT_EQ(pages.size(), 3u) << "the cover, the page and nothing after the last form feed";
    EXPECT_NE(pages[0].find("for Robert A. Demo"), std::string::npos) << pages[0];
    EXPECT_TRUE(pages[2].empty());
    // The page's body as the report's own golden text has it (that one adds a footer).
    const std::string golden = report_pages(read_file(qrv::test_support::source_dir() /
                                                      "source/ace_plan/tests/golden/dilemma.txt"))
                                   .front();
    const std::string last_line = "Assured Career Earnings Plan says \"NO\" to taxes!\n";
    const std::size_t body_end = golden.find(last_line);
    ASSERT_NE(body_end, std::string::npos);
    const std::string body = golden.substr(0, body_end + last_line.size());
    EXPECT_EQ(pages[1].substr(0, body.size()), body);
    EXPECT_EQ(pages[1].find_first_not_of('\n', body.size()), std::string::npos)
        << "no footer without page numbers and personalization";

    const std::string r = case_record();
    ASSERT_EQ(r.size(), 9125u);
    EXPECT_EQ(u32(r, 9084), 1u) << "PrintedPages";
}

TEST_F(AceRun, EveryPageThroughAnInstalledDotMatrixDriver) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // First run: the display type, the first printer of the list (24-pin ESC/P), its quality.
    // All twelve pages, Ctrl-O to a file: the graphs and pictures go as bit images.
    std::string keys = "Enter Enter Enter PgDn Down";
    for (int i = 0; i < 12; ++i) {
        keys += " \"Y\" Enter";
    }
    keys += " C-O \"C:\\\\ALL.PRN\" Enter snap:after Esc\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    const std::string out = read_file(drive / "ALL.PRN");
    ASSERT_FALSE(out.empty());
    EXPECT_NE(out.find("Business Owner's Dilemma-"), std::string::npos);
    EXPECT_NE(out.find("\x1b*"), std::string::npos) << "bit-image lines";
    std::size_t pages = 0;
    for (const char c : out) {
        pages += c == '\f' ? 1 : 0;
    }
    EXPECT_GE(pages, 13u) << "the cover and at least one page a box";
    EXPECT_EQ(snap("after").find("Could not locate"), std::string::npos) << snap("after");
    const std::string r = case_record();
    ASSERT_EQ(r.size(), 9125u);
    EXPECT_EQ(u32(r, 9084), 0xFFFu);
    EXPECT_NE(read_file(drive / "VORAND" / "DATA.QRV").find("QRVdrvr"), std::string::npos)
        << "the driver is installed in the data file";
}

TEST_F(AceRun, F1ShowsTheTopicOfTheCurrentForm) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    const std::string keys =
        std::string(kFirstRun) + "F1 snap:setup Esc PgDn F1 snap:report Esc Esc\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    // The topic opens at the current field's link (the executive's name on Setup).
    const std::string setup = snap("setup");
    EXPECT_NE(setup.find("[ Setup ]"), std::string::npos) << setup;
    EXPECT_NE(setup.find("The name printed on the cover and the pages"), std::string::npos)
        << setup;
    EXPECT_NE(snap("report").find("[ Report Generation ]"), std::string::npos) << snap("report");
}

TEST_F(AceRun, CtrlPPrintsToTheFirstPortOnceAndAltF10PrintsNothing) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    const fs::path port = root / "lpt1.out";
    // Action Page ticked; Ctrl-P prints to LPT1; Alt-F10 (#241) runs a job that prints nothing.
    const std::string keys = std::string(kFirstRun) +
                             "PgDn Right Down Down Down Down Down \"Y\" Enter C-P snap:after "
                             "#241 snap:ledger_only Esc Esc\n";
    EXPECT_EQ(run(keys, kDemo, {{"QRV_LPT1", port.string()}}), 0);
    const std::vector<std::string> pages = report_pages(read_file(port));
    ASSERT_EQ(pages.size(), 3u) << "the cover and the Action Plan, once";
    EXPECT_NE(pages[0].find("for Robert A. Demo"), std::string::npos);
    EXPECT_NE(pages[1].find("Action"), std::string::npos) << pages[1];
    EXPECT_TRUE(pages[2].empty());
    EXPECT_NE(snap("after").find("(Illustration directed to Screen)"), std::string::npos)
        << "the configured destination stays\n"
        << snap("after");
    const std::string r = case_record();
    ASSERT_EQ(r.size(), 9125u);
    EXPECT_EQ(u32(r, 9084), 1u << 11);
}

TEST_F(AceRun, CtrlSShowsTheReportOnTheScreenOnce) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // Dilemma ticked, then F8 would change the destination; Ctrl-S prints to the screen once.
    const std::string keys =
        std::string(kFirstRun) + "PgDn Down \"Y\" Enter C-S snap:screen Esc snap:after Esc\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    const std::string screen = snap("screen");
    EXPECT_NE(screen.find("Screen Output"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Business Owner's Dilemma-"), std::string::npos) << screen;
    EXPECT_NE(snap("after").find("Print Selection"), std::string::npos) << snap("after");
}

TEST_F(AceRun, TheCoverPageFormIsAnExtraOfReportGenerationOnly) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // On Setup the third item is the values editor; on Report Generation it is the cover form.
    const std::string keys = std::string(kFirstRun) +
                             "F9 snap:setup_menu Esc PgDn F9 snap:report_menu Down Down Enter "
                             "snap:cover Esc snap:back Esc\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    EXPECT_EQ(snap("setup_menu").find("Edit Cover Page Information"), std::string::npos);
    EXPECT_NE(snap("setup_menu").find("Enter/edit Life Policy Values"), std::string::npos);
    EXPECT_NE(snap("report_menu").find("Edit Cover Page Information"), std::string::npos)
        << snap("report_menu");
    EXPECT_EQ(snap("report_menu").find("Enter/edit Life Policy Values"), std::string::npos);
    EXPECT_NE(snap("back").find("Print Selection"), std::string::npos) << snap("back");
    EXPECT_NE(snap("cover"), snap("back"));
}

TEST_F(AceRun, ScreenShowSetupClearsOneBitAndF5StartsTheShow) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    write_stub(drive / "ACE.EXE", (root / "show.txt").string());
    // Extras, down to "Screen Show Setup" (the cover item is hidden on the Setup form), box 3
    // ("Tax Benefit 1 - after tax costs") to N, back, F5.
    const std::string keys = std::string(kFirstRun) +
                             "F9 Down Down Down Down Down Enter snap:show\n"
                             "Down Down Down \"N\" Enter snap:ticked Esc\n"
                             "F5\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    const std::string show = snap("show");
    EXPECT_NE(show.find("Screen Presentation Setup"), std::string::npos) << show;
    EXPECT_NE(show.find("Business owner's dilemma....... Y"), std::string::npos) << show;
    EXPECT_NE(snap("ticked").find("Tax Benefit 1 - after tax costs N"), std::string::npos)
        << snap("ticked");
    EXPECT_EQ(read_file(root / "show.txt"), "NONE\nNONE\nNONE\nACE_OUT.EXE\n");
    const std::string r = case_record();
    ASSERT_EQ(r.size(), 9125u) << "the case is saved before the show starts";
    EXPECT_EQ(u32(r, 9088), 0x7ff7u);
}

TEST_F(AceRun, WithoutTheScreenShowF5SaysSoAndReturnsToTheForm) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    const std::string keys =
        std::string(kFirstRun) + "F5 snap:box Enter snap:back \"Bo\" Enter Esc\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    const std::string box = snap("box");
    EXPECT_NE(box.find("The screen show ACE.EXE could not be started."), std::string::npos) << box;
    EXPECT_NE(box.find("F3=Load Life Illus."), std::string::npos) << "the form is drawn under it";
    EXPECT_NE(box.find("Face:          500,000"), std::string::npos) << box;
    const std::string back = snap("back");
    EXPECT_NE(back.find("Executive's Name:"), std::string::npos) << back;
    EXPECT_NE(back.find("F3=Load Life Illus."), std::string::npos) << back;
    const std::string r = case_record();
    ASSERT_EQ(r.size(), 9125u);
    EXPECT_EQ(r.substr(8988, 3), std::string("Bo\0", 3)) << "edits after the return are saved";
}

TEST_F(AceRun, TheProgramOfArgumentFiveGetsAtMostEightArguments) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    write_stub(drive / "BACK" / "BACK.EXE", (root / "back.txt").string());
    const std::string args =
        std::string(kDemo) + " x C:\\BACK\\BACK.EXE a1 a2 a3 a4 a5 a6 a7 a8 a9 a10 a11 a12";
    EXPECT_EQ(run(std::string(kFirstRun) + "Esc\n", args), 0);
    EXPECT_EQ(read_file(root / "back.txt"), "a1\na2\na3\na4\na5\na6\na7\na8\n");
}

TEST_F(AceRun, ArgumentFiveInADirectoryThatIsNotThereEndsWithTwo) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    EXPECT_EQ(run(std::string(kFirstRun) + "Esc\n", std::string(kDemo) + " x C:\\NOWHERE\\B.EXE"),
              2);
    EXPECT_EQ(case_record().size(), 9125u) << "the case is saved first";
}

TEST_F(AceRun, WithoutArgumentsTheHandOffFileIsImportedAndRenamed) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    fs::copy_file(drive / "DEMO" / "DEMO.ILX", drive / "C_AUTO_C.ILX");
    EXPECT_EQ(run(std::string(kFirstRun) + "snap:start Esc\n", ""), 0);
    EXPECT_NE(snap("start").find("Robert A. Demo"), std::string::npos) << snap("start");
    EXPECT_FALSE(fs::exists(drive / "C_AUTO_C.ILX")) << "renamed, so it is not imported again";
    int renamed = 0;
    for (const auto& e : fs::directory_iterator(drive)) {
        const std::string name = e.path().filename().string();
        renamed += name.size() == 12 && name.substr(8) == ".ILX" ? 1 : 0;
    }
    EXPECT_EQ(renamed, 1);
    // The next start without arguments keeps the case the data file holds.
    EXPECT_EQ(run(std::string(kFirstRun) + "snap:again Esc\n", "S"), 0);
    EXPECT_NE(snap("again").find("Robert A. Demo"), std::string::npos) << snap("again");
}

TEST_F(AceRun, WithoutArgumentsTheNewestIllustrationOfTheDataDirectoryIsTaken) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // Without a case yet, the newest illustration of the data directory is taken.
    fs::create_directories(drive / "VORAND");
    fs::copy_file(drive / "DEMO" / "DEMO.ILX", drive / "VORAND" / "DEMO.ILX");
    EXPECT_EQ(run(std::string(kFirstRun) + "snap:start Esc\n", ""), 0);
    EXPECT_NE(snap("start").find("Robert A. Demo"), std::string::npos) << snap("start");
    EXPECT_NE(snap("start").find("Face:          500,000"), std::string::npos) << snap("start");
}

TEST_F(AceRun, AHandOffTieLoadsTheLifeFileAndTheDisabilityFileAndNamesAFileThatLoadsAsNothing) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // The life and the disability hand-off of one illustration run share their time stamp; a
    // newer hand-off file is not an illustration at all.
    fs::copy_file(drive / "DEMO" / "DEMO.ILX", drive / "C_AUTO_C.ILX");
    fs::copy_file(drive / "DEMO" / "DEMODI.ASD", drive / "C_AUTO_C.ASD");
    { std::ofstream(drive / "C_AUTO_C.AST") << "not an illustration"; }
    const auto stamp = fs::last_write_time(drive / "C_AUTO_C.ILX");
    fs::last_write_time(drive / "C_AUTO_C.ASD", stamp);
    fs::last_write_time(drive / "C_AUTO_C.AST", stamp + std::chrono::hours(1));
    EXPECT_EQ(run("snap:box Enter " + std::string(kFirstRun) + "snap:start Esc\n", ""), 0);
    const std::string box = snap("box");
    EXPECT_NE(box.find("These hand-off files could not be loaded:"), std::string::npos) << box;
    EXPECT_NE(box.find("C_AUTO_C.AST"), std::string::npos) << box;
    EXPECT_NE(snap("start").find("Face:          500,000"), std::string::npos) << snap("start");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(drive)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("C_AUTO_C.")) {
            left.push_back(name);
        }
    }
    EXPECT_EQ(left, std::vector<std::string>{"C_AUTO_C.AST"}) << "only the unreadable file stays";
    const std::string r = case_record();
    ASSERT_EQ(r.size(), 9125u);
    const std::string disability_name = r.substr(15 + 5290 + 6 + 64, 8);
    EXPECT_EQ(disability_name.find_first_not_of("0123456789ABCDEF"), std::string::npos)
        << "the disability hand-off is loaded under its unique name: " << disability_name;
}

TEST_F(AceRun, TheSetupFiguresFollowAnIllustrationTheValuesEditorLoads) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // Extras, the values editor, "Create New Policy Illustration": a client, one premium of
    // 5,000 filled down and no distributions; Esc, save it, then one of the two loads. The demo
    // case had distributions and a premium of 9,800 before.
    const struct {
        const char* answer;
        const char* keys;
        const char* executive;
    } cases[] = {
        {"Yes with current presentation", "Up Enter", "Executive's Name: Robert A. Demo"},
        {"Yes with new presentation", "Up Up Enter", "Executive's Name: Ann New"},
    };
    for (const auto& c : cases) {
        const std::string keys = std::string(kFirstRun) +
                                 "F9 Down Down Enter Enter \"Ann New\" Enter \"45\" Enter PgDn "
                                 "\"5000\" Right \"4000\" Right \"4500\" Right \"100000\" Enter "
                                 "Esc Enter " +
                                 c.keys + " snap:loaded Esc\n";
        fs::remove(drive / "VORAND" / "DATA.QRV");
        EXPECT_EQ(run(keys, kDemo), 0) << c.answer;
        const std::string loaded = snap("loaded");
        EXPECT_NE(loaded.find("Ann New"), std::string::npos) << c.answer << "\n" << loaded;
        EXPECT_NE(loaded.find("Premium:         5,000"), std::string::npos) << c.answer;
        EXPECT_NE(loaded.find("Distributions:       N"), std::string::npos) << c.answer;
        EXPECT_NE(loaded.find(c.executive), std::string::npos) << c.answer;
        const std::string r = case_record();
        ASSERT_EQ(r.size(), 9125u) << c.answer;
        EXPECT_EQ(i16(r, 15 + 90), 5000) << c.answer << ": the life illustration's InitialPremium";
        EXPECT_EQ(i16(r, 5305), 0) << c.answer << ": HasDistributions";
    }
}

TEST_F(AceRun, YearsToIllustrateTakesItsDefaultAndRefusesMoreWithABeepAndAReason) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // Enter down to "Total number of years to illustrate", 100, then Esc ends the program.
    const std::string keys = std::string(kFirstRun) +
                             "Enter Enter Enter Enter Enter Enter Enter snap:at \"100\" Enter "
                             "snap:refused Esc\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    // The illustration pays from policy year 21 and runs to age 100 (year 55).
    const std::string at = snap("at");
    EXPECT_NE(at.find("Illustrate Retirement at Age......................................      65"),
              std::string::npos)
        << at;
    EXPECT_NE(at.find("Total number of years to illustrate...............................      55"),
              std::string::npos)
        << "the default is the illustration's last year\n"
        << at;
    EXPECT_NE(at.find("55 years"), std::string::npos) << at;
    EXPECT_NE(snap("refused").find("only 55 years"), std::string::npos) << snap("refused");
    EXPECT_EQ(sounds(), "880 3\n") << "the one refusal beeps once";
    const std::string r = case_record();
    ASSERT_EQ(r.size(), 9125u);
    EXPECT_EQ(i16(r, 9074), 55) << "Esc keeps the value before the refused one";
}

TEST_F(AceRun, RetirementLateInTheIllustrationStillLeavesItsYears) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // Retirement at 99: the field still takes the illustration's last year, and Esc keeps it.
    const std::string keys =
        std::string(kFirstRun) +
        "Enter Enter Enter Enter Enter Enter \"99\" Enter snap:at \"55\" Enter "
        "snap:taken Esc\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    EXPECT_NE(snap("at").find("55 years"), std::string::npos) << snap("at");
    EXPECT_EQ(sounds(), "") << "nothing refused";
    const std::string r = case_record();
    ASSERT_EQ(r.size(), 9125u);
    EXPECT_EQ(i16(r, 9072), 99);
    EXPECT_EQ(i16(r, 9074), 55);
}

TEST_F(AceRun, DeletingTheCasesOwnIllustrationNamesIt) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // Extras, "Delete Illustration Files", every file marked, F10, then No.
    const std::string keys =
        std::string(kFirstRun) + "F9 Enter F4 F10 snap:ask Esc snap:kept Esc Esc\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    const std::string ask = snap("ask");
    EXPECT_NE(ask.find("is used by this case;"), std::string::npos) << ask;
    EXPECT_NE(ask.find("the case will lose it."), std::string::npos) << ask;
    EXPECT_NE(ask.find("Are you sure?"), std::string::npos) << ask;
    EXPECT_TRUE(fs::exists(drive / "DEMO" / "DEMO.ILX")) << "No deletes nothing";
}

TEST_F(AceRun, TheDriveMenuListsTheMappedDrivesAndADriveThatDoesNotAnswerIsReportedOnce) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // Without floppies mapped the menu holds C: alone.
    EXPECT_EQ(run(std::string(kFirstRun) + "F3 F2 snap:drives Esc Esc Esc Esc\n", kDemo), 0);
    const std::string drives = snap("drives");
    EXPECT_NE(drives.find("Select a Drive"), std::string::npos) << drives;
    EXPECT_NE(drives.find("       C:       "), std::string::npos) << drives;
    EXPECT_EQ(drives.find(" A: "), std::string::npos) << drives;
    EXPECT_EQ(drives.find(" B: "), std::string::npos) << drives;
    // A: mapped onto a folder that is not there: chosen, it is reported once (answered N) and
    // the drive menu comes back, starting on the current drive C: again.
    const std::string keys = std::string(kFirstRun) +
                             "F3 F2 snap:both Up Enter snap:error \"N\" Enter snap:again Enter "
                             "snap:dirs Esc Esc Esc Esc Esc\n";
    EXPECT_EQ(run(keys, kDemo, {}, "A=" + (root / "no_floppy").string()), 0);
    EXPECT_NE(snap("both").find("       A:       "), std::string::npos) << snap("both");
    EXPECT_NE(snap("error").find("Error on drive A"), std::string::npos) << snap("error");
    const std::string again = snap("again");
    EXPECT_EQ(again.find("Error on drive A"), std::string::npos) << again;
    EXPECT_NE(again.find("Select a Drive"), std::string::npos) << again;
    EXPECT_NE(snap("dirs").find("Choose a Subdirectory"), std::string::npos) << snap("dirs");
    EXPECT_NE(snap("dirs").find("C:\\DEMO"), std::string::npos) << snap("dirs");
}

TEST_F(AceRun, NoIllustrationFilesFoundShowsNoListOfTheDirectoryBefore) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // F3 lists C:\DEMO\; F2, drive C:, its root (no illustrations there).
    const std::string keys =
        std::string(kFirstRun) + "F3 snap:list F2 Enter Down Enter snap:none Esc Esc Esc\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    EXPECT_NE(snap("list").find("Executive Whole Life"), std::string::npos) << snap("list");
    const std::string none = snap("none");
    EXPECT_NE(none.find("No Illustration Files found."), std::string::npos) << none;
    EXPECT_EQ(none.find("Executive Whole Life"), std::string::npos) << none;
    EXPECT_EQ(none.find("Robert A. Demo"), std::string::npos) << none;
}

TEST_F(AceRun, LabelsAndTitlesKeepTheirTexts) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // The values editor's basic form of the oldest file; then F8 on Report Generation.
    const std::string keys = std::string(kFirstRun) +
                             "F9 Down Down Enter Down Enter snap:basic Esc "
                             "PgDn F8 snap:print_to Esc Esc\n";
    EXPECT_EQ(run(keys, kDemo), 0);
    EXPECT_NE(snap("basic").find("Interest Rate............        6.750%"), std::string::npos)
        << snap("basic");
    // The destination list's box spans columns 16 to 33, its shadow the last two.
    const std::vector<std::string> print_to = rows("print_to");
    ASSERT_FALSE(print_to.empty());
    const std::string title =
        "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80 Print To \xE2\x94\x80\xE2\x94\x80"
        "\xE2\x94\x80";
    EXPECT_EQ(print_to[0].find(title), std::string("ACE Plan        ").size()) << print_to[0];
}

} // namespace
} // namespace qrv::ace
