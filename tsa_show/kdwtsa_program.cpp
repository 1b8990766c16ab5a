#include "tsa_show/kdwtsa_program.h"

#include "lib/startup/exec_switches.h"
#include "lib/startup/startup.h"
#include "lib/trap/trap.h"
#include "lib/window/message_box.h"
#include "platform/dos/dos_error.h"
#include "platform/gfx/kit.h"
#include "tsa_show/plan_values.h"
#include "tsa_show/show_files.h"
#include "tsa_show/slides.h"

#include <cstdlib>

namespace qrv::kdwtsa {

namespace {

// The box for a values file that could not be written (text mode, after the show).
void report_plan_values_not_saved() {
    const char* reason = qrv::err_dos_text(dos::last_error().runtime_errno);
    qrv::msg_show("Unable to save TSAX.QRV:", reason, nullptr);
    qrv::kbd_get_key();
    qrv::msg_close();
}

} // namespace

void KdwtsaRun(const std::string& program_path, const std::vector<std::string>& args) {
    namespace gfx = qrv::gfx;
    RememberProgramDir("KDWTSA.EXE", program_path);
    LoadPlanValues();
    qrv::ExecRequest exec;
    if (!args.empty()) {
        exec = qrv::exec_read_switches(args, kExecLimits);
    }
    gfx::Kit& k = gfx::kit();
    if (k.select_display(gfx::display_vga) == gfx::ok) {
        if (k.enter_graphics() == gfx::ok) {
            StartPresentation(0);
        }
        k.leave_graphics();
    }
    if (SavePlanValues() == 0) {
        // The values typed are still in memory, but nothing may pretend they were kept.
        report_plan_values_not_saved();
        std::exit(3);
    }
    // The show has no text windows: a path too long for its field ends it with code 2 unsaid.
    qrv::sys_chain(exec, qrv::ChainStyle::change_directory_first, qrv::ChainNotice::silent);
}

} // namespace qrv::kdwtsa
