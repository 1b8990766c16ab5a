/*
 * Prints the exclusion allowance booklet: cover, instructions, explanations, worksheets filled in
 * from g_ea and an addendum, with three more pages when the record is marked for a state teachers'
 * plan. ea_print_booklet recomputes, then hands ea_booklet_pages to out_produce; that function
 * sets the page and line counters and calls the page printers in a fixed order. The worksheets
 * derive their lines in whole dollars from the inputs instead of printing the stored results.
 * Order matters because election B reuses line (1) of the standard worksheet and the texts refer
 * to pages by literal number.
 */
#include "tsa_calc/booklet.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "lib/output/output.h"
#include "lib/printer/printer_gate.h"
#include "tsa_calc/allowance_calc.h"
#include "tsa_calc/ea_form.h"
#include "tsa_calc/state_plan.h"

namespace qrv::tsax {

using namespace qrv;

namespace {

// Null means that nobody is told about page ends. Otherwise the function gets the page number and
// the lines used by the text, before the page is filled up.
void (*g_page_observer)(int, int) = nullptr;
// Whole dollars, set by ea_print_standard and read by ea_print_elections_ab, so the standard page
// has to be printed first in each run.
std::int32_t g_standard_line1 = 0; // line (1) of the standard worksheet, again in election B
const char* const kIndent = "      ";

// Sums and products are formed in 64 bits and clamped here. Compensation can reach 21,474,836
// dollars, and 101 years of that is 2,168,958,436, more than 32 bits hold; the page then shows the
// largest 32-bit value instead of a wrapped one.
std::int32_t sat(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The formats are those of the output library, not of printf: an entry such as %38p takes no
// argument, as the calls without arguments show. Text passes through the format even when nothing
// is inserted, so a literal percent sign must be written twice.
template <typename... Args>
void line(const char* format, Args&&... args) {
    out_println(format, std::forward<Args>(args)...);
}

// Bold is switched off before the line is ended, so the setting does not carry over into the next
// line.
template <typename... Args>
void bold(const char* format, Args&&... args) {
    prn_bold_on();
    out_printf(format, std::forward<Args>(args)...);
    prn_bold_off();
    out_newlines(1);
}

void blank(int n) {
    out_newlines(n);
}

// Each small_on needs a small_off before the signature block or the page end, since neither of
// those sets pitch or spacing itself.
void small_on() {
    prn_set_pitch(2);
    prn_line_spacing(8);
}

void small_off() {
    prn_set_pitch(0);
    prn_line_spacing(6);
}

// Ends a numbered page. The observer is called first because the padding below would hide how many
// lines the text used. The loop relies on out_newlines advancing g_out_line, and brings the footer
// to the same line on each page whose text fits. If the text already reaches kBookletPageLines, no
// padding is added and the footer follows after the single newline. The line count is then cleared
// for the next page.
void ea_print_page_end() {
    if (g_page_observer) {
        g_page_observer(g_out_page, g_out_line);
    }
    out_newlines(1);
    while (g_out_line < kBookletPageLines) {
        out_newlines(1);
    }
    out_printf("%38p -%d-", g_out_page);
    out_end_page();
    g_out_line = 0;
}

// Shared by the standard, A/B and C worksheets. It does not end the page, so the caller follows it
// with ea_print_page_end, and its lines count toward the length of that page.
void ea_print_signature() {
    out_printf("   ");
    prn_rule(73);
    blank(1);
    line("   I understand that I am solely responsible for the computation of my exclusion");
    line("   allowance and of the amount of my salary reduction contributions. I agree that");
    line("   the Fairhold Funds, QUENSEC Securities, Inc., Quenmore Insurance Company and");
    line("   the Quenmore Insurance and Annuity Corporation are not responsible for this");
    line("   computation or for any tax that results from contributions above my limit.");
    line("   The figures above are based on the information I have given, which I have");
    line("   checked and believe to be correct and complete. I will recalculate my limit");
    line("   each year and whenever my compensation or contributions change.");
    blank(2);
    out_printf("   ");
    prn_rule(40);
    // Both rules belong to one printed line, the first for the signature and the second for the
    // date; the captions come on the line below.
    out_printf("%10p ");
    prn_rule(20);
    blank(1);
    line("%13p (Employee Signature)%26p (Date)");
}

// The cover calls out_end_page directly instead of ea_print_page_end, so it has no page number, is
// not reported to the observer and leaves g_out_line for the caller to reset.
void ea_print_cover() {
    blank(15);
    prn_bold_on();
    line("%24p %s", "EXCLUSION ALLOWANCE CALCULATION");
    blank(1);
    line("%38p FOR");
    blank(1);
    line("%25p %s", "403(b) TAX SHELTERED ACCOUNTS");
    blank(32);
    line("     Quenmore Insurance and%9p QUENSEC Securities Inc.");
    out_printf("     Annuity Corporation");
    prn_bold_off();
    // The name in the left column takes two lines and the one on the right takes one, so the
    // right-hand address runs one line ahead: the right street stands beside the second line of
    // the left name, and the right city beside the left street.
    line("%17p %s", booklet_settings().street);
    line("     %s%19p %s", booklet_settings().street, booklet_settings().city);
    line("     %s%13p Administrator and Underwriter of", booklet_settings().city);
    line("%41p the Fairhold Family of Funds");
    out_end_page();
}

// The page numbers in this text are literals that match the print order: explanations on 2 and 3,
// worksheets on 4 to 6, the teachers' pages on 7 to 9. Adding, splitting or moving a page means
// correcting the references here and in the other texts.
void ea_print_instructions() {
    bold("%33p %s", "INSTRUCTIONS");
    blank(1);
    line("   Employee:");
    blank(1);
    line("   1. Complete the worksheets on pages 4 through 6 (and, if you participate in a");
    line("%s state teachers' retirement plan, the worksheet on page 9).", kIndent);
    line("   2. Read the explanation of the exclusion allowance on pages 2 and 3 and the");
    line("%s addendum on the last page before you choose your contribution.", kIndent);
    line("   3. Contributions above your limit are excess contributions: they are taxed to");
    line("%s you and may be taxed again. Recalculate your limit every year.", kIndent);
    line("   4. If you have any question about your limit, ask your tax advisor.");
    line("   5. Sign and date each worksheet and give a copy to your employer.");
    blank(2);
    bold("   Registered Representative:");
    blank(1);
    line("   1. A calculation, by these worksheets or by a PLANVEX illustration, is");
    line("%s required when the total contributions exceed 16%% of gross salary and the", kIndent);
    line("%s plan is funded only by Fairhold or a TELMAR Variable Annuity with no other", kIndent);
    line("%s plan, or when they exceed 8%% of gross salary and there are other", kIndent);
    line("%s investments, employer contributions or other plans.", kIndent);
    line("   2. When a calculation is required, a signed copy goes to the employer.");
    ea_print_page_end();
}

// Prints two pages, ending each with its own ea_print_page_end, so the standard worksheet that
// follows falls on page 4. The dollar amounts in the prose are plain text; changing
// EA_ELECTIVE_LIMIT does not alter them.
void ea_print_allowance_text() {
    bold("%28p %s", "THE EXCLUSION ALLOWANCE");
    blank(1);
    line("   The general rule: each year you may exclude from your income 20%% of your");
    line("   includable compensation times your years of service, less the contributions");
    line("   excluded in earlier years. This amount is your exclusion allowance.");
    blank(1);
    line("   Three limitations apply, and the smallest of them is your limit:");
    blank(1);
    line("   (1) The overall limit: the lesser of $30,000 or 25%% of your includable");
    line("%s compensation.", kIndent);
    line("   (2) The salary reduction limit: $9,500 a year, reduced by any deferrals you");
    line("%s make to a 401(k) plan or a salary reduction SEP (SARSEP).", kIndent);
    prn_bold_on();
    out_printf("   (3) The exclusion allowance formula above.");
    prn_bold_off();
    blank(2);
    line("   Employees of churches and certain church organizations may choose other");
    line("   methods; see IRS Publication 571.");
    blank(1);
    line("   Special elections. Employees of educational organizations, hospitals, home");
    line("   health service agencies, health and welfare service agencies and churches may");
    line("   choose one of three special elections in place of the general rule:");
    blank(1);
    line("   Election \"A\" may be used only in the year you separate from service. It");
    line("%s counts at most your last 10 years of service and the contributions of", kIndent);
    line("%s those years, and may be used only once in a lifetime.", kIndent);
    line("   Election \"B\" may be used in any year: the least of $4,000 plus 25%% of your");
    line("%s includable compensation, your exclusion allowance, or $15,000.", kIndent);
    line("   Election \"C\" may be used in any year: the overall limit alone, without the");
    line("%s exclusion allowance formula.", kIndent);
    blank(1);
    line("   Once you choose election A, B or C you may not later use another one, and");
    line("   the choice cannot be changed for later years.");
    ea_print_page_end();

    blank(5);
    bold("%28p %s", "THE 15 YEAR CATCH-UP");
    blank(1);
    line("   If you have completed at least 15 years of service with an educational");
    line("   organization, hospital, home health service agency, health and welfare");
    line("   service agency, church or convention or association of churches, your");
    line("   $9,500 salary reduction limit may be increased by the least of:");
    blank(1);
    line("   (a) $3,000;");
    line("   (b) $15,000, less the amounts excluded in earlier years because of this");
    line("%s increase; or", kIndent);
    line("   (c) $5,000 times your years of service, less your salary reduction");
    line("%s contributions with this employer in earlier years.", kIndent);
    blank(1);
    line("   The increase is at most $3,000 a year and $12,500 in all, for a limit of at");
    line("   most $12,500 in any year. The worksheet on page 6 computes it for you.");
    blank(2);
    bold("%12p %s", "PLEASE REVIEW YOUR SALARY REDUCTION CONTRIBUTIONS WITH A");
    bold("%19p %s", "PROFESSIONAL TAX ADVISOR BEFORE YOU SIGN.");
    ea_print_page_end();
}

// Inputs common to the worksheets: compensation in whole dollars with the cents dropped, and years
// of service raised to at least 1.
struct Worksheet {
    std::int32_t comp;
    std::int32_t years;
};

Worksheet worksheet_inputs() {
    // With at least one year the divisor years + 5 is 6 or more, so the divisions on the
    // worksheets cannot be by zero. A record with zero or negative years is worked as one year.
    return {g_ea.Compensation / 100, std::max<std::int32_t>(g_ea.YearsOfService, 1)};
}

// Works the general formula in integers, one variable per lettered line. For 30,000 dollars, 10
// years and 10,000 prior: A = 300,000, B = 50,000, C = 250,000, D = 15, so line (1) is 16,666 and
// line (2) is 6,000. The page prints the three candidates and leaves it to the reader to take the
// least, here 6,000.
void ea_print_standard() {
    const Worksheet w = worksheet_inputs();
    const std::int32_t a = sat(static_cast<std::int64_t>(w.comp) * w.years);
    // Five times the prior amount in dollars is cents x 5 / 100, which is cents / 20. Dividing at
    // once avoids a product that could pass 32 bits: 1,000,000 cents give 50,000 dollars.
    const std::int32_t b = g_ea.PriorContribs / 20;
    const std::int32_t c = sat(static_cast<std::int64_t>(a) - b);
    const std::int32_t d = w.years + 5;
    // Integer division drops the fraction toward zero. When five times the prior contributions
    // exceed line (A), lines (C) and (1) are negative and are printed with their sign; no floor at
    // zero is applied here.
    g_standard_line1 = c / d;
    // One fifth of the compensation in dollars, taken straight from cents: 3,000,000 / 500 =
    // 6,000.
    const std::int32_t two = g_ea.Compensation / 500;

    bold("%17p %s", "STANDARD CALCULATION/GENERAL ELECTION WORKSHEET");
    blank(2);
    line("   Compensation*%7p x       Years**  = $%,11ld (A)", a);
    line("   %=$,11ld%19p %2d", w.comp, w.years);
    blank(1);
    line("   Prior Contrib***    x          5     = $%,11ld (B)", b);
    line("   %=$,11ld", g_ea.PriorContribs / 100);
    blank(1);
    line("%8p (A)%10p minus       (B)    = $%,11ld (C)", c);
    line("    %=$,11ld%14p %=$,11ld", a, b);
    blank(1);
    line("      Years**%9p plus        5     =%11p %2d (D)", d);
    line("%11p %2d", w.years);
    blank(1);
    line("%8p (C)%8p divided by    (D)    = $%,11ld (1)=(\"Exclusion", g_standard_line1);
    line("    %=$,11ld%18p %2d%25p Allowance\")", c, d);
    blank(1);
    line("   Compensation*%7p x%8p 0.20    = $%,11ld (2)=(IRC Section", two);
    line("    %=$,11ld%45p 415 limit)", w.comp);
    blank(1);
    line("%42p $%,11d (3)", 9500);
    blank(1);
    bold("   Maximum salary reduction is the least of (1), (2) or (3)");
    blank(1);
    line("   NOTES:");
    line("   *   Compensation: your includable compensation for this year, after salary");
    line("       reductions, from this employer.");
    line("   **  Years: your full years of service with this employer, counting part-time");
    line("       service as a fraction of a year.");
    line("   *** Prior Contrib: the contributions excluded from your income in earlier");
    line("       years, by this employer to this and to other plans.");
    blank(1);
    ea_print_signature();
    ea_print_page_end();
}

// Election A repeats the standard formula with at most 10 years and with Prior10 in place of
// PriorContribs. For 50,000 dollars, 20 years and 10,000 prior, ten years count: (500,000 -
// 50,000) / 15 = 30,000, so the 9,500 of line (2) is the lesser. Election B below it uses the full
// years through the stored line (1).
void ea_print_elections_ab() {
    const Worksheet w = worksheet_inputs();
    const std::int32_t y10 = std::clamp<std::int32_t>(w.years, 1, 10);
    const std::int32_t a = sat(static_cast<std::int64_t>(w.comp) * y10);
    const std::int32_t b = g_ea.Prior10 / 20;
    const std::int32_t c = sat(static_cast<std::int64_t>(a) - b);
    const std::int32_t d = y10 + 5;

    bold("%25p %s", "SPECIAL ELECTIONS A, B AND C");
    blank(1);
    line("   Employees of educational organizations, hospitals, home health service");
    line("   agencies, health and welfare service agencies and churches may choose one of");
    line("   the special elections below. The choice cannot be changed later.");
    bold("   See Notes for");
    bold("   Special Elections A, B, and C on page 6.");
    blank(1);
    bold("%33p ELECTION A");
    bold("%11p This Election A may only be used in the year you retire");
    bold("%11p or separate from service.");
    blank(1);
    line("%11p Compensation*%6p x        Years**  = $%,11ld (A)", a);
    line("%11p %=$,11ld%19p %2d", w.comp, y10);
    line("%11p Prior Contrib***   x           5     = $%,11ld (B)", b);
    line("%11p %=$,11ld", g_ea.Prior10 / 100);
    line("%15p (A)%10p minus        (B)    = $%,11ld (C)", c);
    line("%11p %=$,11ld%15p %=$,11ld", a, b);
    line("%13p Years**%8p plus          5     =%11p %2d (D)", d);
    line("%15p %2d", y10);
    line("%15p (C)%7p divided by      (D)    = $%,11ld (1)", c / d);
    line("%11p %=$,11ld%19p %2d", c, d);
    line("%50p $%,11d (2)", 9500);
    bold("%12p Maximum salary reduction is the lesser of (1) or (2)");
    out_printf("   ");
    prn_rule(73);
    blank(2);
    bold("%33p ELECTION B");
    bold("%11p This Election B may be used during any year of service.");
    blank(1);
    // The 20% and $3,200 equal the 25% and $4,000 of the explanation on page 2, each divided by
    // 1.25. A compensation of 30,000 gives 6,000 + 3,200 = 9,200. Even the largest 32-bit
    // compensation stays far from overflow after the division by 500.
    line("%11p Compensation*  x   0.20  +   $3,200  = $%,11ld (1)", g_ea.Compensation / 500 + 3200);
    line("%13p %=$,11ld", w.comp);
    // Taken from the standard worksheet printed just before, not worked out again, so both pages
    // show the same figure.
    line("%11p Line (1) Standard Calculation%8p = $%,11ld (2)", g_standard_line1);
    line("%11p (\"Exclusion Allowance\")");
    line("%50p $%,11d (3)", 9500);
    bold("%11p Maximum salary reduction is the least of (1), (2) or (3).");
    blank(1);
    ea_print_signature();
    ea_print_page_end();
}

// Holds election C, the notes for all three elections and the catch-up worksheet. The election A/B
// page sends the reader to page 6 for those notes, so they must stay on this page.
void ea_print_election_c() {
    const Worksheet w = worksheet_inputs();
    bold("%33p %s", "ELECTION C");
    line("   Election C may be used in any year. It is the overall limitation alone: the");
    line("   lesser of 25%% of your includable compensation or $30,000, without the");
    line("   exclusion allowance formula, and within the $9,500 salary reduction limit.");
    line("   If your employer controls another plan in which you take part (a controlled");
    line("   plan), the contributions to both plans count together against this limit.");
    line("   Once chosen, election C must be used for every later year with this");
    line("   employer.");
    line("%10p Compensation*      x      0.20%8p = $%,11ld (1)", g_ea.Compensation / 500);
    line("%11p %=$,11ld", w.comp);
    line("%50p $      9,500 (2)");
    bold("%12p Maximum salary reduction is the lesser of (1) or (2).");
    blank(1);
    bold("   NOTES FOR SPECIAL ELECTIONS A, B, AND C");
    small_on();
    line("   * Compensation: your includable compensation for the most recent year of service.");
    line("   ** Years: for election A, years of service must not exceed 10.");
    line("   *** Prior Contrib: for election A, only the contributions of the last 10 years.");
    small_off();
    out_printf("   ");
    prn_rule(73);
    blank(1);
    bold("%17p SPECIAL CALCULATIONS FOR CERTAIN EMPLOYEES");
    line("   If you have 15 or more years of service with your present employer, and it");
    line("   is an educational organization, hospital, home health service agency, health");
    line("   and welfare service agency or church, your salary reduction limit may be");
    line("   increased:");
    bold("%24p SPECIAL 15 YEAR \"CATCH-UP\"");
    blank(1);
    // What is left of the 15,000 dollar total, never below zero: 13,500 already used leaves 1,500,
    // and 16,000 leaves 0. The 32-bit subtraction cannot overflow, because the amount in cents has
    // already been divided by 100.
    const std::int32_t one = std::max<std::int32_t>(15000 - g_ea.ExcessContribs / 100, 0);
    // Uses the years as stored, not the value raised to 1 by worksheet_inputs, so zero years
    // contribute nothing. For 20 years and 98,000 dollars of earlier reductions it is 100,000 -
    // 98,000 = 2,000; a negative remainder becomes 0.
    const std::int32_t two =
        std::max<std::int32_t>(sat(static_cast<std::int64_t>(5000) * g_ea.YearsOfService -
                                   g_ea.SalaryReductionTotal / 100),
                               0);
    // The worksheet works its lines for any years of service; the text above says who may use
    // the increased limit.
    const std::int32_t least = std::min({one, two, std::int32_t{3000}});
    line("%6p $15,000      minus      Contributions*%7p = $%,11ld (1)", one);
    line("%32p %=$,11ld", g_ea.ExcessContribs / 100);
    line("%6p $ 5,000  x  Years**  minus  Sal.Red.Cont.*** = $%,11ld (2)", two);
    line("%20p %d%14p %=$,11ld", g_ea.YearsOfService, g_ea.SalaryReductionTotal / 100);
    line("%53p $      3,000 (3)");
    // As lines (1) and (2) are floored at zero and line (3) is 3,000, the increased limit lies
    // between 9,500 and 12,500. With 2,000 as the least it is 11,500.
    line("%6p $ 9,500    plus    Least of (1),(2),or(3)%4p = $%,11ld increased", 9500 + least);
    line("%31p %=$,11ld%24p limit", least);
    blank(1);
    bold("%5p Replace the $9,500 in ELECTIONS A, B AND C with the \"increased limit\"");
    bold("%5p above.  You must choose the least amount as your contribution limit.");
    line("   NOTES:");
    small_on();
    line("   * Contributions: amounts excluded in earlier years because of this increase.");
    line("   ** Years: full years of service with this employer.");
    line("   *** Sal.Red.Cont.: salary reduction contributions with this employer in earlier "
         "years.");
    small_off();
    ea_print_signature();
    ea_print_page_end();
}

// Fixed text that reads nothing from g_ea. Its figures agree with each other: 65 - 28 = 37 years
// to retirement, plus 3 of service, is 40; 12,000 x 8.08 x .0039 x 3 = 1,134.43, and 7,200 more
// makes 8,334.43. The table values in it are typed in, so a change to the tables has to be carried
// over by hand.
void ea_print_teacher_example() {
    bold("%11p %s", "PARTICIPATING IN STATE TEACHERS' RETIREMENT PLAN");
    blank(1);
    small_on();
    line("   The employer contributions to a state teachers' retirement plan are not");
    line("   credited to each teacher, but they are contributions for your benefit and");
    line("   count as prior contributions in your exclusion allowance. They are estimated");
    line("   by multiplying four items:");
    line("     A. your projected annual pension at normal retirement age;");
    line("     B. the Table I value at your normal retirement age (divided, for forms of");
    line("        pension other than a life annuity, as shown on page 8);");
    line("     C. the Table II amount for your years to retirement plus the lesser of your");
    line("        years of service and the years the plan has existed;");
    line("     D. that lesser number of years.");
    line("   Your own prior TSA contributions are added to the result.");
    blank(1);
    line("   Example: Mary Holloway, a teacher with the Linden County School District, is");
    line("   28 at the end of 1989. She contributed $2,000, $2,400 and $2,800 to her TSA in");
    line("   1987 through 1989, and her projected pension at 65 is $12,000 a year.");
    blank(1);
    line("%30p STATE TEACHERS RETIREMENT SYSTEM DEFINED BENEFIT");
    line("%41p PLAN CALCULATION WORKSHEET");
    line("%50p (EXAMPLE)");
    blank(1);
    line("   A. Projected annual pension .......................... $12,000");
    line("   B. Table I value at age 65 ........................... 8.08");
    line("   C. Years to retirement plus years of service, 37 + 3 = 40:  .0039");
    line("   D. Years of service .................................. 3");
    blank(1);
    line("   $12,000  x   8.08  x  .0039  x   3  =  $1,134.43");
    line("   Plus prior TSA contributions ...........................  7,200.00");
    line("   Amount to include as prior contributions ............... $8,334.43");
    small_off();
    ea_print_page_end();
}

// Sets Table I, indexed by age, beside Table II, indexed by number of years and split into two
// columns. The row for j carries age j + 39, year j and year j + 25, so 25 rows cover ages 40 to
// 64 and years 1 to 50; the remaining ages follow alone.
void ea_print_tables() {
    bold("%10p %s", "STATE TEACHERS RETIREMENT SYSTEM DEFINED BENEFIT PLAN");
    bold("%26p %s", "CALCULATION WORKSHEET");
    bold("%14p Table I%26p Table II");
    small_on();
    line("   [Value at normal retirement ages of annuity of $1     [Level annual contribution "
         "which will accumulate to");
    line("   per year payable in equal monthly installments          $1.00 at end of number of "
         "years.]");
    line("   during the life of the employee.]                        [For tax years beginning "
         "after July 1, 1986.]");
    const auto& t1 = TABLE_I_ANNUITY_VALUE;
    const auto& t2 = TABLE_II_LEVEL_CONTRIBUTION;
    // The row for j = 1 stands outside the loop because its first Table II entry has a format of
    // its own, with a dollar sign.
    line("%6p %d%41p.%5.2lf%13p %-2d%8p.$%5.4f%7p %d%8p. %4.4f", 40, t1[40], 1, t2[1], 26, t2[26]);
    for (int j = 2; j <= 25; ++j) {
        line("%6p %d%41p.%5.2lf%13p %-2d%8p. %4.4f%7p %d%8p. %4.4f", j + 39, t1[j + 39], j, t2[j],
             j + 25, t2[j + 25]);
        // A gap follows each fifth row. The row printed before the loop counts as the first, so
        // the first group is complete at j = 5.
        if (j % 5 == 0) {
            blank(1);
        }
    }
    for (int age = 65; age <= 80; ++age) {
        line("%6p %d%41p.%5.2lf", age, t1[age]);
        // Counting from 64 carries on the groups of five: gaps follow ages 69, 74 and 79.
        if ((age - 64) % 5 == 0) {
            blank(1);
        }
    }
    line("   For other forms of benefit the Table I value is divided by:");
    // Entries 1 to 4 of PENSION_FORM_PCT stand for 5, 10, 15 and 20 years certain and are held in
    // percent, hence the factor 0.01. The two refund lines below print literals instead of table
    // entries.
    for (int i = 1; i <= 4; ++i) {
        line("%6p    Annuity for %2d years certain and life thereafter...  %.2lf", i * 5,
             PENSION_FORM_PCT[static_cast<std::size_t>(i)] * 0.01);
    }
    line("%6p    Life annuity with %s refund%s%14p.  %.2lf", "installment", "", 0.80);
    line("%6p    Life annuity with %s refund%s%14p.  %.2lf", "cash", "........", 0.75);
    line("   A cash refund annuity pays any amount not yet received to a beneficiary.");
    small_off();
    ea_print_page_end();
}

// Estimates the employer's share of a state pension and adds the client's own contributions. Using
// the figures of the example page with a divisor of 1: pension 12,000, age 28, retirement at 65
// and 3 years give total 40 and E = 1,134 after truncation; with 7,200 of own contributions, 8,334
// is the amount to include.
void ea_print_teacher_worksheet() {
    const std::int32_t pension = g_ea.AnnualPension / 100;
    const int nra = g_ea.RetirementAge;
    // The lesser of the years of service and the years the plan has existed. It is used twice:
    // added to the years to retirement to find the Table II entry, and as the multiplier of line
    // D.
    const int m = std::min(g_ea.YearsOfService, g_ea.PlanYears);
    const int total = nra + m - g_ea.Age;
    // Guards both lookups at once. A pension form left blank (-1), or a total that is negative or
    // past the end of Table II, makes B, C and E zero, so only the client's own contributions
    // remain in the final total.
    const bool in_tables = g_ea.PensionForm >= 0 && g_ea.PensionForm < kPensionForms &&
                           total >= 0 &&
                           total < static_cast<int>(TABLE_II_LEVEL_CONTRIBUTION.size());
    const double t1 =
        in_tables ? TABLE_I_ANNUITY_VALUE[static_cast<std::size_t>(std::clamp(nra, 0, 96))] /
                        (PENSION_FORM_PCT[static_cast<std::size_t>(g_ea.PensionForm)] * 0.01)
                  : 0.0;
    const double t2 =
        in_tables ? TABLE_II_LEVEL_CONTRIBUTION[static_cast<std::size_t>(total)] : 0.0;
    // E multiplies the lines as printed: the pension in whole dollars (line A), the Table I
    // value of line B, the Table II amount of line C and m (line D).
    const std::int32_t e = trunc_int32(static_cast<double>(pension) * m * t2 * t1);
    const std::int32_t f = g_ea.PriorTsaContribs / 100;

    bold("%25p %s", "STATE TEACHERS RETIREMENT");
    bold("%25p %s", "PLAN CALCULATION WORKSHEET");
    blank(1);
    line("   (Please refer to the example on page 7 and use the Tables on page 8.)");
    line("   You will need the following for the calculation:");
    blank(1);
    line("   (1.) $%,9ld  Your projected annual pension", pension);
    line("   (2.)  %9d  Your normal retirement age", nra);
    // Negative when the client is already past the normal retirement age; the worksheet prints it
    // as it is, and the total is lowered by the same amount.
    line("   (3.)%9p %2d  Years to normal retirement", nra - g_ea.Age);
    line("   (4a.) %9d  Your years of service", g_ea.YearsOfService);
    line("   (4b.) %9d  Years the plan has existed", g_ea.PlanYears);
    line("   (5.) $%,9ld  Your prior TSA contributions", g_ea.PriorTsaContribs / 100);
    blank(1);
    bold("%32p CALCULATION");
    blank(1);
    line("   A.  $%,9ld  Projected annual pension, from line (1.)", pension);
    line("   B.      %6.2lf  Table I value at your normal retirement age", t1);
    line("   C. Years to retirement, from line (3.):  %4d", nra - g_ea.Age);
    line("      Plus: lesser of line (4a.) or (4b.): +%4d", m);
    out_printf("%43p ");
    prn_rule(5);
    blank(1);
    line("%s%33p TOTAL:  %4d", kIndent, total);
    line("   Table II amount for Total:%23p C.     %7.4lf", t2);
    line("   D.   %9d  Lesser of line (4a.) or (4b.)", m);
    blank(1);
    line("%sE. Multiply line A times B times C times D:   $%,10ld", "   ", e);
    line("%sF. Add contributions, from line (5.)%6p +   $%,10ld", "   ", f);
    out_printf("%47p ");
    prn_rule(16);
    blank(1);
    // E may already be saturated by trunc_int32, so the sum is formed in 64 bits and clamped
    // again.
    line("%36p TOTAL:           $%,9ld :include", sat(static_cast<std::int64_t>(e) + f));
    blank(1);
    line("   Include this amount on the \"Prior Contributions\" line of the worksheets");
    line("   on pages 4 and 5, in place of the prior contributions to the state plan");
    line("   and your own prior TSA contributions.");
    ea_print_page_end();
}

// Fixed text, printed last in both forms of the booklet. It has no number of its own in the texts:
// the instructions call it the last page, because its number depends on whether the teachers'
// pages are printed.
void ea_print_addendum() {
    bold("%8p %s", "Fairhold 403(b)(7) ADDENDUM TO EXCLUSION ALLOWANCE CALCULATION");
    blank(1);
    line("   1. This calculation is an illustration only. It is not legal or tax advice.");
    line("   2. The limits shown are the federal limits; see IRS Publication 571. State");
    line("%s limits may differ.", kIndent);
    line("   3. The calculation rests on the information and assumptions you gave and");
    line("%s should be redone each year.", kIndent);
    line("   4. Once the 15 year catch-up or a special election is used, the choice");
    line("%s cannot be changed.", kIndent);
    line("   5. This calculation is for the participant's own use only, and not for plans");
    line("%s subject to ERISA.", kIndent);
    line("   6. Pension benefits of a defined benefit plan may be approximated in three");
    line("%s ways: (a) by the plan's own actuarial figures; (b) by the method of", kIndent);
    line("%s Treasury Regulation 1.403(b)-1(d) with Tables I and II, as on page 9;", kIndent);
    line("%s (c) by the employer's statement of contributions made for you.", kIndent);
    line("%s Only the general rules of IRC Section 415(b), (c) and (e) for controlled", kIndent);
    line("%s plans are reflected here.", kIndent);
    blank(2);
    bold("%9p INDIVIDUALS SHOULD CONSULT A PROFESSIONAL TAX ADVISOR.");
    ea_print_page_end();
}

} // namespace

// One object for the whole program, created on the first call. The caller gets a reference it can
// write through, and the cover reads it while printing, so changes must be made before the booklet
// is produced.
BookletSettings& booklet_settings() {
    static BookletSettings settings;
    return settings;
}

// The function stays in place for later booklets until another one, or null, is set.
void booklet_set_page_observer(void (*observer)(int page, int lines)) {
    g_page_observer = observer;
}

void ea_booklet_pages() {
    g_out_line = 0;
    ea_print_cover();
    // The cover ended its page without clearing the line count, so that is done here. Setting the
    // page to 1 only now keeps the cover out of the numbering and makes the instructions page 1.
    g_out_line = 0;
    g_out_page = 1;
    ea_print_instructions();
    ea_print_allowance_text();
    ea_print_standard();
    ea_print_elections_ab();
    ea_print_election_c();
    // Without these three pages the addendum directly follows the election C page, and the numbers
    // of the earlier pages stay the same.
    if (g_ea.StateTeacher != 0) {
        ea_print_teacher_example();
        ea_print_tables();
        ea_print_teacher_worksheet();
    }
    ea_print_addendum();
}

// The recalculation comes before any output. ea_booklet_pages takes no arguments and reads g_ea
// and the settings itself; it resets the counters and works out line (1) anew, so a further run
// does not depend on what the previous one left behind.
void ea_print_booklet() {
    ea_recompute();
    out_produce(ea_booklet_pages);
}

} // namespace qrv::tsax
