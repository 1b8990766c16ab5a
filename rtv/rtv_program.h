// The slide show's run, from start-up to the hand-over to SUPRTV.EXE at its end.
#pragma once

#include <string>

#include "lib/store/store_file.h"
#include "rtv/retirement_case.h"

namespace qrv::rtv {

// The case record of this run (zero until the store loads it).
extern RetirementCase g_case;

// The store hooks of the record "QRV0D70": loaded, or created zero-filled; written back whole.
void app_state_load(int drive, qrv::StoreFile& file);
void app_state_save(qrv::StoreFile& file);

// Runs the show and starts SUPRTV.EXE; returns only through the exit (code 0) when that program
// cannot be started.
[[noreturn]] void rtv_run(const std::string& program_path);

} // namespace qrv::rtv
