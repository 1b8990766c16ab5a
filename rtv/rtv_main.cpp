// RTV, the retirement plan slide show: reads its case from DATA.QRV, shows the slides the case
// selects with the retirement-income summary and the tax-rate entry, writes the case back and
// starts SUPRTV.EXE in its place.
#include <cstdio>

#include "lib/console_port/console_port.h"
#include "platform/diagnostics/diagnostics.h"
#include "platform/dos/dos_host_setting.h"
#include "platform/gfx/console_presenter.h"
#include "platform/window/window_backend.h"
#include "rtv/rtv_program.h"

int main(int argc, char** argv) {
    qrv::window::register_window_backend("rtv");
    qrv::diagnostics::divert_standard_streams();
    // Directories named by host paths are read as DOS paths on the drives that hold them.
    qrv::dos::map_host_path_variables({"QRV", "TOLVERN"});
    qrv::console_port_install();
    qrv::gfx::attach_kit_to_console();
    qrv::rtv::rtv_run(argc > 0 ? argv[0] : "");
}
