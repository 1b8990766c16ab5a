/*
 * Prints the concept, summary, note and action-plan pages of a plan report straight to the output.
 * Text that depends on the case comes from the shared g_case; pages that show amounts from
 * g_results call a plan_calc_ function first, so that order must be kept. Small helpers hold the
 * indents, column widths and new-line counts the pages have in common. The benefit flags and the
 * IncludeDisability and IncludeLtc switches choose sections, pictures and wording.
 * page_benefit_scenarios, page_benefit_summary and page_action_plan put longer output together
 * from the other functions.
 */
#include "source/ace_plan/concept_pages.h"

#include <array>
#include <initializer_list>
#include <span>
#include <vector>

#include "lib/output/output.h"
#include "lib/printer/printer_gate.h"
#include "lib/text/txt_format.h"
#include "source/ace_plan/column_table.h"
#include "source/ace_plan/pictures.h"
#include "source/ace_plan/plan_calc.h"
#include "source/ace_plan/plan_case.h"
#include "source/illustration/byte_io.h"

namespace qrv::ace {

using namespace qrv;

namespace {

// Lines at one indent, one new line after each and `last` after the last one.
void items_at(int indent, std::initializer_list<const char*> lines, int last) {
    // The items keep the callers' raw pointers, so every text must stay alive until rpt_items
    // returns. page_notes relies on this when it passes c_str() of local strings.
    std::vector<ReportItem> items;
    for (const char* line : lines) {
        items.push_back({static_cast<std::int16_t>(indent), line, 1});
    }
    // An empty list has no last item to change, and back() on it would be undefined. Otherwise
    // `last` replaces the 1 set above: a value of 3 ends the line and leaves two blank ones.
    if (!items.empty()) {
        items.back().new_lines = static_cast<std::int16_t>(last);
    }
    // rpt_items gets no count, so the entry with indent -1 marks the end of the list.
    items.push_back({-1, nullptr, 0});
    rpt_items(items.data());
}

void bold_at(int column, const std::string& text, int new_lines) {
    page_bold_text_at(column, text.c_str(), new_lines);
}

// "%-40s   %10s" style lines of the tax-deposit page, at column 16.
void amount_line(const char* format, const std::string& label, const std::string& amount,
                 int new_lines) {
    // `format` must take exactly two strings, the label and then the amount. With "%-40s   %10s"
    // the amount ends at column 69 (16 + 40 + 3 + 10); with a label of 24 it ends at column 53,
    // which gives the page an inner column.
    out_spaces(16);
    out_printf(format, label, amount);
    out_newlines(new_lines);
}

// A line of the case summary: 10 blanks, the business side in 36 columns, 5 blanks and the
// executive side, cut at the 80th column and without trailing blanks.
void summary_line(const std::string& left, const std::string& right) {
    // The precision as well as the width is 36, so a long business name is cut and cannot push the
    // executive side to the right.
    std::string line = txt_format("%10p %-36.36s%5p %.29s", left, right);
    // On a line of blanks only, find_last_not_of returns npos, and npos + 1 is 0, so the whole
    // text is erased. A row with two empty sides therefore still prints, as an empty line.
    line.erase(line.find_last_not_of(' ') + 1);
    out_println("%s", line);
}

void sum_rule(int n) {
    out_spaces(16);
    page_rule(n);
    out_newlines(1);
    // Pitch 0 is set again after the rule, so the amount lines that follow keep their columns
    // whatever pitch the rule was drawn in.
    prn_set_pitch(0);
}

const PlanCase& pc() {
    return g_case;
}

std::int32_t client_age() {
    return g_case.life.Client.Age;
}

} // namespace

void page_business_owner() {
    out_newlines(5);
    page_bold_text_at(10, "Business Owner's Dilemma-", 3);
    page_text_at(10, "How to provide key executive benefits for yourself and very", 1);
    page_text_at(10, "key executives?", 2);
    page_text_at(10, "Benefits such as:", 2);
    if (pc().HasRetirementIncome != 0) {
        page_text_at(12, "Retirement Income", 2);
    }
    page_text_at(12, "Salary Continuation if disabled", 2);
    page_text_at(12, "Long-Term Care coverage", 2);
    page_text_at(12, "Survivor Benefits if you die", 3);
    page_text_at(10, "Cost must be the lowest possible, and the benefits must be secure.", 1);
    page_text_at(10, "The plan should reward the people you choose, be simple to run, and", 1);
    page_text_at(10, "answer three questions about taxes:", 2);
    page_text_at(10, "1. Will deposits be taxed?", 2);
    page_text_at(10, "2. Will accumulations be taxed?", 2);
    page_text_at(10, "3. Will the benefits be taxed?", 3);
    page_bold_text_at(10, "Assured Career Earnings Plan says \"NO\" to taxes!", 2);
}

void page_tax_deposits() {
    // The calculation has to come before the amounts are read. `r` is a reference to the shared
    // results and not a copy, so another plan_calc_ call in the middle of the page could change
    // the figures still to be printed.
    plan_calc_deposit_year();
    const PlanResults& r = g_results;
    out_newlines(5);
    page_bold_text_at(10, "Tax Benefits 1-Deposits", 2);
    items_at(12,
             {"The corporation makes tax deductible deposits.",
              "The bonus paid to the executive is deducted by the business as",
              "compensation, and the disability premium is a deductible business", "expense."},
             3);
    page_bold_text_at(14, "Corporation", 2);
    // The doubled percent sign becomes a single one here. The finished label is later passed as an
    // argument to a %s format, so its percent sign is not read as a format again.
    const std::string l1 = txt_format("Less Taxes (%d%%)", pc().BusinessBracket);
    const std::string l2 = txt_format("Taxes on Bonus (%d%%)", pc().PersonalBracket);
    // Without disability cover the bonus is the only expense. Both the premium line and, further
    // down, the total line are then left out, and the tax line follows the bonus directly.
    if (pc().IncludeDisability != 0) {
        amount_line("%-40s   %10s", "Disability premium", txt_format("%,ld", r.DisabilityPremium),
                    2);
    }
    amount_line("%-40s   %10s", "Bonus to Executive", txt_format("+ %,ld", r.Bonus), 1);
    sum_rule(60);
    if (pc().IncludeDisability != 0) {
        amount_line("%-40s   %10s", "Total Expense", txt_format("%,ld", r.BusinessOutlay), 2);
    }
    amount_line("%-40s   %11s", l1, txt_format("- %,ld", r.BusinessTaxSaving), 1);
    sum_rule(60);
    amount_line("%-40s   %10s", "Net After-Tax Cost", txt_format("%,ld", r.BusinessNetCost), 4);
    items_at(12,
             {"The Executive uses the bonuses to pay the premiums of the policies",
              "and pays the income tax on the bonus."},
             3);
    page_bold_text_at(14, "Executive", 2);
    // The sum adds LtcPremium in either case; only the label changes. The shorter label counts on
    // that premium being 0 when long-term care is not included.
    amount_line("%-40s   %10s", pc().IncludeLtc != 0 ? "Life and LTC premiums" : "Life premiums",
                txt_format("%,ld", add32(r.LtcPremium, r.LifePremium)), 2);
    // The bonus and its tax stand in the inner column, closed by the shorter rule of 45. Their
    // difference then moves to the outer column with a minus sign, where it is set against the
    // premiums above the rule of 60.
    amount_line("%-24s   %10s", "Bonus from Corporation", txt_format("%,ld", r.Bonus), 2);
    amount_line("%-24s   %11s", l2, txt_format("- %,ld", r.ExecutiveTax), 1);
    sum_rule(45);
    amount_line("%-40s   %10s", "Net bonus", txt_format("- %,ld", r.ExecutiveAfterTaxBonus), 1);
    sum_rule(60);
    amount_line("%-40s   %10s", "Net After-Tax Cost", txt_format("%,ld", r.ExecutiveNetCost), 4);
    page_bold_text_at(12, "Total after-tax cost is less than the total value of benefits!", 2);
}

namespace {

// Tax Benefits 2: gross rates against net rates after each tax bracket.
const int kBrackets[5] = {0, 15, 30, 40, 50};

std::string percent_cell(int hundredths) {
    // Rates are whole hundredths of a percent, so 560 stands for 5.60%. This keeps the table in
    // integer arithmetic.
    return txt_format("%.2d%%", hundredths);
}

// The widths a table's columns got when fitted into `width` columns.
template <std::size_t N>
std::array<int, N> fitted_widths(ColumnDesc (&columns)[N], int width) {
    // The fit changes the static table itself; the array returned is a copy of its widths as ints,
    // the type that the * widths in the formats take. Taking the array by reference lets N be
    // deduced, so the count cannot differ from the table.
    rpt_fit_columns(columns, static_cast<int>(N), width);
    std::array<int, N> w{};
    for (std::size_t i = 0; i < N; ++i) {
        w[i] = columns[i].computed;
    }
    return w;
}

// A rule under each column (one blank between them), then normal pitch and a new line.
void column_rules(std::span<const int> widths) {
    std::vector<RuleSegment> rule;
    for (const int w : widths) {
        // Each width is split into w - 1 dashes and one blank, so the rule is as long as the
        // fitted table: widths 8, 9 and 10 give 7, 8 and 9 dashes. A width below 1 would make a
        // negative run, which could be taken for the end entry.
        rule.push_back({static_cast<std::int16_t>(w - 1), static_cast<std::int16_t>(1)});
    }
    rule.push_back({-1, 0});
    rpt_rule_segments(rule.data());
    prn_set_pitch(0);
    out_newlines(1);
}

// A cell right-aligned in `width` columns, in bold when asked.
void table_cell(int width, const std::string& text, bool bold) {
    if (bold) {
        // The two %! places call the FmtFn arguments while the line is being written, so bold
        // starts and ends around this one cell. The printer commands stay out of `text` and do not
        // count in its padding.
        out_printf("%!%*s%!", FmtFn{[] { prn_bold_on(); }}, width, text,
                   FmtFn{[] { prn_bold_off(); }});
    } else {
        out_printf("%*s", width, text);
    }
}

// These columns serve only to share out the width. The headings are empty and there is no
// formatter, because accumulations_table prints the cells itself.
ColumnDesc g_accumulation_cols[6] = {
    {{"", "", "", "", ""}, col_always, nullptr, 8, 0},
    {{"", "", "", "", ""}, col_always, nullptr, 8, 0},
    {{"", "", "", "", ""}, col_always, nullptr, 8, 0},
    {{"", "", "", "", ""}, col_always, nullptr, 8, 0},
    {{"", "", "", "", ""}, col_always, nullptr, 8, 0},
    {{"", "", "", "", ""}, col_always, nullptr, 8, 0},
};

void accumulations_table() {
    // Six columns of 8 take 48 of the 55, and the 7 left over are spread to give 8, 9, 10, 9, 10
    // and 9.
    const std::array<int, 6> w = fitted_widths(g_accumulation_cols, 55);
    // The heading over the five net columns spans their joint width less the one literal blank in
    // the format below. With the widths above that is 47 - 1 = 46, and 8 + 1 + 46 makes 55 again.
    const int rest = w[1] + w[2] + w[3] + w[4] + w[5] - 1;
    out_spaces(14);
    out_println("%*s %=*s", w[0], "Gross", rest, "Net After Tax Earning Rates");
    out_spaces(14);
    out_printf("%*s", w[0], "Rate");
    const char* heads[5] = {"0%", "15%", "30%", "40%", "50%"};
    for (int i = 0; i < 5; ++i) {
        // Index 2 is the 30% head. It is bold together with the two cells picked out in the loop
        // below, which are the figures the page's example sentence quotes.
        table_cell(w[i + 1], heads[i], i == 2);
    }
    out_newlines(1);
    out_spaces(14);
    column_rules(w);
    for (int gross = 600; gross <= 1000; gross += 100) {
        out_spaces(14);
        for (int i = 0; i < 6; ++i) {
            // Column 0 shows the gross rate, so the brackets are one index behind the columns.
            // Multiplying before dividing keeps the hundredths: 800 * (100 - 30) / 100 is 560, the
            // 5.60% named in the text after the table.
            const int rate = i == 0 ? gross : gross * (100 - kBrackets[i - 1]) / 100;
            table_cell(w[i], percent_cell(rate), gross == 800 && (i == 0 || i == 3));
        }
        out_newlines(1);
    }
    out_newlines(2);
}

ColumnDesc g_benefit_cols[5] = {
    {{"", "Tax on", "Benefits", "", ""}, col_always, nullptr, 9, 0},
    {{"Accumul-", "ations", "Needed", "", ""}, col_always, nullptr, 11, 0},
    {{"Monthly", "Income", "at 8%%", "", ""}, col_always, nullptr, 11, 0},
    {{"", "Taxes on", "Income", "", ""}, col_always, nullptr, 9, 0},
    {{"", "After-Tax", "Income", "", ""}, col_always, nullptr, 10, 0},
};

void benefits_table() {
    // The base widths add up to 50, and the 5 left over are spread across four gaps: 9, 12, 13, 10
    // and 11.
    const std::array<int, 5> w = fitted_widths(g_benefit_cols, 55);
    for (int line = 0; line < 3; ++line) {
        out_spaces(15);
        prn_bold_on();
        // The inner txt_format builds the cell's format from its width: "%%%ds" with 9 becomes
        // "%9s".
        for (int i = 0; i < 5; ++i) {
            // The headings are formats ("at 8%%").
            out_printf(txt_format("%%%ds", w[i]), txt_format(g_benefit_cols[i].heading[line]));
        }
        prn_bold_off();
        out_newlines(1);
    }
    out_spaces(15);
    column_rules(w);
    // The rows are fixed figures and do not depend on the case. They have to agree with each
    // other: monthly income less taxes is 1,000 in each row, such as 1,429 - 429 at 30%, and the
    // last cell is printed as a literal 1,000.
    static const char* const kTax[4] = {"0%", "15%", "30%", "40%"};
    static const std::int32_t kNeeded[4] = {155424, 182851, 222034, 259039};
    static const std::int16_t kMonthly[4] = {1000, 1176, 1429, 1667};
    static const std::int16_t kTaxes[4] = {0, 176, 429, 667};
    for (int i = 0; i < 4; ++i) {
        // One more blank than in the heading is made up for by one column less in the first cell:
        // 16 + 8 ends at column 24, as 15 + 9 does.
        out_spaces(16);
        out_printf("%*s", w[0] - 1, kTax[i]);
        out_printf("%,*ld", w[1], kNeeded[i]);
        out_printf("%,*d", w[2], kMonthly[i]);
        out_printf("%,*d", w[3], kTaxes[i]);
        out_printf("%*s", w[4], "1,000");
        out_newlines(1);
    }
}

} // namespace

void page_tax_accumulations() {
    out_newlines(2);
    page_bold_text_at(10, "Tax Benefits 2-Accumulations", 2);
    items_at(14,
             {"Retirement savings accumulate based on the net growth rate.",
              "Earnings on personal savings are taxed every year, so what is",
              "left to grow is the gross rate less the tax on it.  Inside the",
              "ACE Plan's policy the values grow tax deferred, at the full",
              "rate credited to the policy."},
             3);
    accumulations_table();
    items_at(14,
             {"For example, accumulations at a gross rate of 8.00% only",
              "grow at 5.60% after taxes in a 30% tax bracket."},
             3);
    page_bold_text_at(-1, "Accumulations are based on NET not GROSS rate!", 7);
}

void page_tax_benefits() {
    page_bold_text_at(10, "Tax Benefits 3-Benefits", 2);
    items_at(14,
             {"The amounts of accumulations you have at retirement determine",
              "the income you can draw; the taxes on that income determine",
              "how much of it you can spend.", " "},
             1);
    page_bold_text_at(16, "Accumulations Needed for $1,000 After-Tax Income", 2);
    benefits_table();
    out_newlines(2);
    page_bold_text_at(-1, "It's not how much money you have at retirement,", 1);
    page_bold_text_at(-1, "it's how much after-tax income that's important!", 2);
}

void page_retirement_choices() {
    const std::int16_t f = page_benefit_flags();
    page_bold_text_at(10, "Retirement Choices", 1);
    out_newlines(1);
    static const char* const kPictures[4] = {"NEW_RET2.GPH", "NEW_RET4.GPH", "NEW_RET5.GPH",
                                             "NEW_RET3.GPH"};
    // Bits 2 and 4 of the flags, disability and long-term care, become an index from 0 to 3; the
    // lowest bit is shifted out and has no influence. Flags 6 give 3, which is NEW_RET3.GPH, and
    // flags 2 or 3 both give 1, which is NEW_RET4.GPH.
    gph_print(kPictures[(f >> 1) & 3]);
    out_newlines(2);
    const bool dis = (f & 2) != 0;
    const bool ltc = (f & 4) != 0;
    // `always` is a list of bullets, each with its own lines. The other three are the lines of a
    // single bullet, and at most one of them is printed.
    struct Group {
        const char* heading;
        std::vector<std::vector<const char*>> always;
        std::vector<const char*> both, dis_only, ltc_only;
    };
    const Group groups[3] = {
        {"Personal Savings",
         {{"Business bonuses money to Executive"},
          {"Executive pays taxes and invests the balance"},
          {"Earnings on accumulations taxed"},
          {"Growth on savings continue being taxed during retirement"}},
         {"Disability and Long-Term Care from savings could be", "used up quickly"},
         {"Disability from savings could be used up quickly"},
         {"Long-Term Care from savings could be used up quickly"}},
        {"Qualified Plan",
         {{"Contributions deducted by Business, and not taxed to", "Executive"},
          {"Must cover all employees equally-Executive benefits", "limited by law."},
          {"Earnings accumulate tax deferred"},
          {"Retirement benefits are taxed"}},
         {"Disability and Long-Term Care benefits may be provided, but", "limited by plan"},
         {"Disability benefits may be provided, but limited by plan"},
         {"Long-Term Care benefits may be provided, but limited by", "plan"}},
        {"The A C E Plan",
         {{"Business deducts payments and bonuses-bonuses provide",
           "enough for taxes and cost of benefits"},
          {"Values grow tax deferred"},
          {"Current law allows tax free retirement income as policy", "loans"}},
         {"Disability and Long-Term Care protection in addition to", "other benefits"},
         {"Disability protection in addition to other benefits"},
         {"Long-Term Care Benefits in addition to other benefits"}},
    };
    for (const Group& g : groups) {
        page_bold_text_at(10, g.heading, 1);
        // page_bullet_list gets no count, so the lines must end in a null pointer. The parameter
        // is a copy, which lets the lambda add that pointer although the groups are const.
        auto bullet = [](std::vector<const char*> lines) {
            lines.push_back(nullptr);
            page_bullet_list(lines.data(), 10);
        };
        for (const auto& lines : g.always) {
            bullet(lines);
        }
        if (dis && ltc) {
            bullet(g.both);
        } else if (dis) {
            bullet(g.dis_only);
        } else if (ltc) {
            bullet(g.ltc_only);
        }
        out_newlines(2);
    }
    page_bold_text_at(10, "Assured Career Earnings Plan is effective tax planning for", 1);
    page_bold_text_at(10, "retirement.", 1);
}

void page_scenario_heading() {
    page_bold_text_at(14, "ACE Plan-more security for you-the executive", 2);
    items_at(14,
             {"The ACE Plan can provide more security than a personal",
              "savings plan funded with the same after-tax dollars.  The",
              "Personal Savings** below are the executive's after-tax costs,"},
             1);
    out_spaces(14);
    // The line is left open on purpose: page_benefit_scenarios and scenario_new_page both follow
    // the heading with their own new lines. Code that uses this heading elsewhere has to end the
    // line too.
    out_printf("assumed to accumulate at a taxable rate of %.3ld%%.", pc().SavingsRate);
}

void page_compare_amounts(std::int32_t savings, std::int32_t plan) {
    // The first new line closes a line the caller may have left open, and the second leaves a
    // blank one.
    out_newlines(2);
    out_spaces(24);
    // Both lines come to 28 characters, so the amounts end in the same column: 18 + 1 + 9 here and
    // 17 + 11 below. A change to one label needs the same change in its padding. The two asterisks
    // point to the footnote in page_notes.
    out_println("Personal Savings** %9s", txt_format("$%,ld", savings));
    out_spaces(24);
    out_printf("ACE Plan         %11s", txt_format("$%,ld", plan));
    out_newlines(2);
}

void page_forced_retirement() {
    std::int16_t year = 0;
    std::int16_t benefit_years = 0;
    // The call hands back the two year counts for the sentences below, and the amounts to compare
    // are read from g_results after it. Printing either before the call would show zeros or the
    // figures of an earlier calculation.
    plan_calc_forced_retirement(&year, &benefit_years);
    page_bold_text_at(10, "Forced Early Retirement", 2);
    out_spaces(14);
    out_println("What if you were disabled and forced to retire in %d", year);
    out_spaces(14);
    out_println("years, and remained disabled for %d years? Compare your", benefit_years);
    out_spaces(14);
    out_printf("total salary continuation benefits:");
    page_compare_amounts(g_results.SavingsAtDisability, g_results.SalaryContinuation);
    items_at(24,
             {"The ACE Plan pays 50% additional benefits when",
              "disability comes, without using up the savings meant", "for retirement."},
             2);
    items_at(14,
             {"All Personal Savings would be spent during disability.",
              "The ACE Plan's policy values remain to provide"},
             1);
    out_spaces(14);
    out_printf("retirement benefits at age %d.", pc().RetirementAge);
    out_newlines(1);
    page_bold_text_at(-1, "The ACE Plan provides for your security if", 1);
    page_bold_text_at(-1, "a disability forces you to retire early.", 1);
}

void page_survivor() {
    std::int16_t year = 0;
    plan_calc_survivor(&year);
    page_bold_text_at(10, "Survivor's Benefits", 2);
    page_text_at(14, "Compare what your family would receive if your death", 1);
    out_spaces(14);
    out_printf("occurred in %d years:", year);
    page_compare_amounts(g_results.SavingsAtDeath, g_results.PlanDeathBenefit);
    items_at(14,
             {"The life insurance policy in the ACE plan provides a",
              "death benefit from the first day, while personal savings",
              "must be built up year by year.  The policy's death",
              "benefit is paid to your family free of income tax.",
              "Savings would have earned only what taxes left them."},
             1);
    page_bold_text_at(-1, "If death occurs before retirement, the ACE Plan has a", 1);
    page_bold_text_at(-1, "guaranteed, tax free survivor's benefit for your family.", 1);
}

void page_retirement() {
    // This must run before page_compare_amounts, whose arguments are read from g_results. The text
    // line that follows ends with 0 new lines because page_compare_amounts closes it.
    plan_calc_retirement();
    page_bold_text_at(10, "Retirement Benefits", 2);
    page_text_at(14, "Compare the annual after-tax retirement income:", 0);
    page_compare_amounts(g_results.SavingsRetirementIncome, g_results.PlanRetirementIncome);
    out_spaces(14);
    out_println("These incomes assume a personal tax rate at age %d of", pc().RetirementAge);
    out_spaces(14);
    out_println("%d%%.  If tax rates increase, the Personal Savings", pc().PersonalBracket);
    items_at(14, {"benefits will decrease."}, 2);
    page_bold_text_at(-1, "ACE Plan provides more spendable income at retirement.", 1);
}

void page_ltc() {
    plan_calc_ltc();
    page_bold_text_at(10, "Long-Term Care Benefits", 2);
    items_at(14,
             {"The need for home care or a nursing home stay could wipe",
              "out a lifetime of savings.  Compare the annual benefit",
              "your savings could pay with the benefit of the plan:"},
             2);
    page_compare_amounts(g_results.LtcSavingsIncome, g_results.LtcPlanBenefit);
    items_at(14,
             {"If you use Personal Savings for these long-term care",
              "costs, little may be left for your family."},
             2);
    page_bold_text_at(-1, "ACE Plan has benefits for disability requiring.", 1);
    page_bold_text_at(-1, "home care or nursing home confinement", 1);
    page_bold_text_at(-1, "as well as other benefits.", 1);
}

namespace {

void scenario_next() {
    page_break(5, 5, nullptr);
}

void scenario_new_page() {
    // The heading is passed as the header for the new page, and the five new lines match those at
    // the start of page_benefit_scenarios, so that sections begin at the same distance below it.
    page_break(0, 0, page_scenario_heading);
    out_newlines(5);
}

} // namespace

void page_benefit_scenarios() {
    page_scenario_heading();
    out_newlines(5);
    // The flags are a sum: 1 adds the retirement section, 2 forced early retirement and 4
    // long-term care, while the survivor section is in every case. No more than two sections are
    // printed before a new page is asked for. Flags 5 give survivor and retirement, then long-term
    // care on a page of its own; with all three, retirement and long-term care share the second
    // page.
    switch (page_benefit_flags()) {
    case 0:
        page_survivor();
        scenario_next();
        break;
    case 1:
        page_survivor();
        scenario_next();
        page_retirement();
        break;
    case 2:
        page_forced_retirement();
        scenario_next();
        page_survivor();
        break;
    case 3:
        page_forced_retirement();
        scenario_next();
        page_survivor();
        scenario_new_page();
        page_retirement();
        break;
    case 4:
        page_survivor();
        scenario_next();
        page_ltc();
        break;
    case 5:
        page_survivor();
        scenario_next();
        page_retirement();
        scenario_new_page();
        page_ltc();
        break;
    case 6:
        page_forced_retirement();
        scenario_next();
        page_survivor();
        scenario_new_page();
        page_ltc();
        break;
    default:
        page_forced_retirement();
        scenario_next();
        page_survivor();
        scenario_new_page();
        page_retirement();
        out_newlines(5);
        page_ltc();
        break;
    }
}

void page_summary_lists() {
    if (g_prn_desc.vres >= 90) {
        out_newlines(6);
    }
    prn_bold_on();
    out_printf("%=80s", "Assured Career Earnings");
    prn_bold_off();
    out_newlines(2);
    out_println("%=40s%=40s", "Benefits to", "Benefits to");
    prn_bold_on();
    out_printf("%=40s%=40s", pc().BusinessName.view(), pc().ExecutiveName.view());
    prn_bold_off();
    out_newlines(1);
    static const char* const kBusiness[] = {"* Reward selected employees", "* Simple to establish,",
                                            "  no administration", "* Tax-deductible"};
    const bool basis = pc().BonusBasis != 0;
    // Benefits that do not apply become empty strings and are not removed, so the list keeps eight
    // rows and the others keep their places.
    const std::string executive[8] = {
        basis ? "* No net cost" : "* Pays %!taxes%! on premium instead",
        basis ? "" : "  of premiums themselves",
        "* Access to cash values",
        pc().HasRetirementIncome != 0 ? "* Retirement income" : "",
        "* Survivor benefit paid",
        "  at death",
        pc().IncludeDisability != 0 ? "* Salary Continuation if" : "",
        pc().IncludeDisability != 0 ? "  disability" : "",
    };
    for (std::size_t i = 0; i < 8; ++i) {
        // The business list has only four entries against eight on the executive side. The test on
        // i keeps the loop from reading past its end and fills the left side with blanks.
        out_printf("%6p %-34s", i < 4 ? kBusiness[i] : "");
        out_spaces(5);
        // Row 0 is used as a format itself, because its %! marks switch bold on and off around one
        // word. The other rows are plain data and go through %s.
        if (i == 0) {
            out_println(executive[0], FmtFn{[] { prn_bold_on(); }}, FmtFn{[] { prn_bold_off(); }});
        } else {
            out_println("%s", executive[i]);
        }
    }
}

const char* page_summary_picture_name(int index) {
    static const char* const kNames[16] = {
        "13.GPH", "12.GPH", "15.GPH", "11.GPH", "14.GPH", "10.GPH", "16.GPH", "9.GPH",
        "5.GPH",  "4.GPH",  "7.GPH",  "3.GPH",  "6.GPH",  "2.GPH",  "8.GPH",  "1.GPH"};
    // The mask keeps the index within the 16 names, so a larger or negative value wraps around and
    // cannot read outside the table.
    return kNames[index & 15];
}

void page_summary_picture(int index) {
    gph_print(page_summary_picture_name(index));
    out_newlines(4);
}

void page_benefit_summary() {
    page_summary_lists();
    // Adding 8 for a nonzero BonusBasis selects the second half of the picture names. Flags 5 give
    // index 5, 10.GPH, without it and index 13, 2.GPH, with it. The sum works only while the flags
    // stay below 8.
    page_summary_picture(page_benefit_flags() + (pc().BonusBasis != 0 ? 8 : 0));
}

void page_case_header(int at_retirement) {
    const std::string b = txt_format("Tax Bracket:  %d%%", pc().BusinessBracket);
    const std::string e = txt_format("Tax Bracket:  %d%%", pc().PersonalBracket);
    const std::string a = txt_format("Age %d, %s", client_age(), pc().life.Client.Sex.view());
    // The last row always carries the executive's tax bracket; `at_retirement` only decides
    // whether its left side has a label or stays blank. The percent signs in the finished texts
    // are harmless because summary_line passes them as arguments.
    const std::string rows[4][2] = {
        {"Business", "Executive"},
        {pc().BusinessName.str(), pc().ExecutiveName.str()},
        {b, a},
        {at_retirement != 0 ? "After-Tax Cost at Retirement" : "", e},
    };
    for (const auto& row : rows) {
        summary_line(row[0], row[1]);
    }
}

namespace {

std::string ltc_maximum_text() {
    // Level 3 has no limit to print, so the amount in MaximumBenefit is not looked at.
    if (plan_ltc_level() == 3) {
        return "Maximum Benefit: Unlimited";
    }
    return txt_format("Maximum Benefit:  $%,ld", g_case.ltc.Block.MaximumBenefit);
}

std::int32_t potential_total_benefit() {
    const DisabilityBlock d = g_case.disability.block();
    // The product is formed in 64 bits and only then brought back to 32. A benefit of 3,000 a
    // month for a client aged 45, paid to age 65, gives 3,000 * 20 * 12 = 720,000. The result
    // makes sense only while the client is younger than BenefitToAge.
    return wrap32(static_cast<std::int64_t>(d.MonthlyBenefit) * (d.BenefitToAge - client_age()) *
                  12);
}

std::string ltc_premium_text() {
    // With four payments a year and 12345 cents the text is "Quarterly Premium:  $123.45".
    return txt_format("%s Premium:  $%,.2ld", page_premium_mode_text(),
                      g_case.ltc.Block.PremiumCents);
}

} // namespace

void page_benefit_columns() {
    const bool dis = pc().IncludeDisability != 0;
    const bool ltc = pc().IncludeLtc != 0;
    // Exactly one benefit goes to page_benefit_block, which in turn sends the case of two benefits
    // back here. The two conditions exclude each other, so the calls cannot go round in a circle;
    // keep that in mind when changing either test.
    if (dis != ltc) {
        page_benefit_block();
        return;
    }
    const DisabilityBlock d = g_case.disability.block();
    prn_bold_on();
    const std::string rows[4][2] = {
        {"Monthly Salary Continuation Benefit", "Long-Term Care Benefit"},
        {txt_format("Maximum Monthly Benefit  $%,ld", d.MonthlyBenefit),
         txt_format("$%ld Maximum Daily Benefit", g_case.ltc.Block.DailyBenefit)},
        {txt_format("Potential Total Benefit $%,ld ", potential_total_benefit()),
         ltc ? ltc_maximum_text() : ""},
        {txt_format("Wait: %d Days  Benefits to Age %d", d.WaitingDays, d.BenefitToAge),
         ltc ? ltc_premium_text() : ""},
    };
    for (const auto& row : rows) {
        // With neither benefit both sides are blank, and four empty lines hold the place of the
        // block.
        summary_line(dis ? row[0] : "", ltc ? row[1] : "");
    }
    prn_bold_off();
}

void page_benefit_block() {
    const bool dis = pc().IncludeDisability != 0;
    const bool ltc = pc().IncludeLtc != 0;
    out_newlines(1);
    prn_bold_on();
    if (dis && ltc) {
        page_benefit_columns();
    } else if (!dis && !ltc) {
        out_newlines(4);
        out_newlines(2);
    } else if (ltc) {
        const std::string lines[4] = {
            "Long-Term Care Benefit",
            txt_format("$%ld Maximum Daily Benefit", g_case.ltc.Block.DailyBenefit),
            ltc_maximum_text(), ltc_premium_text()};
        for (const std::string& l : lines) {
            bold_at(20, rpt_as_format(l), 1);
        }
    } else {
        const DisabilityBlock d = g_case.disability.block();
        const std::string lines[4] = {
            "Monthly Salary Continuation Benefit",
            txt_format("Maximum Monthly Benefit $%,ld ", d.MonthlyBenefit),
            txt_format("Potential Total Benefit $%,ld ", potential_total_benefit()),
            txt_format("Wait: %d Days  Benefits to Age %d", d.WaitingDays, d.BenefitToAge)};
        for (const std::string& l : lines) {
            bold_at(20, rpt_as_format(l), 1);
        }
    }
    prn_bold_off();
    out_newlines(2);
}

void page_case_summary() {
    page_case_header(0);
    out_newlines(1);
    // With exactly one benefit this call ends in page_benefit_block, which puts a new line before
    // its text and two after it, so the summary is then taller than with both or neither.
    page_benefit_columns();
    out_newlines(2);
}

std::string page_premium_mode_text() {
    // One payment a year has no case of its own: it takes the default, as does any count other
    // than 2, 4 or 12.
    switch (g_case.ltc.Block.payments_per_year()) {
    case 2:
        return "Semiannual";
    case 4:
        return "Quarterly";
    case 12:
        return "Monthly";
    default:
        return "Annual";
    }
}

void page_distribution_notes() {
    bool withdrawals = false;
    bool loans = false;
    // A single positive amount in any year is enough for a note; zero and negative entries do not
    // count.
    for (const auto& row : g_case.life.Years) {
        withdrawals = withdrawals || row.Withdrawals > 0;
    }
    for (const std::int32_t v : g_case.life.Loans) {
        loans = loans || v > 0;
    }
    const std::uint8_t options = g_case.life.Options;
    // Loans need the note unless bit 1 of the options is set and bit 2 is clear. Options 1 print
    // nothing, options 0 print only the tax sentence, and options 2 or 3 print the endowment
    // sentence before it.
    if (loans && ((options & 1) == 0 || (options & 2) != 0)) {
        page_break(3, 0, nullptr);
        if ((options & 2) != 0) {
            out_println("%7p The underlying illustration is a modified endowment contract.");
        }
        out_println("%7p %s illustrated may be subject to income taxes.", "Loans");
        out_newlines(1);
    }
    if (withdrawals) {
        page_break(3, 0, nullptr);
        const int word = options | (g_case.life.Reserved5 << 8);
        if (word == 3) {
            out_println("%7p The underlying illustration is a modified endowment contract.");
        }
        out_println("%7p %s illustrated may be subject to income taxes.", "Withdrawals");
        out_newlines(1);
    }
}

void page_notes() {
    // Both lines are named strings because items_at takes raw pointers; a temporary would be gone
    // before the text is printed. They stand in the middle of a paragraph broken by hand, and the
    // fixed number widths help keep its line lengths even.
    const std::string bracket_line = txt_format(
        "these bonuses based on an assumed tax bracket of %2d%%.  The", pc().PersonalBracket);
    const std::string savings_line =
        txt_format("Savings.  The Personal Savings are assumed to earn %5.3ld%%", pc().SavingsRate);
    page_break(8, 0, nullptr);
    items_at(7,
             {"** Personal Savings are calculated for comparison purposes and",
              "   assume that the executive invests the same after-tax dollars",
              "   that the ACE Plan costs him.  They are not a recommendation",
              "   of any savings or investment product and do not reflect any",
              "   particular product's charges or guarantees."},
             2);
    page_break(9, 0, nullptr);
    items_at(7,
             {"The Business pays the executive a bonus that has the same",
              "effect as the premiums, and the executive pays income tax on", bracket_line.c_str(),
              "bonus is deductible to the Business.  The executive's net costs",
              "are compared with an alternative of equal cost, the Personal", savings_line.c_str(),
              "annually, with the earnings taxed each year."},
             2);
    page_break(9, 0, nullptr);
    items_at(7,
             {"For comparison purposes, the value in the Personal Savings",
              "column is the amount that would accumulate if the executive's",
              "after-tax cost were saved each year instead.  The retirement",
              "income it could provide is the level annual income that would",
              "use up those savings over the years the policy is illustrated",
              "to pay benefits.  Actual results will vary with tax rates,",
              "interest rates and the policy's performance."},
             2);
}

void page_notes_with_footnotes(void (*notes)(), PageHeader h1, PageHeader h2) {
    (void)h1;
    // The tax notes on loans and withdrawals come first, then the date, and then the caller's own
    // notes. A null callback is allowed and ends the output after the date.
    page_break(11, 0, h2);
    page_distribution_notes();
    page_break(notes == nullptr ? 1 : 4, 0, nullptr);
    out_spaces(7);
    out_print_date();
    out_newlines(2);
    if (notes) {
        notes();
    }
}

void rpt_checklist_header() {
    prn_bold_on();
    out_println("%=9s%=44s%=17s%=10s", "Check", "", "", "");
    out_println("%=9s%=44s%=17s%=10s", "When", "", "Who is", "Target");
    out_println("%=9s%=44s%=17s%=10s", "Completed", "Action", "Responsible", "Date");
    prn_bold_off();
    // The runs add up to 80 columns, like the headings above (9 + 44 + 17 + 10). The 42 and 13
    // dashes are also the widths at which rpt_checklist wraps the task and the name, so these
    // numbers have to change together.
    static const RuleSegment kRule[] = {{9, 2}, {42, 2}, {13, 2}, {10, 0}, {-1, 0}};
    rpt_rule_segments2(kRule);
    out_newlines(1);
}

namespace {

// The next piece of a wrapped text of at most `width` characters; `rest` moves past it and past
// the blanks and control characters after it.
std::string next_piece(std::string_view& rest, std::size_t width) {
    std::size_t cut = rest.size();
    // A text shorter than `width` is taken whole. Otherwise the search goes back from index
    // `width` to the last blank; without one the text is cut hard at `width`. "Executive,
    // Employer, Agent" at 13 finds the blank at 10 and yields "Executive,", then "Employer," and
    // "Agent".
    if (rest.size() >= width) {
        cut = width;
        for (std::size_t i = width + 1; i-- > 0;) {
            // When the text is exactly `width` long, the first index tried lies one past its end,
            // so it has to be tested before the character is read.
            if (i < rest.size() && static_cast<unsigned char>(rest[i]) <= 32) {
                cut = i;
                break;
            }
        }
    }
    std::string piece(rest.substr(0, cut));
    // A line feed inside the piece ends it early. The cut then moves just past the line feed, so
    // the text after it is kept for the next piece.
    const std::size_t lf = piece.find('\n');
    if (lf != std::string::npos) {
        piece.resize(lf);
        cut = lf + 1;
    }
    rest.remove_prefix(cut);
    // Besides dropping the blanks at the break, this guarantees progress: if the only blank found
    // is at index 0, the piece is empty, but the blank is still removed and the caller's loop
    // comes to an end.
    while (!rest.empty() && static_cast<unsigned char>(rest.front()) <= 32) {
        rest.remove_prefix(1);
    }
    return piece;
}

} // namespace

void rpt_checklist(const char* task, const char* who) {
    // The room is checked once per task and not per line, so the wrapped lines of one task are not
    // split here. A new page gets the column headings again before the task is printed.
    if (g_out_line > 56) {
        out_end_page();
        out_newlines(6);
        rpt_checklist_header();
    }
    // Null counts as an empty text. If both are empty the loop does not run, and only the closing
    // new line is printed.
    std::string_view t = task ? task : "";
    std::string_view w = who ? who : "";
    bool first = true;
    // The loop goes on until both texts are used up. The shorter one yields empty pieces, which
    // print as blanks and keep the other in its column. The first default task breaks after
    // "name", leaving "beneficiaries" for the second line.
    while (!t.empty() || !w.empty()) {
        const std::string tp = next_piece(t, 42);
        const std::string wp = next_piece(w, 13);
        // Only the first line of a task carries the marked fields for the check and the target
        // date. Later lines begin with 11 blanks instead, the same 3 + 3 + 5 columns that come
        // before the task text here.
        if (first) {
            out_println("   %!   %!%5p %-44s%-15s%!   -  -   %!", FmtFn{[] { prn_mark_on(); }},
                        FmtFn{[] { prn_mark_off(); }}, tp, wp, FmtFn{[] { prn_mark_on(); }},
                        FmtFn{[] { prn_mark_off(); }});
        } else {
            out_println("%11p %-44s%-15s", tp, wp);
        }
        first = false;
    }
    out_newlines(1);
}

void page_action_plan() {
    out_newlines(6);
    prn_bold_on();
    out_println("%=80s", "Assured Career Earnings");
    out_println("%=80s", "Action Plan");
    prn_bold_off();
    out_newlines(2);
    page_case_summary();
    out_newlines(2);
    // The headings have to be printed here for the first page, since rpt_checklist repeats them
    // only when it starts a new one.
    rpt_checklist_header();
    static const char* const kTasks[7][2] = {
        {"Complete insurance applications and name beneficiaries", "Insured"},
        {"Complete any medical requirements", "Insured"},
        {"Resolution declaring the intention to pay bonuses", "Employer (Attorney)"},
        {"Submit initial premium", "Employer"},
        {"Report bonus as compensation to executive", "Employer"},
        {"Deliver policies", "Agent"},
        {"Annual review of needs and bonus arrangements", "Executive, Employer, Agent"},
    };
    for (const auto& t : kTasks) {
        rpt_checklist(t[0], t[1]);
    }
}

} // namespace qrv::ace
