// The case record's hooks of the record store: loaded (or created zero-filled) while DATA.QRV
// is opened at start-up, written back in place whenever the store saves.
#pragma once

#include "lib/store/store_file.h"

namespace qrv::ace {

// Loads "QRV0D80" into g_case, or creates it zero-filled; a new record, or one whose defaults
// were never applied, gets plan_apply_defaults.
void app_state_load(int drive, qrv::StoreFile& file);
// Writes g_case over the record where store_find leaves the file; nothing when it is absent.
void app_state_save(qrv::StoreFile& file);
// store_set_app_hooks with the two above.
void plan_install_state_hooks();

} // namespace qrv::ace
