// Pieces of the printed pages: column widths, ledger row groups, the cover lines' date, the
// checklist's wrapped rows and the page break rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

#include "source/ace_plan/column_table.h"
#include "source/ace_plan/concept_pages.h"
#include "source/ace_plan/cover_page.h"
#include "source/ace_plan/ledger_pages.h"
#include "source/ace_plan/plan_ledger.h"
#include "source/ace_plan/report_options.h"
#include "source/ace_plan/tests/demo_report.h"

namespace qrv::ace {
namespace {

// The fit is run on one table under four settings of the policy switches. The table pointer is
// fetched once, so the switches in g_case have to take effect at the next rpt_fit_columns call.
TEST(ColumnTable, FreeWidthIsSpreadOverTheGaps) {
    g_case = PlanCase{};
    g_case.IncludeDisability = 1;
    ColumnDesc* t = led_pre_retirement_table();
    rpt_fit_columns(t, kPreRetirementColumns, 80);
    std::vector<int> widths;
    for (int i = 0; i < kPreRetirementColumns; ++i) {
        // A computed width of 0 marks a hidden column; leaving those out lets the expected list
        // name just the columns that print.
        if (t[i].computed != 0) {
            widths.push_back(t[i].computed);
        }
    }
    // The nine widths add up to exactly 80: 2 + 5 + 8 + 4 * 11 + 9 + 12. A new column or a changed
    // width has to keep that sum.
    EXPECT_EQ(widths, (std::vector<int>{2, 5, 8, 11, 11, 11, 11, 9, 12}));

    // Neither policy: both premium columns hidden; ten free columns a gap or more centre it.
    g_case.IncludeDisability = 0;
    // With long-term care alone, column 3 goes and column 5 stays, which ties index 3 to the
    // disability switch and index 5 to this one.
    g_case.IncludeLtc = 1;
    rpt_fit_columns(t, kPreRetirementColumns, 80);
    EXPECT_EQ(t[3].computed, 0);
    EXPECT_NE(t[5].computed, 0);
    g_case.IncludeLtc = 0;
    EXPECT_EQ(rpt_fit_columns(t, kPreRetirementColumns, 136), 7);
    EXPECT_EQ(t[3].computed + t[5].computed, 0);
    // 136 - 56 = 80 free over 7 gaps: ten a gap, the rest (10) halved before the first column.
    EXPECT_EQ(t[0].computed, 2 + 5);
    // 80 / 7 would allow 11 a gap, but a gap is held at ten. So 7 * 10 are used up, and the second
    // column gets its own 3 plus one full gap.
    EXPECT_EQ(t[1].computed, 3 + 10);
    // g_case is global, so it is cleared here to keep these switches out of the tests that run
    // next.
    g_case = PlanCase{};
}

// Starts its tests from a freshly loaded demo case, so they may change ages and years freely. The
// cover is off, so a printed text holds no cover lines ahead of the ledger.
struct LedgerRows : testing::ReportBench {
    void SetUp() override {
        if (!testing::load_demo_case()) {
            // A fatal failure in SetUp keeps the test body from running, so no test works on a
            // case that did not load.
            FAIL() << "the demo case is not there: build the suite";
        }
        g_case.CoverType = COVER_NONE;
        g_case.PageNumbers = 1;
    }
    // The printed rows of the page: lines that begin with a year number.
    static std::vector<std::string> rows(const std::string& text) {
        std::vector<std::string> out;
        std::size_t from = 0;
        while (from < text.size()) {
            std::size_t end = text.find('\n', from);
            if (end == std::string::npos) {
                end = text.size();
            }
            std::string line = text.substr(from, end - from);
            // Lines end in CR LF and the split is at the LF, so the CR is still attached; it is
            // dropped to let callers join and compare rows as plain text.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            // Year numbers are right-aligned in two columns: " 1 " and "21 " both have a digit
            // second and a blank third. A three-digit year would not be recognised.
            if (line.size() > 4 && line[1] >= '0' && line[1] <= '9' && line[2] == ' ') {
                out.push_back(line);
            }
            // When the last line has no LF, end is the text's size, so this steps past it and ends
            // the loop.
            from = end + 1;
        }
        return out;
    }
};

TEST_F(LedgerRows, SevenYearsPrintAGroupOfFiveAndTwoMore) {
    // The rows cover the years before retirement, so an age 7 years ahead gives policy years 1 to
    // 7. The sum is an int and is narrowed back to the field's type.
    g_case.RetirementAge = static_cast<std::int16_t>(g_case.life.Client.Age + 7);
    const std::string text = print(PAGE_PRE_RETIREMENT_LEDGER);
    const auto r = rows(text);
    ASSERT_EQ(r.size(), 7u) << text;
    EXPECT_TRUE(r[0].starts_with(" 1 "));
    EXPECT_TRUE(r[6].starts_with(" 7 "));
    // One empty line after the fifth row.
    std::string plain = text;
    // rows() returns lines without their CR, so the CRs must leave the text too before two rows
    // and the empty line between them can be searched for as one string.
    std::erase(plain, '\r');
    EXPECT_NE(plain.find(r[4] + "\n\n" + r[5]), std::string::npos) << text;
}

TEST_F(LedgerRows, RetirementAtTheClientAgePrintsTheHeadingAlone) {
    // No year lies before retirement here; the page must still come out with its heading and no
    // rows.
    g_case.RetirementAge = g_case.life.Client.Age;
    const std::string text = print(PAGE_PRE_RETIREMENT_LEDGER);
    EXPECT_TRUE(rows(text).empty());
    EXPECT_NE(text.find("Pre-Retirement Benefits"), std::string::npos);
}

TEST_F(LedgerRows, RetirementLedgerRunsToTheYearsIllustrated) {
    g_case.RetirementAge = 65;
    g_case.YearsToIllustrate = 27; // rows 20 .. 26
    // Row indexes count from 0 and printed years from 1: the client is 45, so retirement at 65
    // starts at index 20, printed as 21, and 27 - 20 leaves 7 rows.
    auto r = rows(print(PAGE_RETIREMENT_LEDGER));
    ASSERT_EQ(r.size(), 7u);
    EXPECT_TRUE(r[0].starts_with("21 "));
    // The first retirement row would be index 20, which 20 illustrated years (0 to 19) no longer
    // include.
    g_case.YearsToIllustrate = 20;
    EXPECT_TRUE(rows(print(PAGE_RETIREMENT_LEDGER)).empty());
    // A retirement age before the client's starts at the first policy year.
    g_case.RetirementAge = 30;
    // 30 - 45 is negative, so the start is raised to the first year and the three rows are years 1
    // to 3.
    g_case.YearsToIllustrate = 3;
    r = rows(print(PAGE_RETIREMENT_LEDGER));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(r[0].starts_with(" 1 "));
}

// The policy year and age of every printed ledger row (lines that begin with two numbers).
std::vector<std::pair<int, int>> years_and_ages(const std::string& text) {
    std::vector<std::pair<int, int>> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        int year = 0;
        int age = 0;
        // The emptiness test must come before line[0] is read. The cast is needed because isdigit
        // is undefined for negative char values. Requiring two numbers drops text lines, and %d
        // also takes an age of 100, which needs three digits.
        if (!line.empty() &&
            (line[0] == ' ' || std::isdigit(static_cast<unsigned char>(line[0]))) &&
            std::sscanf(line.c_str(), "%d %d", &year, &age) == 2) {
            out.emplace_back(year, age);
        }
    }
    return out;
}

// The last valid row of the policy ledger: the illustration's last year.
int last_illustrated_year() {
    // Stays 0 if no row is valid; otherwise the highest valid index wins, even if there are
    // invalid rows before it.
    int last = 0;
    for (int i = 0; i <= 100; ++i) {
        last = g_policy_ledger[static_cast<std::size_t>(i)].Valid != 0 ? i : last;
    }
    return last;
}

TEST_F(LedgerRows, NoLedgerRunsPastTheIllustrationOrAge100) {
    struct Case {
        const char* name;
        std::int16_t age, retirement, years;
    };
    const Case cases[] = {
        {"years to illustrate 100", 45, 65, 100},
        {"a client of 70 with years to illustrate 100", 70, 75, 100},
        {"retirement at 99", 45, 99, 100},
    };
    for (const Case& t : cases) {
        g_case.life.Client.Age = t.age;
        // The policy ledger depends on the client's age, so it is rebuilt before
        // last_illustrated_year() reads it and before the pages print. The bracket is a
        // percentage, turned into a fraction here.
        qrv::ledger_build(g_case.life, &g_policy_ledger, 0, g_case.PersonalBracket * 0.01);
        g_case.RetirementAge = t.retirement;
        g_case.YearsToIllustrate = t.years;
        // Whichever limit comes first: a client of 70 reaches age 100 in year 30, one of 45 in
        // year 55.
        const int last = std::min(last_illustrated_year(), 100 - t.age);
        for (const std::uint32_t page : {PAGE_PRE_RETIREMENT_LEDGER, PAGE_RETIREMENT_LEDGER}) {
            const auto printed = years_and_ages(print(page));
            for (const auto& [year, age] : printed) {
                EXPECT_LE(year, last) << t.name;
                EXPECT_LE(age, 100) << t.name;
            }
            // Rows are demanded only if a year is left after retirement. Retirement at 99 from age
            // 45 puts 54 years before it, so an illustration reaching year 55 leaves that one row.
            if (page == PAGE_RETIREMENT_LEDGER && t.retirement - t.age < last) {
                ASSERT_FALSE(printed.empty()) << t.name;
                EXPECT_EQ(printed.back().first, last) << t.name << ": runs to the last year";
            }
        }
    }
}

TEST_F(LedgerRows, ManyRowsStartNewPagesWithTheirHeading) {
    g_case.RetirementAge = 95;
    // 95 - 45 asks for 50 years, more than a page holds; the illustration may end sooner, hence
    // the minimum.
    const std::string text = print(PAGE_PRE_RETIREMENT_LEDGER);
    // Every year of the illustration before retirement, and none after its last.
    EXPECT_EQ(rows(text).size(), static_cast<std::size_t>(std::min(50, last_illustrated_year())));
    std::size_t headings = 0;
    for (std::size_t at = text.find("Pre-Retirement Benefits"); at != std::string::npos;
         at = text.find("Pre-Retirement Benefits", at + 1)) {
        ++headings;
    }
    // A page ends with a form feed, so counting those counts the pages.
    std::size_t pages = 0;
    for (const char ch : text) {
        pages += ch == '\f' ? 1 : 0;
    }
    EXPECT_GE(headings, 2u);
    EXPECT_EQ(headings + 1, pages) << "one page per heading, then the notes page";
}

TEST(CoverLines, TheFirstDatePatternBecomesTodaysDate) {
    struct Case {
        const char* line;
        const char* want;
    };
    // The date is passed in, so the result does not depend on the day of the run. Lines are
    // indented by four blanks, even an empty one, and an incomplete pattern stays as typed.
    for (const Case& c :
         std::vector<Case>{{"Prepared MM/DD/YY for you", "    Prepared December 26, 2026 for you"},
                           {"MM/DD/YY MM/DD/YY", "    December 26, 2026 MM/DD/YY"},
                           {"No date here", "    No date here"},
                           {"", "    "},
                           {"MM/DD/Y", "    MM/DD/Y"}}) {
        EXPECT_EQ(page_cover_line_text(c.line, "December 26, 2026"), c.want) << c.line;
    }
}

TEST_F(LedgerRows, ChecklistRowsWrapInTheirColumns) {
    // An output file left from an earlier run must not be what the checks below read.
    std::filesystem::remove(dir / "lpt1.out");
    qrv::out_produce([] {
        rpt_checklist("Annual review of needs and bonus arrangements",
                      "Executive, Employer, Agent");
    });
    const std::string text = file("lpt1.out");
    // The second column starts after 55 characters: 11 blanks, 32 of text and 12 blanks.
    // "arrangements" would bring the text to 45 characters and run into that column, so it wraps.
    EXPECT_NE(text.find(std::string(11, ' ') + "Annual review of needs and bonus" +
                        std::string(12, ' ') + "Executive,"),
              std::string::npos)
        << text;
    // The same column again: 11 + 12 + 32 = 55. Both cells wrap independently, and the shorter one
    // is padded with blanks.
    EXPECT_NE(text.find(std::string(11, ' ') + "arrangements" + std::string(32, ' ') + "Employer,"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(std::string(55, ' ') + "Agent"), std::string::npos) << text;
}

TEST_F(LedgerRows, ChecklistNearThePageEndStartsANewPageWithItsHeading) {
    std::filesystem::remove(dir / "lpt1.out");
    qrv::out_produce([] {
        // Uses up nearly the whole page so that the heading and a row no longer fit together.
        qrv::out_newlines(57);
        rpt_checklist("Deliver policies", "Agent");
    });
    const std::string text = file("lpt1.out");
    const std::size_t ff = text.find('\f');
    ASSERT_NE(ff, std::string::npos);
    // The first "Completed" comes after the form feed, so no heading was left behind at the foot
    // of the old page.
    EXPECT_LT(ff, text.find("Completed"));
    EXPECT_LT(text.find("Completed"), text.find("Deliver policies"));
}

TEST_F(LedgerRows, PageBreakWhenTooFewLinesRemain) {
    std::filesystem::remove(dir / "lpt1.out");
    g_case.PageNumbers = 0;
    std::vector<int> lines;
    qrv::out_produce([&] {
        // The line counter is set directly, which puts the output near the page end without
        // printing 52 lines. With 60 lines to a page, 8 remain.
        qrv::g_out_line = 52;
        page_break(7, 2, nullptr); // 8 lines remain: two new lines
        lines.push_back(qrv::g_out_line);
        page_break(7, 2, nullptr); // 6 remain: a new page
        lines.push_back(qrv::g_out_line);
        lines.push_back(qrv::g_out_page);
    });
    // 52 + 2 = 54 after the first call; the second starts a page, so the line counter returns to 0
    // and the page counter reaches 1.
    EXPECT_EQ(lines, (std::vector<int>{54, 0, 1}));
}

} // namespace
} // namespace qrv::ace

