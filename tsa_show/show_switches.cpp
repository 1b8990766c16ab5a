/*
 * Sorts command-line arguments into an ExecSwitches record by splitting each at its first
 * separator and matching the start of its name.
 */
#include "tsa_show/show_switches.h"

#include <cctype>

namespace kdwtsa {

namespace {

// The argument from its second character on begins with `word` (any case).
bool names(const std::string& arg, const char* word) {
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        // The length test comes first to keep the index inside the argument. Only the argument is
        // converted to upper case, so `word` must already be.
        if (1 + i >= arg.size() ||
            std::toupper(static_cast<unsigned char>(arg[1 + i])) != word[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

ExecSwitches ReadSwitches(const std::vector<std::string>& args) {
    ExecSwitches s;
    const std::size_t count = std::min(args.size(), kMaxSwitchArgs);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& arg = args[i];
        // Only the first separator counts: /EXEC=C:\A.EXE keeps C:\A.EXE whole.
        const std::size_t sep = arg.find_first_of("=:");
        if (sep == std::string::npos) {
            continue;
        }
        const std::string value = arg.substr(sep + 1);
        if (names(arg, "EXEC")) {
            // Each /EXEC= overwrites both fields, so an overlong one also discards an earlier good
            // path, and a later good one clears the flag. 80 characters pass, 81 do not.
            s.path_too_long = value.size() > kExecPathMax;
            s.path = s.path_too_long ? std::string() : value;
        } else if (names(arg, "EXEARGS")) {
            if (s.values.size() < kMaxExecValues) {
                s.values.push_back(value);
            }
        }
        // ARGS and everything else: nothing to do.
    }
    return s;
}

} // namespace kdwtsa
