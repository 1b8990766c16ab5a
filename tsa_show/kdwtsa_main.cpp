// KDWTSA, the 403(b) slide presentation: seventeen slides in VGA graphics with the Cost of
// Waiting worked on screen. The 403(b) values are read from TSAX.QRV at start and written back
// at the end; the program named by /EXEC= is started when the show ends.
#include "lib/console_port/console_port.h"
#include "platform/diagnostics/diagnostics.h"
#include "platform/dos/dos_host_setting.h"
#include "platform/gfx/console_presenter.h"
#include "platform/window/window_backend.h"
#include "tsa_show/kdwtsa_program.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    qrv::diagnostics::divert_standard_streams();
    // Directories named by host paths are read as DOS paths on the drives that hold them.
    qrv::dos::map_host_path_variables({"QRV", "TOLVER"});
    qrv::window::register_window_backend("kdwtsa");
    qrv::console_port_install();
    qrv::gfx::attach_kit_to_console();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    qrv::kdwtsa::KdwtsaRun(argc > 0 ? argv[0] : "", args);
}
