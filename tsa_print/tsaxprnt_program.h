// The printed presentation's run, from start-up to the hand-over at its end.
#pragma once

#include <string>
#include <vector>

#include "lib/startup/exec_switches.h"
#include "lib/store/store_file.h"

namespace qrv::tsaxprnt {

// The program looks at 20 arguments; its exec vector holds the target, 20 values and the end
// mark.
inline constexpr qrv::ExecLimits kExecLimits{20, 20};

// The store hooks of the record "QRV0D90".
void app_state_load(int drive, qrv::StoreFile& file);
void app_state_save(qrv::StoreFile& file);

// Refreshes the plan values of the state record from TSAX.QRV in the current directory:
// 1 when the whole file was read, 0 when it is missing (the saved values stay) or short (the
// values it lacks stay). Either failure is shown in a message box.
int app_read_plan_values();

// F2 and F5: the calculator (with the way back here) and the slide show (without).
void app_run_calculator();
void app_run_slide_show();

// Runs the program; returns the exit code when it ends without handing over.
int tsaxprnt_run(const std::string& program_path, const std::vector<std::string>& args);

} // namespace qrv::tsaxprnt
