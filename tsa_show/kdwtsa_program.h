// The program's run: program directory, values, switches, display check, the show, the values
// saved, then the end or the hand-over to the program named by /EXEC=.
#pragma once

#include "lib/startup/exec_switches.h"

#include <string>
#include <vector>

namespace qrv::kdwtsa {

// The show looks at 20 arguments; its exec vector has 20 entries, so it carries 18 values.
inline constexpr qrv::ExecLimits kExecLimits{20, 18};

// Ends the program: exit code 0 at a normal end, 2 when the program named by /EXEC= cannot be
// started; otherwise that program replaces this one.
[[noreturn]] void KdwtsaRun(const std::string& program_path, const std::vector<std::string>& args);

} // namespace qrv::kdwtsa
