// ACE_OUT, the set-up and printed-report program of the ACE Plan presentation: it loads the
// illustrations of the case, runs the Setup and Report Generation forms and at its end starts the
// program named on its command line, or hands over to the screen show from the forms.
#include <cstdio>
#include <string>
#include <vector>

#include "lib/console_port/console_port.h"
#include "platform/diagnostics/diagnostics.h"
#include "source/ace_ui/ace_program.h"

int main(int argc, char** argv) {
    qrv::diagnostics::divert_standard_streams();
    qrv::console_port_install();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return ace::ace_run(argc > 0 ? argv[0] : "", args);
}
