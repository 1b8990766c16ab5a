// The command line of the executive-benefit program, by position: 1 the mode letter, 2 the life
// illustration or "none", 3 the disability illustration or "none", 4 not read, 5 the program to
// start at the end, 6 and later its arguments.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qrv::ace {

// At most this many arguments are passed on to the program started at the end.
inline constexpr std::size_t kChainArgsMax = 8;

struct AceCommandLine {
    std::vector<std::string> args; // argument 1 first

    // The argument at a position (1..), empty when missing.
    const std::string* at(std::size_t position) const;
    // Argument 1 begins with 'P' or 'p'.
    bool print_mode() const;
    // The argument exists and is not "none" (compared without regard to case).
    bool names_file(std::size_t position) const;
    // Argument 5, empty when missing.
    std::string chain_program() const;
    // The vector the program at the end is started with: `chain_path`, then arguments 6, 7, ...
    // (at most eight).
    std::vector<std::string> chain_vector(const std::string& chain_path) const;
    // The first pass's rewrite of the mode letter: argument 1 begins with 'P' afterwards.
    void set_print_mode();
};

// The base name of a path: without drive, directories and extension.
std::string ace_base_name(const std::string& path);

} // namespace qrv::ace
