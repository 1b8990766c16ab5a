/*
 * Prints the booklet to the screen destination and searches the captured text for worksheet
 * figures. The fixture resets the shared participant record, then installs a page observer and a
 * screen viewer; a test changes the record, calls print() and inspects the text and the line count
 * noted for each page. Amounts go in as cents and are expected back as whole dollars.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "lib/config/client_config.h"
#include "lib/output/output.h"
#include "lib/printer/printer_gate.h"
#include "lib/window/testing.h"
#include "tsa_calc/booklet.h"
#include "tsa_calc/ea_form.h"
#include "tsa_calc/tests/booklet_participant.h"

namespace qrv::tsax {
namespace {

using namespace qrv;

// Keyed by page number, so the map's size is the number of different pages reported; a page
// reported twice keeps its last count.
std::map<int, int> g_page_lines;
void note_page(int page, int lines) {
    g_page_lines[page] = lines;
}

struct Booklet : ::testing::Test {
    ScreenFixture screen;
    std::string text;
    Booklet() {
        set_booklet_participant();
        g_page_lines.clear();
        booklet_set_page_observer(note_page);
        prn_install_default();
        g_config.output_dest = OUT_DEST_SCREEN;
        // The viewer captures this and copies the text into the fixture, so the destructor has to
        // remove it before the fixture is gone.
        out_set_screen_viewer([this](const char*, std::string_view t) { text = std::string(t); });
    }
    ~Booklet() override {
        booklet_set_page_observer(nullptr);
        out_set_screen_viewer(nullptr);
    }
    void print() { out_produce(ea_booklet_pages); }
};

TEST_F(Booklet, PagesWithoutTheStateTeacherPages) {
    print();
    ASSERT_EQ(g_page_lines.size(), 7u);
    for (auto [page, lines] : g_page_lines) {
        EXPECT_LE(lines, kBookletPageLines) << "page " << page;
    }
    EXPECT_NE(text.find(" -7-"), std::string::npos) << "the addendum is page 7";
    EXPECT_EQ(text.find(" -8-"), std::string::npos);
}

// The figures follow from 12,000 x 8.08 x 0.0039 x 3 = 1,134.432, shown as 1,134; with 7,200 of
// prior contributions the total is 8,334.
TEST_F(Booklet, StateTeacherPages) {
    g_ea.StateTeacher = 1;
    g_ea.RetirementAge = 65;
    g_ea.AnnualPension = 1200000;
    g_ea.YearsOfService = 3;
    g_ea.PlanYears = 3;
    g_ea.PriorTsaContribs = 720000;
    print();
    ASSERT_EQ(g_page_lines.size(), 10u);
    for (auto [page, lines] : g_page_lines) {
        EXPECT_LE(lines, kBookletPageLines) << "page " << page;
    }
    EXPECT_NE(text.find("$     1,134"), std::string::npos) << "E of the worked example";
    EXPECT_NE(text.find("$    8,334 :include"), std::string::npos);
}

TEST_F(Booklet, TeacherWorksheetMultipliesThePensionInWholeDollars) {
    // 50,000 x 1 x .1363 x 8.08 = 55,065.2; the cents of the pension would make it 55,066.
    g_ea.StateTeacher = 1;
    // Five years to retirement plus one year of service select Table II at 6, which is .1363.
    g_ea.Age = 60;
    g_ea.RetirementAge = 65;
    g_ea.AnnualPension = 5000099;
    g_ea.YearsOfService = 1;
    g_ea.PlanYears = 1;
    g_ea.PriorTsaContribs = 100000;
    print();
    EXPECT_NE(text.find("A.  $   50,000"), std::string::npos);
    EXPECT_NE(text.find("times D:   $    55,065"), std::string::npos);
    EXPECT_NE(text.find("$   56,065 :include"), std::string::npos);
}

TEST_F(Booklet, WorksheetFiguresAreWholeDollars) {
    g_ea.Compensation = 3000050;
    g_ea.YearsOfService = 10;
    print();
    EXPECT_NE(text.find("$30,000"), std::string::npos);
    // Setting BOOKLET_DUMP in the environment prints the whole booklet for reading by eye; the
    // checks are the same either way.
    if (std::getenv("BOOKLET_DUMP")) {
        std::fputs(text.c_str(), stdout);
    }
    EXPECT_NE(text.find("= $      6,000 (2)=(IRC Section"), std::string::npos);
}

TEST_F(Booklet, NegativeStandardWorksheetLinesAreKept) {
    g_ea.Compensation = 1000000;
    g_ea.YearsOfService = 2;
    // This is 1,000,000 dollars, and the expected line equals 10,000 x 2 - 5 x 1,000,000 =
    // -4,980,000.
    g_ea.PriorContribs = 100000000;
    print();
    EXPECT_NE(text.find("-4,980,000 (C)"), std::string::npos) << text.substr(0, 4000);
}

TEST_F(Booklet, CatchUpWorksheetTakesTheLeastOfItsLines) {
    // Ten years: (1) 15,000, (2) 50,000, (3) 3,000; the least is 3,000 whatever the years.
    g_ea.YearsOfService = 10;
    print();
    EXPECT_NE(text.find("= $     15,000 (1)"), std::string::npos);
    EXPECT_NE(text.find("= $     50,000 (2)"), std::string::npos);
    // The increased limit is 9,500 plus the least line, 3,000.
    EXPECT_NE(text.find("= $     12,500 increased"), std::string::npos);
    EXPECT_NE(text.find("$3,000                           limit"), std::string::npos);
}

TEST_F(Booklet, LargeExcessLeavesTheLimitAt9500) {
    g_ea.YearsOfService = 20;
    // An excess of 16,000 is more than the 15,000 of line (1), which then shows 0 rather than a
    // negative amount, so nothing is added to 9,500.
    g_ea.ExcessContribs = 1600000;
    print();
    EXPECT_NE(text.find("$          0 (1)"), std::string::npos);
    EXPECT_NE(text.find("$      9,500 increased"), std::string::npos);
}

} // namespace
} // namespace qrv::tsax
