// The chaining switches by which one program asks another to start it again when it ends:
// /EXEC=PROGRAM names the program, /EXEARGS=VALUE adds one argument for it, /ARGS is known and
// ignored.
//
// The arguments after the program path are taken in order, at most `max_arguments` of them. The
// value is the text after the first "=" or ":"; an argument with neither is ignored. The first
// character is not examined ("/" by convention, any character serves); from the second on the
// name is compared without regard to case over 4 characters with "EXEC", else over 7 with
// "EXEARGS", else over 4 with "ARGS", so a longer name that begins with one of them counts as
// that switch (/EXECUTE=X is EXEC). The last /EXEC= wins; the /EXEARGS= values are kept in
// command-line order, up to the program's `max_values`, and the rest are dropped.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qrv {

// The longest program path handed over to (the path buffer holds 80 characters). A longer one
// is refused rather than cut: cut, it would name a different program.
inline constexpr std::size_t kExecPathMax = 80;

// What one program's buffers hold.
struct ExecLimits {
    std::size_t max_arguments; // arguments after the program path that are looked at
    std::size_t max_values;    // exec vector entries less the program path and the end mark
};

struct ExecRequest {
    std::string ExecPath;            // the last /EXEC= value; empty: end normally
    std::vector<std::string> values; // the /EXEARGS= values in command-line order

    bool exec_path_too_long() const { return ExecPath.size() > kExecPathMax; }
};

ExecRequest exec_read_switches(const std::vector<std::string>& args, ExecLimits limits);

// The argument vector handed to the program: ExecPath as entry 0, then the values.
std::vector<std::string> ExecArgs(const ExecRequest& request);

} // namespace qrv
