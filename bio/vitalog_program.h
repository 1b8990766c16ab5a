// VITALOG, the agent biography editor: reads the biography out of the agent's presentation
// library, edits it on the right half of a graphics screen, and on Esc writes it back.
#pragma once

#include <string>
#include <vector>

namespace qrv::bio {

// Runs the editor; returns the exit code: 0 after a normal save, 3 after any error box or a
// failed write.
int vitalog_run(const std::string& program_path, const std::vector<std::string>& args);

} // namespace qrv::bio
