/*
 * Polls the floating-point status flags and turns a pending error into a message box followed by
 * an abort. The check picks a code, the handler reports it, and control then goes to the recovery
 * point instead of back to the calculation.
 */
#include "lib/trap/fpe.h"

#include "lib/text/txt_format.h"
#include "lib/trap/trap.h"
#include "lib/trap/ui_hooks.h"

#include <cfenv>

namespace qrv {

int fpe_install() {
    std::feclearexcept(FE_ALL_EXCEPT);
    return 1;
}

std::string fpe_text(int code) {
    switch (code) {
    case FPE_INVALID:
        return "Invalid Number";
    case FPE_ZERODIVIDE:
        return "Divide by Zero";
    case FPE_OVERFLOW:
        return "Overflow";
    case FPE_UNDEFINED:
        return "Undefined Operation";
    case FPE_ILLEGAL_ARGUMENT:
        return "Illegal argument for operation.";
    default:
        return txt_format("Error code 0x%x", code);
    }
}

void fpe_report(int code) {
    ui_msg_open();
    ui_msg_at(1, 2, "Floating Point Exception:");
    ui_msg_at(2, 2, fpe_text(code));
    ui_msg_at(3, 2, "Press any key to continue.");
    ui_get_key();
    ui_msg_close();
}

// With several flags set, only the first in this order is reported: division by zero together with
// overflow gives 131. Underflow and inexact results are ignored.
int fpe_pending() {
    if (std::fetestexcept(FE_INVALID))
        return FPE_INVALID;
    if (std::fetestexcept(FE_DIVBYZERO))
        return FPE_ZERODIVIDE;
    if (std::fetestexcept(FE_OVERFLOW))
        return FPE_OVERFLOW;
    return 0;
}

void fpe_handler(int code) {
    fpe_report(code);
    // Cleared before leaving, because the flags are sticky and the next check would report the
    // same error again.
    std::feclearexcept(FE_ALL_EXCEPT);
    trap_abort();
}

void fpe_check() {
    if (const int code = fpe_pending())
        fpe_handler(code);
}

} // namespace qrv
