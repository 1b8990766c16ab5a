// The seventeen slides: their page classes, animated pictures, key handlers and builders, and
// the show driver that loads the fonts and the picture library, builds the slides and runs them.
#pragma once

#include "tsa_show/fields.h"
#include "tsa_show/slide_elements.h"

#include <vector>

namespace qrv::kdwtsa {

// The texts of the title and closing slides; the long status line on the title slide (1), the
// short one on the closing slide (0).
class CTitlePage : public CTextStyle {
public:
    explicit CTitlePage(int status_line) : m_statusLine(static_cast<std::int16_t>(status_line)) {}
    int Show() override;
    std::int16_t m_statusLine;
};

// The key wait of the title and closing slides: D and O jump to slides 6 and 8, P and E hand
// over to the printed presentation and the calculator.
class CTitleKeyHandler : public CKeyWait {
public:
    // The slide it stands on and the previous link that slide's builder gives it (-1: none),
    // as slide numbers from 1.
    CTitleKeyHandler(int slide, int built_previous)
        : m_slide(slide), m_builtPrevious(built_previous) {}
    int Show() override;
    int m_slide;
    int m_builtPrevious;
};

class CIncomeNeedPage : public CTextStyle {
public:
    int Show() override;
};
class CIncomeSourcesPage : public CTextStyle {
public:
    int Show() override;
};

// A library picture that rises in a column from start y up to end y.
class CRisingPicture : public CEffectPicture {
public:
    CRisingPicture(const char* name, int x, int start_y, int end_y, int step)
        : m_x(static_cast<std::int16_t>(x)), m_startY(static_cast<std::int16_t>(start_y)),
          m_endY(static_cast<std::int16_t>(end_y)), m_step(static_cast<std::int16_t>(step)),
          m_pictureName(name) {}
    int Show() override;
    // The y of every step, first to last.
    std::vector<int> Steps() const;
    std::int16_t m_x, m_startY, m_endY, m_step;
    const char* m_pictureName;
};

class CLifetimePage : public CTextStyle {
public:
    int Show() override;
};

// A picture file revealed from the bottom of its box upward.
class CRevealPicture : public CShowElement {
public:
    CRevealPicture(const char* name, int x1, int y1, int x2, int y2)
        : m_x1(static_cast<std::int16_t>(x1)), m_y1(static_cast<std::int16_t>(y1)),
          m_x2(static_cast<std::int16_t>(x2)), m_y2(static_cast<std::int16_t>(y2)), m_name(name) {}
    int Show() override;
    // The rows of every step (the top of the part shown), first to last.
    std::vector<int> Steps() const;
    std::int16_t m_x1, m_y1, m_x2, m_y2;
    const char* m_name;
};

// The spend and save pictures changing places.
class CSpendSaveAnimation : public CShowElement {
public:
    int Show() override;
};

class CExampleTable : public CTextStyle {
public:
    int Show() override;
};

class CCostOfWaitingPage : public CTextStyle {
public:
    int Show() override;
};

class CCostOfWaitingForm : public CForm {
public:
    int Recalculate() override;
};

// Heading backdrops that several slides share: "W.pcx" (slides 2 and 9), "s.pcx" (slides 10 to
// 13), "T.pcx" (slides 7, 8 and 15).
extern CHeadingBackdrop g_headingW;
extern CHeadingBackdrop g_headingS;
extern CHeadingBackdrop g_headingT;

// The cells of the Cost of Waiting form, in Enter order: amount, rate, start age, capital now,
// capital later, cost, later start age.
extern CFieldCell g_cowCells[7];
extern CCostOfWaitingForm g_cowForm;

void BuildTitleSlide();
void BuildGoalsSlide();
void BuildIncomeNeedSlide();
void BuildIncomeSourcesSlide();
void BuildLifetimeSlide();
void BuildStatisticsSlide();
void BuildSaveFirstSlide();
void BuildGovernmentSlide();
void BuildEligibilitySlide();
void BuildExampleSlide1();
void build_example_slide2();
void build_example_slide3();
void BuildExampleSlide4();
void BuildBenefitsSlide();
void BuildCostOfWaitingSlide();
void BuildFeaturesSlide();
void BuildClosingSlide();
void BuildSlides();

// Hand-over to TSAXPRNT.EXE and TSAX.EXE in the current directory with "/EXEC=" and the show's
// own path. They return 0 when the program file is missing; when it exists but cannot be
// started the show ends with exit code 2.
int StartPrintProgram();
int StartCalculatorProgram();

// Appends the elements to slide n (from 1), in showing order.
void add_elements(int n, const std::vector<CShowElement*>& elements);
// Links slide n (from 1) to its neighbours; 0 means none.
void link_slide(int n, int next, int previous);
CSlide* Slide(int n);
// Makes the seventeen empty slides in g_slides; false, with none left, when memory runs out.
bool create_slides();
// Deletes the slides, the last first, and takes them out of the presentation.
void delete_slides();

// The show driver.
int StartPresentation(int flag);
void RunPresentation();

// One frame of the animations' pace (the kit's presenter waits; nothing without one).
void animation_frame();

} // namespace qrv::kdwtsa
