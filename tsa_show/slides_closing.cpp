// Slide 17, the closing slide, and the hand-over to the printed presentation and the calculator.
#include "tsa_show/plan_values.h"
#include "tsa_show/show_files.h"
#include "tsa_show/slides.h"

#include "platform/dos/dos_exec.h"

#include <cstdlib>

namespace qrv::kdwtsa {

namespace {

CTitlePage s_closingPage(0);
CTitleKeyHandler s_closingKeys(17, 16);

int start_program(const char* file) {
    if (!dos::resolve_program(file)) {
        return 0;
    }
    const std::string arg = "/EXEC=" + ProgramPath;
    if (SavePlanValues() == 0) {
        // The values stay in memory and the show goes on: nothing is handed over unsaved.
        ShowMessageBox("Unable to save TSAX.QRV.");
        return 0;
    }
    dos::run_exit_routines();
    dos::exec(file, {file, arg});
    // The program file is there but cannot be started; the show's objects may already be gone
    // with the exit routines, so the show ends as after a failed hand-over.
    std::exit(2);
}

} // namespace

int StartPrintProgram() {
    return start_program("TSAXPRNT.EXE");
}

int StartCalculatorProgram() {
    return start_program("TSAX.EXE");
}

void BuildClosingSlide() {
    Slide(17)->Reset();
    add_elements(17, {&g_backdropElement, &s_closingPage, &s_closingKeys});
    link_slide(17, 0, 16);
}

} // namespace qrv::kdwtsa
