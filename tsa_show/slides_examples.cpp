// Slides 9 to 14: who may join a 403(b) plan, four worked examples of a monthly salary with and
// without a contribution, and the benefits to the participant.
#include "tsa_show/slides.h"

#include <deque>
#include <map>
#include <tuple>

namespace qrv::kdwtsa {

namespace gfx = qrv::gfx;

namespace {

constexpr int kLarge = tl_large;
constexpr int kLargeBar = tl_large | tl_bar;
constexpr int kTable = tl_medium | tl_no_shadow;

// Every text line of this module; one object for each distinct text, place and look, so that
// repeated values are the same object on every slide that shows them.
struct LinePool {
    // A deque, because adding at its end never moves the lines already there. The index and the
    // slides hold plain pointers to them, which a growing vector would leave dangling.
    std::deque<CTextLine> lines;
    std::map<std::tuple<std::string, int, int, int, int>, CTextLine*> index;
    // Looks the line up by all five properties and creates it only if none matches. The same text
    // at another y, or with another flag, is therefore a separate object. Example 1 and example 2
    // both show "$ 2,000" at 381, 145 and get one object between them.
    CTextLine* get(const char* text, int x, int y, int flags, int colour) {
        const auto key = std::make_tuple(std::string(text), x, y, flags, colour);
        if (auto it = index.find(key); it != index.end()) {
            return it->second;
        }
        lines.emplace_back(text, x, y, flags, colour);
        index[key] = &lines.back();
        return &lines.back();
    }
};

// Built at the first call and kept to the end of the program, so the pointers handed out stay good
// for as long as the slides use them.
LinePool& pool() {
    static LinePool p;
    return p;
}

// Unlike the text lines, bullets are not shared: each call makes a new one. The deque again keeps
// the earlier addresses valid.
CBullet* bullet(int x, int y) {
    static std::deque<CBullet> bullets;
    bullets.emplace_back(x, y, 3, gfx::filled_outline, 15, 15);
    return &bullets.back();
}

// These lists hold pointers only and own nothing. They are filled once before main, and the build
// functions below merely hand them to their slides.
std::vector<CShowElement*> s_eligibility;
std::vector<CShowElement*> s_examples[4];
std::vector<CShowElement*> s_benefits;

CExampleTable s_table;
COverlayPicture s_plainS("S.pcx");
CHeadingBackdrop s_headingB("b.pcx");
CLineElement s_dashContribution(400, 195, 447, 195, 1, 0);
CLineElement s_dashIncrease(400, 417, 447, 417, 1, 0);
CLineElement s_dashSavings(525, 315, 570, 315, 1, 0);

// The amounts are ready-made text, padded with spaces, and nothing calculates them. A change to
// one figure must be carried by hand into those that depend on it.
struct ExampleValues {
    const char* number;
    const char* salary;
    const char* tax_left;
    const char* savings_left;
    const char* take_home_left;
    const char* contribution;
    const char* adjusted_right;
    const char* tax_right;
    const char* take_home_right;
    const char* increase;
};

// Example 1 shows how a row hangs together: 28% of 2,000 is 560, and 2,000 - 560 - 100 leaves
// 1,340. With the plan, 2,000 - 100 is 1,900, its tax is 532 and 1,368 remains. The increase is
// 1,368 - 1,340 = 28, which is the tax saved on the contribution of 100.
const ExampleValues kExamples[4] = {
    {"Example # 1:", "$ 2,000", "$    560", "$    100", "$ 1,340", "$    100", "$ 1,900",
     "$    532", "$ 1,368", "$      28"},
    {"Example # 2:", "$ 2,000", "$    560", "$    250", "$ 1,190", "$    250", "$ 1,750",
     "$    490", "$ 1,260", "$      70"},
    {"Example # 3:", "$ 3,500", "$    980", "$    300", "$ 2,220", "$    300", "$ 3,200",
     "$    896", "$ 2,304", "$      84"},
    {"Example # 4:", "$ 3,500", "$    980", "$    500", "$ 2,020", "$    500", "$ 3,000",
     "$    840", "$ 2,160", "$    140"},
};

CShowElement* t(const char* text, int x, int y, int colour = 0) {
    return pool().get(text, x, y, kTable, colour);
}

void InitEligibilityElements() {
    LinePool& p = pool();
    CShowElement* wait = &g_slideEndWait;
    s_eligibility = {&g_headingW,
                     p.get("ho's eligible for a 403(b) Plan?", 92, 20, kLarge, 14),
                     p.get("Employees of...", 92, 50, kLarge, 14),
                     p.get("Public schools", 92, 100, kLarge, 15),
                     p.get("State, county, and city hospitals", 92, 150, kLarge, 15),
                     p.get("Tax exempt, non-profit organizations", 92, 200, kLarge, 15),
                     bullet(132, 263),
                     p.get("Charitable organizations", 149, 250, kLarge, 15),
                     bullet(132, 313),
                     p.get("Scientific organizations", 149, 300, kLarge, 15),
                     bullet(132, 363),
                     p.get("Religious organizations", 149, 350, kLarge, 15),
                     bullet(132, 413),
                     p.get("Educational institutions", 149, 400, kLarge, 15),
                     wait};
}

// Builds the four lists from one pattern. The single wait object is entered many times, and each
// entry ends a step, so the left column is revealed row by row before the right one begins.
void InitExampleElements() {
    CShowElement* wait = &g_slideEndWait;
    for (int i = 0; i < 4; ++i) {
        const ExampleValues& v = kExamples[i];
        s_examples[i] = {
            &g_headingS,
            &s_table,
            pool().get(v.number, 92, 53, kLarge, 14),
            t("Without 403(b) Plan", 262, 108),
            t("Monthly Gross Salary", 154, 145),
            t(v.salary, 381, 145),
            t("403(b) Contribution", 154, 185),
            t("Adjusted Salary", 154, 225),
            t(v.salary, 381, 225),
            &s_dashContribution,
            wait,
            t("Tax 28%", 154, 265),
            t(v.tax_left, 381, 265),
            wait,
            t("Savings with", 154, 305),
            t("After Tax Dollars", 154, 325),
            t(v.savings_left, 381, 305, 4),
            wait,
            t("Take Home Pay", 154, 365),
            t(v.take_home_left, 381, 365),
            wait,
            t("Increase in", 154, 398),
            t("Take Home Pay", 154, 418),
            &s_dashIncrease,
            wait,
            &s_plainS,
            t("403(b) Plan", 465, 108),
            t(v.salary, 504, 145),
            wait,
            t(v.contribution, 504, 185, 4),
            wait,
            t(v.adjusted_right, 504, 225),
            wait,
            t(v.tax_right, 504, 265),
            wait,
            &s_dashSavings,
            t(v.take_home_right, 504, 365),
            wait,
            t(v.increase, 504, 407),
            wait,
        };
    }
}

void InitBenefitsElements() {
    LinePool& p = pool();
    struct L {
        const char* text;
        int y;
    };
    // Lines of one sentence are 34 apart, as in 132, 166, 200; a larger gap starts a new point.
    const L first[] = {
        {"You can save more of what you earn", 77},
        {"You can contribute up to 16 2/3%", 132},
        {"of your gross salary, not to", 166},
        {"exceed $9,500 per year", 200},
        {"There's even a catch up provision", 260},
        {"for prior years", 294},
        {"In addition to favorable tax treatment", 356},
        {"on contributions, 403(b) has tax ", 390},
        {"deferred growth", 424},
    };
    // This text replaces the first without redrawing the slide. The blank rows stand at the y of
    // the old lines from 132 to 424 and wipe them, while the old line at 77 is covered by the new
    // one there. Order matters: the blank at 132 comes before the new line at 111, since the rows
    // lie close enough that a later blank could cut into fresh text.
    const L second[] = {
        {"In addition to favorable tax treatment", 77},
        {"                                ", 132},
        {"on contributions, 403(b) has tax ", 111},
        {"                            ", 166},
        {"deferred growth", 145},
        {"                      ", 200},
        {"Contributions under a salary reduction", 205},
        {"                                 ", 260},
        {"agreement are considered wages", 239},
        {"               ", 294},
        {"subject to FICA tax, and may be", 273},
        {"                                      ", 356},
        {"credited to the employee's social", 307},
        {"                                 ", 390},
        {"security account for benefit purposes.", 341},
        {"               ", 424},
    };
    s_benefits = {&s_headingB, p.get("enefits to you:", 92, 20, kLarge, 14)};
    for (const L& l : first) {
        s_benefits.push_back(p.get(l.text, 92, l.y, kLarge, 15));
    }
    // The reader needs this pause, because the next entries overwrite the lines just shown.
    s_benefits.push_back(&g_slideEndWait);
    for (const L& l : second) {
        s_benefits.push_back(p.get(l.text, 92, l.y, kLargeBar, 15));
    }
    s_benefits.push_back(&g_slideEndWait);
}

// Slides 9 to 14 stand in a row: each links to the one after it and the one before.
void build_in_row(int slide, const std::vector<CShowElement*>& elements) {
    // link_slide takes the next slide first and the previous one second: slide 12 gets 13 and 11.
    Slide(slide)->Reset();
    add_elements(slide, elements);
    link_slide(slide, slide + 1, slide - 1);
}

// The module's initialisers run before main, in this order.
const bool s_initialised = [] {
    // Objects in one file are initialised from top to bottom, so this block has to stay below the
    // elements and tables it uses.
    InitEligibilityElements();
    InitExampleElements();
    InitBenefitsElements();
    return true;
}();

} // namespace

// Draws what the four examples have in common; the figures and row labels are separate elements
// that follow on the slide and must come later, or the panel would cover them.
int CExampleTable::Show() {
    DrawHeading({"ample savings without a 403(b) Plan:"}, 0);
    show_shadowed_panel(113, 101, 613, 458, 6);
    // Each rule lies 30 below the last text line of its row: 145 gives 175. The savings row has
    // two lines, at 305 and 325, hence the wider step from 295 to 355.
    for (const int y : {175, 215, 255, 295, 355}) {
        CLineElement rule(152, y, 576, y, 1, 0);
        rule.Show();
    }
    // This box frames the increase row, whose texts lie between y 398 and 418.
    CPanel result(145, 395, 585, 442, 15);
    result.SetFrameColor(0);
    result.Show();
    qrv::kbd_flush();
    m_shown = 1;
    return 1;
}

void BuildEligibilitySlide() {
    (void)s_initialised;
    build_in_row(9, s_eligibility);
}

void BuildExampleSlide1() {
    // The example index counts from 0, so slide 10 + i shows s_examples[i].
    build_in_row(10, s_examples[0]);
}
void build_example_slide2() {
    build_in_row(11, s_examples[1]);
}
void build_example_slide3() {
    build_in_row(12, s_examples[2]);
}
void BuildExampleSlide4() {
    build_in_row(13, s_examples[3]);
}

void BuildBenefitsSlide() {
    build_in_row(14, s_benefits);
}

} // namespace qrv::kdwtsa
