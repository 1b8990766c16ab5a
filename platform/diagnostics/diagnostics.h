#pragma once
// The platform's own messages: a bad setting, no terminal, no window. The programs reopen their
// standard output and error on the null device at start, so the platform keeps a descriptor of
// the standard error the program was started with and writes there, one line per message.

#include <string_view>

namespace qrv::diagnostics {

// Keeps a descriptor of standard error as it is now (the first call only).
void keep_standard_error();

// keep_standard_error, then standard output and standard error reopened on the null device.
void divert_standard_streams();

// Writes "<program>: <message>" as one line to the kept standard error (to standard error when
// none was kept).
void report(std::string_view message);

// report, then the end of the program with exit code 3.
[[noreturn]] void fail(std::string_view message);

// Puts the kept standard error back on descriptor 2, so that a program started by exec reports
// where this one would have.
void restore_standard_error();

} // namespace qrv::diagnostics
