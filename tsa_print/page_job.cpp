/*
 * Prints the sixteen-page 403(b) presentation as graphics. Pages 2 to 16 are described as data, a
 * PageSpec of font sizes, pictures and texts, built by one small function per page and drawn by
 * page_compose; the cover is drawn directly by page_cover in three strips. page_print_job opens
 * the picture library, registers page_job_cleanup for the case of an abort, and walks the page
 * mask. The layout code reaches the library through the pointer in g_layout(), so it must be set
 * before a page is composed. Placements use tenths of the points in which texts are positioned.
 */
#include "tsa_print/page_job.h"

#include <array>
#include <filesystem>

#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/config/client_config.h"
#include "lib/console_port/console_port.h"
#include "lib/output/output.h"
#include "lib/startup/program_dirs.h"
#include "lib/text/txt_format.h"
#include "lib/text/txt_util.h"
#include "lib/trap/exh.h"
#include "lib/window/message_box.h"
#include "platform/dos/dos_path.h"
#include "tsa_print/print_state.h"

namespace qrv::tsaxprnt {

namespace {

// The box is given by its left, top, right and bottom edges in tenths of a point. The dither flag
// chooses fill mode 3 in place of 2.
PicturePlacement tpl(const char* member, int x1, int y1, int x2, int y2, bool dither = false) {
    return lay_in_box({.member = member, .fill_mode = static_cast<std::int16_t>(dither ? 3 : 2)},
                      x1, y1, x2, y2);
}

// The templates.
PicturePlacement cap(char letter) {
    // The boxes of W and M are 400 wide, those of the other letters 300. They end at 750 or 770,
    // left of the heading text, which starts at 80 points, or 800 here. A letter without a case of
    // its own gets the picture of F.
    switch (letter) {
    case 'W':
        return tpl("LET_W.GIF", 350, 800, 750, 1200);
    case 'M':
        return tpl("let_m.gif", 350, 800, 750, 1200);
    case 'A':
        return tpl("LET_A.GIF", 470, 800, 770, 1200);
    case 'Y':
        return tpl("LET_Y.GIF", 470, 800, 770, 1200);
    case 'P':
        return tpl("LET_P.GIF", 470, 800, 770, 1200);
    case 'T':
        return tpl("LET_T.GIF", 470, 800, 770, 1200);
    case 'B':
        return tpl("LET_B.GIF", 470, 800, 770, 1200);
    default:
        return tpl("LET_F.GIF", 470, 800, 770, 1200);
    }
}
const PicturePlacement kRetire = tpl("RETIRE.GIF", 600, 2900, 4200, 5000);
const PicturePlacement kStacks = tpl("STACKS.GIF", 1600, 2100, 3200, 4000, true);
const PicturePlacement kLongLine = tpl("LNG_LINE.GIF", 800, 4000, 4000, 4050);
const PicturePlacement kPie = tpl("PIE.GIF", 1000, 1600, 3800, 4000, true);
const PicturePlacement kYearn = tpl("YEARN.GIF", 600, 2500, 4200, 4000, true);
const PicturePlacement kGroup = tpl("GROUP.GIF", 600, 4600, 4200, 6100, true);
const PicturePlacement kCapitol = tpl("CAPITOL.GIF", 600, 2900, 4200, 5000);
// The zero box is a placeholder; bullets() gives each copy its real place.
const PicturePlacement kBullet = tpl("BULLET.GIF", 0, 0, 0, 0);
const PicturePlacement kMoney = tpl("MONEY.GIF", 1000, 4300, 4300, 5800);
// This box is meant for the cover's last strip: its lower edge, 2170, stays within the strip's 220
// points, or 2200 in these units. The closing page puts the same picture into another box.
const PicturePlacement kLogo = tpl("LOGO.GIF", 3420, 970, 4720, 2170);
// The cover's last strip: the logo and the personal block.
constexpr int kCoverLogoStripPt = 220;

// The slot sizes (T, X, S) of most pages, and of the pages with small print in slot S.
constexpr std::array<int, 3> kEvenSizes = {15, 15, 15};
constexpr std::array<int, 3> kSmallPrintSizes = {15, 15, 10};

// A bullet before each line of a list, at the heights `ys`.
std::vector<PicturePlacement> bullets(std::initializer_list<int> ys) {
    std::vector<PicturePlacement> marks;
    for (int y : ys) {
        // Each mark is 60 by 60 at a fixed x. A height is chosen by hand to suit its text line: on
        // the eligibility page the text at y 259 gets the mark at 2630, that is 263 points. A text
        // line that is moved needs its height moved too.
        marks.push_back(lay_in_box(kBullet, 910, y, 970, y + 60));
    }
    return marks;
}

// A page under a heading that begins with the drop capital `letter`: the capital comes before
// the page's pictures, and the rest of the heading (in its slot's mark-up) stands beside it, at
// 80, 80 in a box 400 wide, before the page's texts.
PageSpec headed_page(const std::array<int, 3>& sizes, char letter, const char* heading,
                     std::vector<PicturePlacement> pictures, std::vector<PageText> texts) {
    PageSpec s;
    s.sizes = sizes;
    // The capital goes in first, which also means that it is not the one to be lost when
    // page_compose cuts a list that is too long.
    s.pictures.push_back(cap(letter));
    s.pictures.insert(s.pictures.end(), pictures.begin(), pictures.end());
    s.texts.push_back({80, 80, 400, heading});
    s.texts.insert(s.texts.end(), texts.begin(), texts.end());
    return s;
}

const char* const kBenefits =
    "|<T|You can save more of what you earn\n\nYou can contribute up to 16 2/3%\nof your gross "
    "salary, not to\nexceed $9,500 per year\n\nThere's even a catch up provision\nfor prior "
    "years\n\nIn addition to favorable tax treatment\non contributions, 403(b) has tax\ndeferred "
    "growth\n\nContributions under a salary reduction\nagreement are considered wages\nsubject "
    "to FICA tax, and may be\ncredited to the employee's social\nsecurity account for benefit "
    "purposes\n\n";

// Whether the job opened the library (the clean-up closes it only then).
bool g_library_open = false;
// g_layout() holds a pointer to this object during a job, so it has to outlive the pages.
qrv::gfx::Library g_library;

// Begins one of the cover's strips that hold no pictures. Failure is not returned: the error is
// shown, the page is ended again, and the caller asks g_rast().begun() before it draws.
void begin_strip_page(int length_pt) {
    g_rast().set_device(rast_device_from_driver());
    if (const int rc = g_rast().rast_begin_page(length_pt); rc != 0) {
        lay_error_box("Init failure.", rc);
        g_rast().rast_end_page();
        return;
    }
    g_rast().add_fill(2, 0x8000, nullptr);
}

// The library beside the presentation: the current directory, else the program's directory.
std::optional<std::string> library_host_path() {
    // The empty directory gives the bare file name, which means the current directory and is tried
    // first. A directory that happens to bear the library's name is passed over.
    for (const std::string& dir : {std::string(), qrv::g_program_dir}) {
        if (auto host = dos::host_path(dir + kPictureLibrary)) {
            if (std::filesystem::is_regular_file(*host)) {
                return host;
            }
        }
    }
    return std::nullopt;
}

// What the agent's client hopes for in retirement.
PageSpec page_goals() {
    return headed_page(kEvenSizes, 'W', "|<T|hat are your retirement goals?", {kRetire},
                       {{110, 150, 400, "|<T|...Travel?"},
                        {170, 200, 400, "|<T|...Sports?"},
                        {230, 250, 400, "|<T|...Leisure?"},
                        {55, 540, 400, "|<T|Reach your goals with a well defined plan!"}});
}

// The income a retirement needs.
PageSpec page_income_needed() {
    return headed_page(kSmallPrintSizes, 'M',
                       "|<T|any people believe they will need 70%-80% of their income before "
                       "retirement to enjoy an adequate retirement...",
                       {kStacks, kLongLine},
                       {{15, 352, 150, "|>S|Income\nBefore\nRetirement"},
                        {315, 335, 150, "|<S|Needed for\nAdequate\nRetirement\nIncome"},
                        {0, 500, 480, "|=T|What makes up a retirement income?"}});
}

// Where a retirement income comes from.
PageSpec page_income_sources() {
    // The figures belong together: 34 + 24 + 2 gives the 60% of the first line, and the 22 and 18
    // of the other two slices complete 100. The slice labels are placed over the picture by hand,
    // so a change of kPie's box means moving them as well.
    return headed_page(kSmallPrintSizes, 'A',
                       "|<T|typical retirement income depends on\nyour own efforts", {kPie},
                       {{0, 470, 480, "|=T|Your efforts provide 60% of the source!"},
                        {0, 510, 480, "|=S|(Social Security Administration Statistics)"},
                        {132, 204, 100, "|=S|Social\nSecurity\n22%"},
                        {102, 276, 100, "|=S|Company\nPension\n18%"},
                        {264, 230, 100, "|=S|Personal\nSavings &\nInvestments\n34%"},
                        {204, 308, 100, "|=S|Part-time\nWork\n24%"},
                        {115, 382, 100, "|=S|Other Means\n2%"}});
}

// Earning and saving over a lifetime.
PageSpec page_lifetime_earning() {
    return headed_page(kEvenSizes, 'Y', "|<T|ou earn money throughout your\nlifetime...", {kYearn},
                       {{80, 140, 400,
                         "|<T|You learn in the early years...\nYou earn in the working "
                         "years...\n\nAre you saving for retirement?"},
                        {0, 440, 480, "|=T|Will you enjoy retirement?"}});
}

// What becomes of a hundred careers.
PageSpec page_retirement_facts() {
    // The four groups add up to the 100 people of the introduction: 25 + 20 + 51 + 4. The remarks
    // in brackets are in the smaller slot S, each 20 points below the line it explains.
    return headed_page(
        {15, 10, 10}, 'P', "|<T|eople work a lifetime but don't reach\ntheir goals...", {kGroup},
        {{80, 210, 400, "|<T|25  die"},
         {80, 234, 400, "|<T|20  earn incomes below poverty level"},
         {80, 274, 400, "|<T|51  are dependent on gov't or others"},
         {80, 314, 400, "|<T|  4  are financially independent"},
         {80, 142, 400,
          "|<S|According to a recent study by the Department of Health\nand Human Services, "
          "for every 100 people starting careers,\nthe following situation exists at age 65:"},
         {113, 254, 350, "|<S|(under $6,000 annually)"},
         {113, 294, 350, "|<S|(median income of $12,000 annually)"},
         {113, 334, 350, "|<S|(over $35,000 annually)"},
         {0, 384, 480,
          "|=S|U.S. Department of Health and Human Services\nSSA Publication #13-11871, June, "
          "1990"}});
}

// One simple difference between success and failure: spend first (page 7) or save first (8).
PageSpec steps_page(bool save_first) {
    // Both pages share one design, and save_first swaps the order of the steps and the closing
    // sentence. The steps stand out because slot T has size 20 here, while the heading uses slot X
    // with 15.
    return headed_page(
        {20, 15, 15}, 'T', "|<X|here's one simple difference\nbetween success and failure...", {},
        {{80, 380, 400,
          save_first ? "|<X|Financially successful people usually\nsave first and "
                       "spend the balance."
                     : "|<X|Most people spend first and save\nwhat's left, if anything!"},
         {120, 210, 400,
          save_first ? "|<T|Step 1:  Save\nStep 2:  Spend" : "|<T|Step 1:  Spend\nStep 2:  Save"}});
}

PageSpec page_spend_first() {
    return steps_page(false);
}

PageSpec page_save_first() {
    return steps_page(true);
}

// The tax-advantaged program.
PageSpec page_tax_program() {
    return headed_page(kEvenSizes, 'T',
                       "|<T|he government offers a special tax\nadvantaged retirement program "
                       "for\nselect employees. 403(b) Plans\ncan increase your retirement\nincome.",
                       {kCapitol}, {});
}

// Who may join a 403(b) plan.
PageSpec page_eligibility() {
    return headed_page(kEvenSizes, 'W', "|<T|ho's eligible for a 403(b) Plan?\nEmployees of...",
                       bullets({2630, 2980, 3330, 3680}),
                       {{80, 154, 400, "|<T|Public schools"},
                        {80, 189, 400, "|<T|State, county, and city hospitals"},
                        {80, 224, 400, "|<T|Tax exempt, non-profit organizations"},
                        {103, 259, 400, "|<T|Charitable organizations"},
                        {103, 294, 400, "|<T|Scientific organizations"},
                        {103, 329, 400, "|<T|Religious organizations"},
                        {103, 364, 400, "|<T|Educational institutions"}});
}

// Pages 11 and 12: two examples each of monthly figures with and without the plan.
PageSpec savings_examples(bool second) {
    // The text heights of the seven table rows. The step is 31 points, except for 47 after the row
    // at 341, whose label takes two lines. Labels, values and ruled lines are all placed from this
    // list.
    constexpr int rows[] = {217, 248, 279, 310, 341, 388, 419};
    std::vector<PicturePlacement> lines;
    for (int row : rows) {
        // A ruled line lies 13 points above each row and is 5 points high: the row at 217 gets the
        // box from 2040 to 2090. With the capital this makes eight pictures on the page, which
        // kMaxPlacements must allow, or the lowest lines are cut off.
        lines.push_back(lay_in_box(kLongLine, 300, (row - 13) * 10, 4800, (row - 13) * 10 + 50));
    }
    std::vector<PageText> texts = {{179, 140, 160, second ? "|=S|Example #3" : "|=S|Example #1"},
                                   {339, 140, 160, second ? "|=S|Example #4" : "|=S|Example #2"}};
    constexpr const char* labels[] = {"|<S|Monthly Gross Salary",
                                      "|<S|403(b) Contribution",
                                      "|<S|Adjusted Salary",
                                      "|<S|Tax 28%",
                                      "|<S|Savings with\nAfter Tax Dollars",
                                      "|<S|Take Home Pay",
                                      "|<S|Increase in\nTake Home Pay"};
    // The 7 here and in the value loop is the length of rows, labels and each value column; a new
    // row has to be added to all of them.
    for (int i = 0; i < 7; ++i) {
        texts.push_back({30, rows[i], 200, labels[i]});
    }
    // Four right-aligned columns of 80 points side by side. The first two belong to the left
    // example, the last two to the right one.
    constexpr int columns[] = {160, 240, 320, 400};
    constexpr const char* heads[] = {"|>S|Without\n403(b) Plan", "|>S|With\n403(b) Plan",
                                     "|>S|Without\n403(b) Plan", "|>S|With\n403(b) Plan"};
    // One inner list per column, from top to bottom. The amounts are fixed texts and are not
    // computed, so a change to one means working out the others. In the first pair, 2,000 less 560
    // tax and 100 savings leaves 1,340; with the plan, 28% of 1,900 is 532, which leaves 1,368.
    // The gain of 28 is the tax on the 100.
    static constexpr const char* first_values[4][7] = {
        {"$2,000", "$0", "$2,000", "$560", "$100", "$1,340", "$0"},
        {"$2,000", "$100", "$1,900", "$532", "$0", "$1,368", "$28"},
        {"$2,000", "$0", "$2,000", "$560", "$250", "$1,190", "$0"},
        {"$2,000", "$250", "$1,750", "$490", "$0", "$1,260", "$70"}};
    static constexpr const char* second_values[4][7] = {
        {"$3,500", "$0", "$3,500", "$980", "$300", "$2,220", "$0"},
        {"$3,500", "$300", "$3,200", "$896", "$0", "$2,304", "$84"},
        {"$3,500", "$0", "$3,500", "$980", "$500", "$2,020", "$0"},
        {"$3,500", "$500", "$3,000", "$840", "$0", "$2,160", "$140"}};
    for (int c = 0; c < 4; ++c) {
        texts.push_back({columns[c], 170, 80, heads[c]});
        for (int r = 0; r < 7; ++r) {
            const char* v = second ? second_values[c][r] : first_values[c][r];
            texts.push_back({columns[c], rows[r], 80, std::string("|>S|") + v});
        }
    }
    texts.push_back({30, 500, 450,
                     "|<S|The amounts shown are for illustrative purposes only; your tax "
                     "results will vary depending upon your personal circumstances. See your "
                     "tax advisor."});
    return headed_page(kSmallPrintSizes, 'Y', "|<T|our savings with a 403(b) Plan:", lines, texts);
}

PageSpec page_savings_examples_1() {
    return savings_examples(false);
}

PageSpec page_savings_examples_2() {
    return savings_examples(true);
}

// The benefits to the client.
PageSpec page_benefits() {
    return headed_page(kEvenSizes, 'B', "|<T|enefits to you:", {}, {{80, 130, 400, kBenefits}});
}

// The cost of waiting, from the slide show's figures.
PageSpec page_cost_of_waiting() {
    // The figures are read when the page is composed, so they must be in g_print_state before the
    // job starts.
    const PlanFields& p = g_print_state.plan;
    const std::string dots(45, '.');
    const auto capital_at = [&](int start_age) {
        // Gives a label of two lines, and the dots follow the second. That is why the matching
        // amounts are drawn 16 points lower than the label, at 248 for 232 and at 295 for 279.
        return qrv::txt_format("%s%2d%s%2d%s", "|<S|Accumulated capital at age ", p.RetireAge,
                               ",\nstarting at age ", start_age, dots.c_str());
    };
    const auto amount = [](std::int32_t value) {
        // The "$" and "," flags are understood by txt_format and are not standard printf, so the
        // string cannot be moved to snprintf. The cast makes the argument match "ld".
        return qrv::txt_format("|>S|%$,ld", static_cast<long>(value));
    };
    return headed_page(
        kSmallPrintSizes, 'T', "|<T|he Cost of Waiting", {kMoney},
        {{80, 170, 400, "|<S|Amount deferred annually.............................."},
         {80, 201, 400, "|<S|Interest Rate Assumed...................................."},
         {80, 232, 400, capital_at(p.CowStartAge)},
         {80, 279, 400, capital_at(p.CowLaterStartAge)},
         {80, 342, 400, "|<S|Cost of waiting 1 year......................................"},
         {270, 170, 150, amount(p.CowAmount)},
         {270, 201, 150, qrv::txt_format("|>S|%4.1f%%", p.CowRateTenths * 0.1)},
         {270, 248, 150, amount(p.CowCapitalNow)},
         {270, 295, 150, amount(p.CowCapitalLater)},
         {270, 342, 150, amount(p.CowCost)}});
}

// The plan's features.
PageSpec page_features() {
    return headed_page(kEvenSizes, 'F',
                       "|<T|eatures of 403(b) Plans:", bullets({1750, 2350, 2950, 3150}),
                       {{80, 150, 400, "|<T|Tax favored contributions"},
                        {80, 170, 400, "|<T|    Pre-tax contributions"},
                        {80, 210, 400, "|<T|Tax favored accumulations"},
                        {80, 230, 400, "|<T|    Deposits accumulate tax deferred"},
                        {80, 270, 400, "|<T|Tax favored lump sum distributions"},
                        {80, 290, 400, "|<T|    May qualify for IRA rollover"},
                        {80, 310, 400, "|<T|    May qualify for transfer to other"},
                        {80, 330, 400, "|<T|    403(b) Plan"}});
}

// The closing page.
PageSpec page_closing() {
    // Built without headed_page, since this page has no drop capital. The logo's box is centred at
    // 2400, the middle of the 480-point text boxes.
    return {kEvenSizes,
            {lay_in_box(kLogo, 1400, 2400, 3400, 4400)},
            {{0, 180, 480, "|=T|403(b) Tax Sheltered Annuity Plans\nfrom"},
             {0, 475, 480, "|=T|We can help you\nreach your retirement goals!"}}};
}

// The composers of pages 2 to 16, in print order.
using PageLayout = PageSpec (*)();
// Page n is entry n - 2, so the order here is the order of printing. If kPageCount is raised
// without a new entry, the array still compiles and its last pointers are null.
constexpr std::array<PageLayout, kPageCount - 1> PAGE_LAYOUTS = {page_goals,
                                                                 page_income_needed,
                                                                 page_income_sources,
                                                                 page_lifetime_earning,
                                                                 page_retirement_facts,
                                                                 page_spend_first,
                                                                 page_save_first,
                                                                 page_tax_program,
                                                                 page_eligibility,
                                                                 page_savings_examples_1,
                                                                 page_savings_examples_2,
                                                                 page_benefits,
                                                                 page_cost_of_waiting,
                                                                 page_features,
                                                                 page_closing};

} // namespace

PageSpec page_spec(int page) {
    // Page 1 also gets the empty spec, because the cover does not come from a table entry. Page 2
    // takes index 0 and page 16 index 14.
    if (page < 2 || page > kPageCount) {
        return PageSpec{};
    }
    return PAGE_LAYOUTS[static_cast<std::size_t>(page - 2)]();
}

std::string page_format_today() {
    const qrv::ConsoleDate d = qrv::console_today();
    return qrv::txt_long_date(d.year, d.month, d.day);
}

// Pairs a page's pictures with the length they are placed on. For the cover this is the last
// strip, the one with a picture, and not the whole sheet.
PagePictures page_pictures(int page) {
    if (page == 1) {
        return {kCoverLogoStripPt, {kLogo}};
    }
    return {kPageLengthPt, page_spec(page).pictures};
}

void page_compose(const PageSpec& spec) {
    lay_load_fonts({0, 0, 0}, spec.sizes);
    // Works on a copy, as the spec is const, and takes at most kMaxPlacements pictures; those
    // beyond are dropped from the end of the list without a message.
    std::vector<PicturePlacement> work(
        spec.pictures.begin(), spec.pictures.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                           spec.pictures.size(), kMaxPlacements)));
    if (lay_place_pictures(work, kPageLengthPt) != 0) {
        return;
    }
    for (const PageText& t : spec.texts) {
        lay_draw_text(t.x, t.y, t.width, 0, t.text);
    }
    // The page is printed before pictures and fonts are released, and out_end_page comes last,
    // when the whole sheet has been sent.
    lay_print_page();
    lay_free_pictures();
    lay_free_fonts();
    qrv::out_end_page();
}

