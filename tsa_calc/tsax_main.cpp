// TSAX, the 403(b) exclusion allowance calculator: the participant's form, the five limits, the
// state teachers' estimate and the worksheet booklet; at its end it starts the program named by
// /EXEC= (the program that started it) or ends with exit code 0.
#include <cstdio>
#include <string>
#include <vector>

#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/console_port/console_port.h"
#include "lib/form/field_editors.h"
#include "lib/menu/help_hook.h"
#include "lib/menu/menus.h"
#include "lib/output/output.h"
#include "lib/printer/printer_setup.h"
#include "lib/startup/program_dirs.h"
#include "lib/startup/startup.h"
#include "lib/store/store.h"
#include "lib/trap/trap.h"
#include "lib/window/message_box.h"
#include "platform/diagnostics/diagnostics.h"
#include "platform/dos/dos_host_setting.h"
#include "platform/dos/dos_path.h"
#include "tsa_calc/booklet.h"
#include "tsa_calc/ea_form.h"
#include "tsa_calc/tsax_args.h"
#include "tsa_calc/tsax_program.h"

using namespace qrv;

int main(int argc, char** argv) {
    qrv::diagnostics::divert_standard_streams();
    // Directories named by host paths are read as DOS paths on the drives that hold them.
    dos::map_host_path_variables({"QRV", "TOLVERN"});
    console_port_install();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tsax::tsax_run(argc > 0 ? argv[0] : "", args);
}
