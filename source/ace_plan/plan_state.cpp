/*
 * Moves g_case to and from its store record: loading decodes the bytes and saving encodes them,
 * once the hooks are installed.
 */
#include "source/ace_plan/plan_state.h"

#include "lib/store/store.h"
#include "source/ace_plan/plan_case.h"
#include "source/ace_plan/plan_defaults.h"

namespace qrv::ace {

using namespace qrv;

void app_state_load(int drive, StoreFile&) {
    PlanCaseBytes bytes{}; // a new record is zero-filled
    const int created =
        store_load_or_create(kPlanCaseTag, bytes, kPlanCaseSize, kPlanCaseSize, drive);
    decode_plan_case(bytes, g_case);
    if (created == 1 || g_case.DefaultsApplied == 0) {
        plan_apply_defaults(g_case);
    }
}

void app_state_save(StoreFile& file) {
    PlanCaseBytes bytes = encode_plan_case(g_case);
    // The first two bytes hold the record's size; writing them after encoding replaces whatever
    // the encoder put there.
    put_u16(bytes, 0, kPlanCaseSize);
    store_rewrite(file, kPlanCaseTag, bytes);
}

void plan_install_state_hooks() {
    store_set_app_hooks({app_state_load, app_state_save});
}

} // namespace qrv::ace
