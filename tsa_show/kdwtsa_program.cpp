#include "tsa_show/kdwtsa_program.h"

#include "lib/startup/program_dirs.h"
#include "platform/dos/dos_exec.h"
#include "platform/gfx/kit.h"
#include "tsa_show/plan_values.h"
#include "tsa_show/show_files.h"
#include "tsa_show/show_switches.h"
#include "tsa_show/slides.h"

namespace kdwtsa {

int KdwtsaRun(const std::string& program_path, const std::vector<std::string>& args) {
    namespace gfx = qrv::gfx;
    RememberProgramDir("KDWTSA.EXE", program_path);
    LoadPlanValues();
    ExecSwitches exec;
    if (!args.empty()) {
        exec = ReadSwitches(args);
    }
    gfx::Kit& k = gfx::kit();
    if (k.select_display(gfx::display_vga) == gfx::ok) {
        if (k.enter_graphics() == gfx::ok) {
            StartPresentation(0);
        }
        k.leave_graphics();
    }
    SavePlanValues();
    if (exec.path.empty()) {
        // An /EXEC= path too long for its field names a program that cannot be started.
        return exec.path_too_long ? 2 : 0;
    }
    std::vector<std::string> argv;
    argv.push_back(exec.path);
    argv.insert(argv.end(), exec.values.begin(), exec.values.end());
    if (qrv::dir_chdir_to_path(exec.path)) {
        dos::run_exit_routines();
        dos::exec(exec.path, argv);
    }
    return 2;
}

} // namespace kdwtsa
