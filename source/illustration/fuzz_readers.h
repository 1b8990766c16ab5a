// Checks shared by the readers' fuzz targets: whatever the input, a failed read leaves the
// target record exactly as it was.
#pragma once

#include <cstdlib>

namespace qrv::fuzzing {

template <typename Record, typename Read>
void check_unchanged_on_failure(const Record& before, Read read) {
    Record record = before;
    if (!read(record) && !(record == before)) {
        std::abort();
    }
}

} // namespace qrv::fuzzing
