#pragma once
// Starts a program as the agent's machine would: an argument vector, an environment and a working
// directory, never through a shell. It runs in a session of its own, without a controlling
// terminal, with standard input on the null device. Its standard output and error are kept; a run
// that outlives its time limit is killed with everything it started.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::test_support {

// An environment: a copy of this process's, without the variables the suite's programs read
// (QRV..., TOLVER..., COLOR, ZORURUZAD), so that the machine the tests run on cannot leak into a
// run. set() and unset() change it.
class Environment {
public:
    Environment();
    Environment& set(const std::string& name, const std::string& value);
    Environment& unset(const std::string& name);
    // Removes every variable (a run with only what the test sets, as `env -i` gives).
    Environment& clear();
    std::optional<std::string> get(const std::string& name) const;
    std::vector<std::string> entries() const; // "NAME=value"

private:
    std::map<std::string, std::string> vars_;
};

struct Launch {
    std::filesystem::path program; // the executable; a relative one is taken from `cwd`
    std::vector<std::string> args; // after the program's name
    std::filesystem::path cwd;     // empty: this process's working directory
    Environment env;
    std::chrono::milliseconds time_limit{120000};
};

struct RunResult {
    int exit_code = -1; // -1 when the program did not end by itself
    int signal = 0;     // the signal that ended it, 0 when none
    bool timed_out = false;
    std::chrono::milliseconds elapsed{0};
    std::string out; // its standard output
    std::string err; // its standard error
};

// Runs the program to its end (or its time limit). Throws std::runtime_error when it cannot be
// started at all; a program that is missing gives exit code 127 and a line on `err`.
RunResult run_program(const Launch& launch);

// The executable `name` in the first of the PATH's directories that holds one (a tool a test
// needs, such as a renderer or a terminal multiplexer); nothing when none does.
std::optional<std::filesystem::path> find_on_path(std::string_view name);

} // namespace qrv::test_support
