// The chaining switches of the command line: /EXEC= names the program to start when the show
// ends, /EXEARGS= adds one argument for it, /ARGS is recognised and ignored.
//
// At most the first 20 arguments after the program path are looked at. The value is the text
// after the first "=" or ":"; an argument with neither is ignored. The first character is not
// examined; from the second on the name is compared without regard to case over 4 characters
// with "EXEC", else over 7 with "EXEARGS", else over 4 with "ARGS" (a longer name that begins
// with one of them counts as that switch).
#pragma once

#include <string>
#include <vector>

namespace kdwtsa {

inline constexpr std::size_t kMaxSwitchArgs = 20;
// The exec vector has 20 entries: the program, the values, the end mark.
inline constexpr std::size_t kMaxExecValues = 18;
// The longest program path the show hands over to.
inline constexpr std::size_t kExecPathMax = 80;

struct ExecSwitches {
    std::string path;                // the last /EXEC= value; empty: none
    std::vector<std::string> values; // the /EXEARGS= values in command-line order
    bool path_too_long = false;      // an /EXEC= value longer than kExecPathMax was given last
};

// Reads the switches of the arguments after the program path. A value past the 18th
// /EXEARGS= is dropped; an /EXEC= value longer than 80 characters is refused (it would name a
// different program if it were cut), which leaves no program to start.
ExecSwitches ReadSwitches(const std::vector<std::string>& args);

} // namespace kdwtsa
