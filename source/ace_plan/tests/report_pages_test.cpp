// Every page of the printed presentation for the demo case, through the built-in text driver,
// against its golden text; the frame of the whole report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "lib/printer/printer_loader.h"
#include "lib/printer/tests/test_support.h"
#include "source/ace_plan/plan_ledger.h"
#include "source/ace_plan/tests/demo_report.h"

namespace qrv::ace {
namespace {

using testing::load_demo_case;
using testing::matches_golden;

struct ReportPages : testing::ReportBench {
    void SetUp() override {
        if (!load_demo_case()) {
            FAIL() << "the demo case is not there: build the suite";
        }
        g_case.CoverType = COVER_NONE;
        g_case.PageNumbers = 1;
    }
    // Every line of the whole report on each demo variant: at most 80 columns, CR LF at its end.
    void check_lines(const std::string& driver);
};

TEST_F(ReportPages, EachPageMatchesItsGoldenText) {
    struct Page {
        std::uint32_t bit;
        const char* golden;
    };
    const std::vector<Page> pages = {
        {PAGE_DILEMMA, "dilemma.txt"},
        {PAGE_TAX_DEPOSITS, "tax_deposits.txt"},
        {PAGE_TAX_ACCUMULATIONS, "tax_accumulations.txt"},
        {PAGE_TAX_BENEFITS, "tax_benefits.txt"},
        {PAGE_RETIREMENT_CHOICES, "retirement_choices.txt"},
        {PAGE_SCENARIOS, "scenarios.txt"},
        {PAGE_HOW_IT_WORKS, "how_it_works.txt"},
        {PAGE_PRE_RETIREMENT_LEDGER, "pre_retirement_ledger.txt"},
        {PAGE_RETIREMENT_LEDGER, "retirement_ledger.txt"},
        {PAGE_ACTION_PLAN, "action_plan.txt"},
    };
    for (const Page& p : pages) {
        EXPECT_TRUE(matches_golden(p.golden, print(p.bit)));
    }
}

TEST_F(ReportPages, GraphsNeedABitImageDriver) {
    // Only the notes page that follows the ledgers and graphs.
    const std::string graphs = print(PAGE_PRE_RETIREMENT_GRAPH | PAGE_RETIREMENT_GRAPH);
    EXPECT_EQ(graphs, print(PAGE_PRE_RETIREMENT_GRAPH));
    EXPECT_EQ(graphs.find("DOLLARS"), std::string::npos);
    EXPECT_EQ(graphs.find("This graph is based on"), std::string::npos);
    EXPECT_NE(graphs.find("Personal Savings are calculated"), std::string::npos);
}

TEST_F(ReportPages, CoversMatchTheirGoldenTexts) {
    g_case.CoverType = COVER_QUOTATION;
    EXPECT_TRUE(matches_golden("cover_quotation.txt", print(0)));
    g_case.CoverType = COVER_TEXT;
    g_case.CustomTitle = 1;
    g_case.Title.set("Security for 100% of You");
    EXPECT_TRUE(matches_golden("cover_text.txt", print(0)));
}

// The pages of a whole report: split at the form feeds.
std::vector<std::string> split_pages(const std::string& text) {
    std::vector<std::string> pages;
    std::size_t from = 0;
    for (std::size_t at = text.find('\f'); at != std::string::npos; at = text.find('\f', from)) {
        pages.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return pages;
}

int line_count(const std::string& page) {
    int n = 0;
    for (const char ch : page) {
        n += ch == '\n' ? 1 : 0;
    }
    return n;
}

TEST_F(ReportPages, WholeReportStaysInsideItsPageFrame) {
    g_case.CoverType = COVER_TEXT;
    const std::string text = print(kAllPrintedPages);
    const std::vector<std::string> pages = split_pages(text);
    ASSERT_GE(pages.size(), 12u);
    // The cover has no footer; every later page ends with its footer: the rule on line 60,
    // "Page n" on the next and the company line last.
    for (std::size_t i = 1; i < pages.size(); ++i) {
        const std::string& page = pages[i];
        // The first page after the cover starts on line 1.
        EXPECT_EQ(line_count(page), i == 1 ? 60 : 61) << "page " << i << ":\n" << page;
        const std::string page_line = "Page " + std::to_string(i) + "\r\n";
        EXPECT_NE(page.find(page_line), std::string::npos) << "page " << i;
        EXPECT_NE(page.find("Presented by Pat Agent, CLU"), std::string::npos) << "page " << i;
        EXPECT_TRUE(page.ends_with("Example Life Insurance Company\r")) << "page " << i;
    }
    EXPECT_EQ(text.back(), '\f');
}

TEST_F(ReportPages, WithoutPageNumbersOrPersonalizationPagesEndWithoutAFooter) {
    g_case.PageNumbers = 0;
    qrv::config_set_text(qrv::g_config.personalization, "");
    const std::vector<std::string> pages = split_pages(print(PAGE_DILEMMA | PAGE_TAX_DEPOSITS));
    ASSERT_EQ(pages.size(), 2u);
    for (const std::string& page : pages) {
        EXPECT_EQ(page.find(std::string(80, '-')), std::string::npos);
        EXPECT_EQ(page.find("Example Life"), std::string::npos);
    }
}

TEST_F(ReportPages, TaxBenefitsTwoAndThreeShareAPage) {
    EXPECT_EQ(split_pages(print(PAGE_TAX_ACCUMULATIONS | PAGE_TAX_BENEFITS)).size(), 1u);
    EXPECT_EQ(split_pages(print(PAGE_TAX_ACCUMULATIONS)).size(), 1u);
}

TEST_F(ReportPages, NoPageTickedPrintsTheCoverAlone) {
    g_case.CoverType = COVER_QUOTATION;
    const std::string text = print(0);
    EXPECT_EQ(split_pages(text).size(), 1u);
    g_case.CoverType = COVER_NONE;
    EXPECT_EQ(print(0).find('\f'), std::string::npos) << "no cover and no empty page";
}

TEST_F(ReportPages, LongPersonalizationPutsThePageNumberOnTheNextLine) {
    qrv::config_set_text(qrv::g_config.personalization, std::string(30, 'X'));
    // A driver that takes the condensed pitch of 40 columns: the footer line is 40 wide.
    qrv::g_prn_desc.columns = {80, 80, 40};
    qrv::g_prn_entry = [](int fn, const PrnArgs& args) -> std::int32_t {
        return fn == PRN_SET_PITCH ? 0 : qrv::prn_default_driver(fn, args);
    };
    const std::string text = print(PAGE_DILEMMA);
    qrv::prn_install_default();
    EXPECT_NE(text.find("Presented by " + std::string(30, 'X') + "\r\nPage 1\r\n"),
              std::string::npos)
        << text;
}

TEST_F(ReportPages, ScreenOutputSkipsTheGraphsAndTheCover) {
    qrv::g_config.output_dest = qrv::OUT_DEST_SCREEN;
    g_case.CoverType = COVER_QUOTATION;
    g_case.PrintedPages = PAGE_PRE_RETIREMENT_GRAPH | PAGE_RETIREMENT_GRAPH;
    rpt_run_report();
    EXPECT_EQ(shown_text.find("DOLLARS"), std::string::npos);
    EXPECT_EQ(shown_text.find("Insurance Death Benefit"), std::string::npos);
    EXPECT_EQ(shown_text.find("The ACE Plan"), std::string::npos) << shown_text;
    EXPECT_EQ(qrv::g_config.output_dest, qrv::OUT_DEST_SCREEN);
}

// The demo case with other policies and switches, as agents print it.
struct DemoVariant {
    const char* name;
    std::int16_t policies;
    std::int16_t page_numbers;
    std::int16_t cover;
};
const DemoVariant kVariants[] = {
    {"all policies, page numbers", POLICIES_ALL, 1, COVER_TEXT},
    {"all policies, no page numbers", POLICIES_ALL, 0, COVER_QUOTATION},
    {"disability only", POLICIES_LIFE_DISABILITY, 1, COVER_TEXT},
    {"long-term care only", POLICIES_LIFE_LTC, 0, COVER_TEXT},
    {"life only", POLICIES_LIFE, 1, COVER_QUOTATION},
};

// Through the built-in driver and through the plain text driver TEXT.QRD.
TEST_F(ReportPages, EveryLineFitsTheLineAndEndsInReturnAndLineFeed) {
    const auto text_driver = qrv::test::suite_bytes("TEXT.QRD");
    ASSERT_FALSE(text_driver.empty()) << "the plain text driver was not generated";
    for (const bool loaded : {false, true}) {
        if (loaded) {
            qrv::test::MemorySource source(qrv::test::data_file(&text_driver));
            ASSERT_EQ(qrv::prn_load_driver(source), qrv::PRN_LOAD_OK);
        }
        check_lines(loaded ? "TEXT.QRD" : "built-in");
    }
    qrv::prn_install_default();
}

void ReportPages::check_lines(const std::string& driver) {
    for (const DemoVariant& v : kVariants) {
        SCOPED_TRACE(driver);
        ASSERT_TRUE(load_demo_case(v.policies));
        g_case.PageNumbers = v.page_numbers;
        g_case.CoverType = v.cover;
        const std::string text = print(kAllPrintedPages);
        ASSERT_FALSE(text.empty()) << v.name;
        std::size_t from = 0;
        int line = 1;
        for (std::size_t lf = text.find('\n'); lf != std::string::npos;
             from = lf + 1, lf = text.find('\n', from), ++line) {
            std::string_view l(text.data() + from, lf - from);
            EXPECT_TRUE(l.ends_with('\r')) << v.name << ", line " << line << ": " << l;
            // A form feed ends a page; carriage returns end the line or overprint it.
            for (std::size_t at = 0; at <= l.size();) {
                const std::size_t end = std::min(l.find_first_of("\r\f", at), l.size());
                EXPECT_LE(end - at, 80u) << v.name << ", line " << line << ": " << l;
                at = end + 1;
            }
        }
        EXPECT_GT(line, 300) << v.name;
    }
}

TEST_F(ReportPages, TheWaitingPeriodIsThePolicys) {
    for (const std::int16_t wait : {90, 30, 180}) {
        ASSERT_TRUE(load_demo_case(POLICIES_LIFE_DISABILITY));
        qrv::DisabilityBlock b = g_case.disability.block();
        b.WaitingDays = wait;
        g_case.disability.set_block(b);
        const std::string text = print(PAGE_PRE_RETIREMENT_LEDGER | PAGE_RETIREMENT_LEDGER);
        const std::string want = "Wait: " + std::to_string(wait) + " Days  Benefits to Age 65";
        // Once in the case summary of the pre-retirement ledger, once in the retirement
        // ledger's heading.
        std::size_t count = 0;
        for (std::size_t at = text.find(want); at != std::string::npos;
             at = text.find(want, at + 1)) {
            ++count;
        }
        EXPECT_GE(count, 2u) << wait << ":\n" << text;
        EXPECT_EQ(text.find("Wait: 60"), std::string::npos) << wait;
    }
}

// An LTC premium mode other than 1, 2, 4 and 12 counts as one annual payment: in the premium the
// plan charges, the premium the list shows and the mode the pages print.
TEST_F(ReportPages, OddLtcPremiumModesAreOneAnnualPayment) {
    struct Mode {
        std::int16_t mode;
        std::int16_t payments;
        const char* text;
    };
    for (const Mode& m : std::vector<Mode>{{0, 1, "Annual"},
                                           {1, 1, "Annual"},
                                           {2, 2, "Semiannual"},
                                           {3, 1, "Annual"},
                                           {4, 4, "Quarterly"},
                                           {12, 12, "Monthly"},
                                           {13, 1, "Annual"},
                                           {-12, 1, "Annual"}}) {
        ASSERT_TRUE(load_demo_case(POLICIES_LIFE_LTC));
        g_case.ltc.Block.PremiumMode = m.mode;
        g_case.ltc.Block.PremiumCents = 18745;
        EXPECT_EQ(g_case.ltc.Block.payments_per_year(), m.payments) << m.mode;
        EXPECT_EQ(g_case.ltc.Block.annual_premium_cents(), m.payments * 18745) << m.mode;
        EXPECT_EQ(plan_annual_ltc_premium(g_case), (m.payments * 18745 + 50) / 100) << m.mode;
        const std::string text = print(PAGE_RETIREMENT_LEDGER);
        EXPECT_NE(text.find(std::string(m.text) + " Premium:  $187.45"), std::string::npos)
            << m.mode << ":\n"
            << text;
        // The plan ledger charges it with the life premium in the first year.
        plan_build_ledger();
        EXPECT_EQ(g_plan_ledger.at(PLC_EXECUTIVE_PREMIUMS, 0),
                  g_policy_ledger[1].Premium + (m.payments * 18745 + 50) / 100)
            << m.mode;
    }
}

TEST_F(ReportPages, LedgerOnlyJobPrintsNothing) {
    g_plan_ledger = PlanLedger{};
    std::filesystem::remove(dir / "lpt1.out");
    rpt_run_ledger_only();
    EXPECT_EQ(g_plan_ledger.at(PLC_EXECUTIVE_PREMIUMS, 0),
              g_policy_ledger[1].Premium + plan_annual_ltc_premium(g_case));
    const std::string text = file("lpt1.out");
    EXPECT_EQ(text.find_first_not_of("\r\f"), std::string::npos) << text;
}

} // namespace
} // namespace qrv::ace
