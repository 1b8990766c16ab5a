// The program's run: program directory, values, switches, display check, the show, the values
// saved, then the end or the hand-over to the program named by /EXEC=.
#pragma once

#include <string>
#include <vector>

namespace kdwtsa {

// Never returns normally except with the exit code: 0 at a normal end, 2 when the program named
// by /EXEC= cannot be started.
int KdwtsaRun(const std::string& program_path, const std::vector<std::string>& args);

} // namespace kdwtsa
