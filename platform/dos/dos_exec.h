// Starting another program in place of this one, and the exit routines.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::dos {

// The host executable of a DOS program path: in the program's directory, a file of that name
// (compared without regard to case) that the host can run, else the suite's lower-case
// executable (TSAXPRNT.EXE -> tsaxprnt). Nothing (error 2, 3 or 15) when neither exists.
std::optional<std::string> resolve_program(std::string_view dos_program);

// Replaces the running program (DOS EXEC with the process ending): the host's current directory
// becomes the current DOS directory, stdio is flushed, and the program gets the argument vector
// exactly as given (argv[0] included) and this process's environment. Returns only when the
// program cannot be started, with last_error() saying why.
void exec(std::string_view dos_program, const std::vector<std::string>& argv);

// Registers a routine to run at exit (atexit). Routines run in reverse order of registration,
// each at most once: at the process's normal end, or earlier through run_exit_routines().
void add_exit_routine(std::function<void()> routine);
// Runs the routines not run yet (latest first) and flushes stdio, without ending the process.
// A routine that throws is ended there; the others still run.
void run_exit_routines();

} // namespace qrv::dos
