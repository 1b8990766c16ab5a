// The participant whose booklet the booklet tests print: the form's defaults at age 28.
#pragma once

#include "tsa_calc/ea_form.h"

namespace qrv::tsax {

inline void set_booklet_participant() {
    g_ea = AllowanceRecord{};
    ea_set_defaults(g_ea);
    g_ea.Age = 28;
}

} // namespace qrv::tsax
