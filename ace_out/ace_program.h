// The run of the executive-benefit program: start-up, the loading pass over the command line or
// the hand-off files, the Setup and Report Generation forms, the exit sequence and the hand-over
// to the screen show or to the program named on the command line.
#pragma once

#include <string>
#include <vector>

#include "ace_out/ace_command_line.h"

namespace qrv::ace {

inline constexpr char kAceVersion[] = "Version 1.03";

// Runs the program; returns the exit code when it ends without handing over.
int ace_run(const std::string& program_path, const std::vector<std::string>& args);

// The first pass's loading of the illustrations (command line, else the hand-off files).
void main_load_illustrations(const AceCommandLine& line);
// The computing step of every pass.
void main_compute_pass();
// The monochrome test and the cursor shape.
void main_init_cursor();
// The two background windows and the forms until Esc.
void main_run_setup_forms();
// The second ledger build (with the bracket after the defaults) and the version text.
void plan_rebuild_ledger();
void main_set_version_text();
// Saves the case and replaces the program by the screen show "ACE.EXE"; returns when it cannot
// be started.
void main_start_show();

} // namespace qrv::ace
