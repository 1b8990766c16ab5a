#pragma once
// Host paths where the system reads a DOS path from outside: the variables QRV, TOLVERN and TOLVER
// and the programs' path arguments may name a host directory or file ("/srv/agent/data"). It is
// shown as a DOS path on the drive whose root holds it most closely (QRVDRIVES).

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace qrv::dos {

// A value beginning with '/' is a host path: its DOS path on the drive whose root holds it most
// closely, the existing components under their DOS names and the rest upper-cased as spelled,
// a trailing '/' kept as '\'. Nothing when no drive holds it. Any other value is returned as it
// is.
std::optional<std::string> dos_path_of_setting(std::string_view value);

// Each variable that holds a host path gets its DOS path instead. A host path on no drive ends
// the program with one line naming the variable and the path, and exit code 3.
void map_host_path_variables(std::initializer_list<const char*> names);

// A path argument of a program: as dos_path_of_setting; a host path on no drive ends the program
// with one line naming `what` and the path, and exit code 3.
std::string map_host_path_argument(std::string_view what, std::string_view value);

} // namespace qrv::dos
