// The 403(b) values of the show, kept in TSAX.QRV in the current directory (the record and its
// codec: source/tsa_values/tsax_values.h), and the two calculations on them: the what-if of the
// early and the late saver, and the Cost of Waiting of slide 15. The three Cost of Waiting inputs
// hold -1 until the first calculation takes the main values.
#pragma once

#include "source/tsa_values/tsax_values.h"

#include <string>

namespace qrv::kdwtsa {

using qrv::decode_plan_values;
using qrv::encode_plan_values;
using qrv::kPlanValuesFile;
using qrv::kPlanValuesSize;
using qrv::PlanBytes;
using qrv::PlanValues;

// The one set of values of the program.
extern PlanValues g_planValues;

// The values of a new file: 65, 7.0 %, 38, $2,000, their what-if results, the Cost of Waiting
// inputs not yet set (-1) and everything else zero.
PlanValues default_plan_values();

// The five what-if fields from RetireAge, RateTenths, CurrentAge and AnnualAmount.
void CalcWhatIf(PlanValues& v);
// The Cost of Waiting: inputs still -1 take the main values (and keep them), then the later
// start age, the capital starting now and one year later, and their difference.
void CalcCostOfWaiting(PlanValues& v);

// Fills g_planValues from the file or, when it cannot be opened, with the defaults; returns 1.
int LoadPlanValues();
// Writes g_planValues as the whole file, atomically: an interruption leaves the old file or the
// new one, never a part. 1, or 0 (the old file as it was, dos::last_error() set) when it cannot
// be written; the values stay in memory either way.
int SavePlanValues();

// The same on any DOS path and values (the functions above use these).
int load_plan_values_from(const std::string& dos_path, PlanValues& v);
int save_plan_values_to(const std::string& dos_path, const PlanValues& v);

} // namespace qrv::kdwtsa
