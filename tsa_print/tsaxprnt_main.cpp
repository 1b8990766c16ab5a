// TSAXPRNT, the printed 403(b) presentation: sixteen graphic pages of pictures and marked-up
// text printed as raster bands through the installed printer driver; F2 and F5 start the
// calculator and the slide show, and at its end it starts the program named by /EXEC=.
#include <cstdio>
#include <string>
#include <vector>

#include "lib/console_port/console_port.h"
#include "platform/diagnostics/diagnostics.h"
#include "platform/dos/dos_host_setting.h"
#include "tsa_print/tsaxprnt_program.h"

int main(int argc, char** argv) {
    qrv::diagnostics::divert_standard_streams();
    // Directories named by host paths are read as DOS paths on the drives that hold them.
    qrv::dos::map_host_path_variables({"QRV", "TOLVERN"});
    qrv::console_port_install();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return qrv::tsaxprnt::tsaxprnt_run(argc > 0 ? argv[0] : "", args);
}
