// A check of a form table against the rules the engine relies on: links to fields that exist,
// labels, values and bars inside the window, values that fit the edit buffer. Programs' tests run
// it over every form they ship.
#pragma once

#include <string>
#include <vector>

#include "lib/form/form_engine.h"

namespace qrv {

// Problems found, one line each ("field 3: next_up 9 is not a field"); empty when the table is
// sound. `rows` and `cols` give the inside of the window the form runs in.
std::vector<std::string> form_table_check(const FormDef& form, int rows, int cols);

} // namespace qrv