namespace qrv::ace {
namespace {

TEST(ReportOptions, FieldsAndPageBoxes) {
    g_case = PlanCase{};
    struct Case {
        std::int16_t cover, custom;
        int custom_active, title_active;
    };
    // The custom-title switch counts only with the text cover, and the title itself needs both. A
    // switch left on under another cover has no effect.
    for (const Case& c : std::vector<Case>{{COVER_QUOTATION, 1, 0, 0},
                                           {COVER_TEXT, 0, 1, 0},
                                           {COVER_TEXT, 1, 1, 1},
                                           {COVER_NONE, 1, 0, 0}}) {
        g_case.CoverType = c.cover;
        g_case.CustomTitle = c.custom;
        EXPECT_EQ(report_custom_title_active(), c.custom_active) << c.cover;
        EXPECT_EQ(report_title_active(), c.title_active) << c.cover;
    }
    EXPECT_EQ(report_cover_text(COVER_QUOTATION), "Morvell");
    EXPECT_EQ(report_cover_text(COVER_TEXT), "Text");
    EXPECT_EQ(report_cover_text(COVER_NONE), "None");
    // An unknown cover type gives an empty text instead of reading beyond the known names.
    EXPECT_EQ(report_cover_text(7), "");

    // 0x800 is bit 11. Setting 2 adds 0x4, clearing 11 removes 0x800 and setting 0 adds 0x1,
    // leaving 0x5; the numbers are bit positions, not masks.
    g_case.PrintedPages = 0x800;
    report_set_page(2, true);
    report_set_page(11, false);
    report_set_page(0, true);
    EXPECT_EQ(g_case.PrintedPages, 0x5u);
    EXPECT_TRUE(report_page_ticked(2));
    EXPECT_FALSE(report_page_ticked(1));
    g_case = PlanCase{};
}

struct OneRun : testing::ReportBench {};

TEST_F(OneRun, TheConfiguredDestinationIsPutBack) {
    if (!testing::load_demo_case()) {
        FAIL() << "the demo case is not there: build the suite";
    }
    // rpt_start_output takes no page selection; it is read from the case.
    g_case.PrintedPages = PAGE_DILEMMA;
    qrv::config_set_text(qrv::g_config.output_name, "C:\\REPORT.TXT");
    qrv::g_config.output_option = 1;
    // Ctrl-S: the screen for this run only.
    qrv::g_config.output_dest = qrv::OUT_DEST_SCREEN;
    qrv::g_config.output_option = 0;
    // The run uses what g_config holds at the call, here the screen; the arguments are the
    // configured values to put back afterwards.
    rpt_start_output(qrv::OUT_DEST_NAMED, 1, "", false);
    EXPECT_NE(shown_text.find("Business Owner's Dilemma-"), std::string::npos);
    EXPECT_EQ(qrv::g_config.output_dest, qrv::OUT_DEST_NAMED);
    EXPECT_EQ(qrv::g_config.output_option, 1);
    EXPECT_EQ(qrv::config_text(qrv::g_config.output_name), "C:\\REPORT.TXT");
    // Ctrl-O: another file for this run; the configured name comes back.
    qrv::config_set_text(qrv::g_config.output_name, "C:\\ONCE.TXT");
    qrv::g_config.output_dest = qrv::OUT_DEST_NAMED;
    // The name passed in is the configured one, while the run itself writes to the name in
    // g_config. Swapping the two would print to REPORT.TXT and leave ONCE.TXT configured.
    rpt_start_output(qrv::OUT_DEST_LPT1, 0, "C:\\REPORT.TXT", false);
    EXPECT_NE(file("ONCE.TXT").find("Business Owner's Dilemma-"), std::string::npos);
    EXPECT_EQ(qrv::config_text(qrv::g_config.output_name), "C:\\REPORT.TXT");
    EXPECT_EQ(qrv::g_config.output_dest, qrv::OUT_DEST_LPT1);
}

} // namespace
} // namespace qrv::ace
