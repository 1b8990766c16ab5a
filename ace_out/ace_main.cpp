// ACE_OUT, the set-up and printed-report program of the ACE Plan presentation: it loads the
// illustrations of the case, runs the Setup and Report Generation forms and at its end starts the
// program named on its command line, or hands over to the screen show from the forms.
#include <cstdio>
#include <string>
#include <vector>

#include "ace_out/ace_program.h"
#include "lib/console_port/console_port.h"
#include "platform/diagnostics/diagnostics.h"
#include "platform/dos/dos_host_setting.h"

int main(int argc, char** argv) {
    qrv::diagnostics::divert_standard_streams();
    // Directories named by host paths are read as DOS paths on the drives that hold them.
    qrv::dos::map_host_path_variables({"QRV", "TOLVERN"});
    qrv::console_port_install();
    std::vector<std::string> args(argv + 1, argv + argc);
    // The illustrations (arguments 2 and 3) and the program to start at the end (5) may be
    // named by host paths.
    for (const std::size_t position : {2u, 3u, 5u}) {
        if (position <= args.size()) {
            args[position - 1] = qrv::dos::map_host_path_argument(
                "argument " + std::to_string(position), args[position - 1]);
        }
    }
    return qrv::ace::ace_run(argc > 0 ? argv[0] : "", args);
}