// Builds the text block beside the logo and counts its lines, so that the caller can place it from
// the bottom up. Empty cover fields are skipped and leave no gap: the personal line and three
// fields, one of them empty, give 3 lines. With no lines the block is still "|<S|", so the caller
// tests the count and not the text.
std::string page_cover_block(int& lines) {
    const qrv::ClientConfig& c = qrv::g_config;
    std::string block = "|<S|";
    lines = 0;
    const std::string_view personal = qrv::config_text(c.personalization);
    // A first character that is a blank switches the personal line off, whatever follows it.
    if (!personal.empty() && personal.front() != ' ') {
        block.append(personal);
        block.push_back('\n');
        ++lines;
    }
    for (const auto& field : c.cover) {
        const std::string_view line = qrv::config_text(field);
        if (line.empty()) {
            continue;
        }
        // Exactly this text in a field stands for today's date; a field that merely contains it is
        // printed as it is.
        block.append(line == "MM/DD/YY" ? page_format_today() : std::string(line));
        block.push_back('\n');
        ++lines;
    }
    return block;
}

// Three strips of 270, 230 and 220 points make up one sheet. Each is rasterised separately with
// its own font sizes, and y starts again at the top of each strip. out_end_page is called once,
// after the third, so that the strips stay together.
void page_cover() {
    int lines = 0;
    const std::string block = page_cover_block(lines);
    // Strip 1: the title.
    lay_load_fonts({0, 0, 0}, {20, 20, 20});
    begin_strip_page(270);
    if (g_rast().begun()) {
        lay_draw_text(0, 170, 480, 0, "|=X|The 403(b) Tax Sheltered\nAnnuity Plan");
        lay_print_page();
    }
    lay_free_fonts();
    // Strip 2: the subtitle.
    lay_load_fonts({0, 0, 0}, {15, 15, 15});
    begin_strip_page(230);
    if (g_rast().begun()) {
        lay_draw_text(0, 50, 480, 0, "|=X|We Can Help You\nReach Your\nRetirement Goals");
        lay_print_page();
    }
    lay_free_fonts();
    // Strip 3: the logo and the personal block.
    lay_load_fonts({0, 0, 0}, {10, 10, 10});
    std::vector<PicturePlacement> work = page_pictures(1).pictures;
    if (lay_place_pictures(work, kCoverLogoStripPt) != 0) {
        return;
    }
    if (lines > 0) {
        // Allows 16 points a line and ends the block at 217, just inside the strip of 220: three
        // lines start at 169.
        lay_draw_text(50, 217 - 16 * lines, 300, 0, block);
    }
    lay_print_page();
    lay_free_pictures();
    lay_free_fonts();
    qrv::out_end_page();
}

