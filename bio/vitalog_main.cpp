// VITALOG, the agent biography editor. "CGA" as the first argument (any letter case) edits on
// the 640x200 display. It draws in a window unless QRV_DISPLAY says otherwise.
#include "bio/vitalog_program.h"
#include "lib/console_port/console_port.h"
#include "platform/diagnostics/diagnostics.h"
#include "platform/dos/dos_host_setting.h"
#include "platform/gfx/console_presenter.h"
#include "platform/window/window_backend.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    qrv::diagnostics::divert_standard_streams();
    // Directories named by host paths are read as DOS paths on the drives that hold them.
    qrv::dos::map_host_path_variables({"QRV", "TOLVERN"});
    // A graphics program: its default display is the window.
    qrv::window::register_window_backend("vitalog");
    qrv::console_port_install();
    qrv::gfx::attach_kit_to_console();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return qrv::bio::vitalog_run(argc > 0 ? argv[0] : "", args);
}
