// Floating-point errors. The floating-point unit raises no signal here: the calculations call
// `fpe_check` at their boundaries, which reports a pending invalid operation, division by zero
// or overflow in a message box and returns to the recovery point.
#pragma once

#include <string>

namespace qrv {

inline constexpr int FPE_INVALID = 129;
inline constexpr int FPE_ZERODIVIDE = 131;
inline constexpr int FPE_OVERFLOW = 132;
inline constexpr int FPE_UNDEFINED = 135;
inline constexpr int FPE_ILLEGAL_ARGUMENT = 136;

// Clears the pending exception flags; returns 1 (the handling is in place).
int fpe_install();
// The text for an error code ("Error code 0x.." for an unknown one).
std::string fpe_text(int code);
// The box: "Floating Point Exception:", the text, "Press any key to continue."; waits for a key.
void fpe_report(int code);
// The code of the pending floating-point exception (0 for none).
int fpe_pending();
// When an exception is pending: fpe_report, the flags cleared, trap_abort.
void fpe_check();
// Reports `code`, clears the flags and returns to the recovery point.
[[noreturn]] void fpe_handler(int code);

} // namespace qrv