// Tests whether the current driver's device can take raster pages. If not, the message stays until
// a key is pressed, and the caller gets false.
bool page_printer_ready() {
    if (rast_check_device(rast_device_from_driver()) == RAST_OK) {
        return true;
    }
    qrv::msg_show("The pages are printed as graphics:", "this printer cannot print them.",
                  "Press any key to continue.");
    qrv::err_beep();
    qrv::kbd_get_key();
    qrv::msg_close();
    return false;
}

// Runs at the normal end of a job and also as the handler pushed on the exh stack, so it takes no
// arguments and finds its state in globals. The flag limits the library part to a job that did
// open it.
void page_job_cleanup() {
    lay_free_fonts();
    lay_font_cache_end();
    lay_free_pictures();
    if (g_library_open) {
        g_library = qrv::gfx::Library{};
        g_layout().library = nullptr;
        g_library_open = false;
    }
    g_rast().rast_end_page();
}

void page_print_job() {
    qrv::g_out_notice = 0;
    qrv::out_printing_box("Printing...");
    const auto host = library_host_path();
    // The host path is tested first, so open() is not called without one. On this way out no
    // handler has been pushed yet, so the box and the fonts are released here directly.
    if (!host || g_library.open(*host) != qrv::gfx::ok) {
        lay_error_box("Failure opening library.", 0);
        qrv::out_printing_box_close();
        lay_free_fonts();
        return;
    }
    g_library_open = true;
    g_layout().library = &g_library;
    // Pushed once the library is open and its flag is set, so that an abort from here on gives it
    // back. The level is kept for removing the handler at the end, after the clean-up has run.
    const int level = qrv::exh_push(page_job_cleanup);
    lay_font_cache_begin();
    app_select_all_pages(g_print_state);
    for (int bit = 0; bit < kPageCount; ++bit) {
        // Bit 0 is the cover and bit n is page n + 1: a mask of 0x41 would print pages 1 and 7.
        if ((g_print_state.PageMask >> bit) & 1) {
            if (bit == 0) {
                page_cover();
            } else {
                page_compose(page_spec(bit + 1));
            }
        }
    }
    qrv::out_printing_box_close();
    page_job_cleanup();
    qrv::exh_pop_to(level);
}

} // namespace qrv::tsaxprnt
