// The switches by which another program asks the printed presentation to start it again at the
// end: /EXEC=PROGRAM and /EXEARGS=VALUE (any first character, the name compared without regard
// to case from the second character on, the value after the first "=" or ":"); /ARGS is known
// and ignored.
#pragma once

#include <string>
#include <vector>

namespace tsaxprnt {

// Arguments after the program path that are looked at.
inline constexpr std::size_t kMaxArguments = 20;
// The exec vector holds the target, up to 20 values and the end mark.
inline constexpr std::size_t kMaxExecValues = 20;
// The longest program path handed over to (ExecPath holds 80 characters).
inline constexpr std::size_t kExecPathMax = 80;

struct ExecRequest {
    std::string target;              // the last /EXEC= value; empty: end normally
    std::vector<std::string> values; // the /EXEARGS= values in command-line order
};

// Reads the switches of the arguments after the program path.
ExecRequest read_switches(const std::vector<std::string>& args);

} // namespace tsaxprnt
