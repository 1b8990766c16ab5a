// The calculator's run, from start-up to the hand-over at its end.
#pragma once

#include <string>
#include <vector>

#include "lib/store/store_file.h"

namespace qrv::tsax {

// The store hooks of the record "QRV001T".
void app_state_load(int drive, qrv::StoreFile& file);
void app_state_save(qrv::StoreFile& file);

// Runs the calculator; returns the exit code when it ends without handing over.
int tsax_run(const std::string& program_path, const std::vector<std::string>& args);

} // namespace qrv::tsax
