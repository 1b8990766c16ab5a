/*
 * Converts the print state to and from its fixed-length record and reads plan values from a file.
 * Encoding and decoding use the same literal offsets, so a change to one needs the same change in
 * the other. Decoding and file reading fill a local copy and assign it at the end, so the caller's
 * values are never left half changed.
 */
#include "tsa_print/print_state.h"

#include "platform/bytes/le_bytes.h"

#include <algorithm>
#include <fcntl.h>

namespace qrv::tsaxprnt {

PrintStateBytes encode_print_state(const PrintState& state) {
    PrintStateBytes b{};
    const qrv::PlanBytes plan = qrv::encode_plan_values(state.plan);
    std::copy(plan.begin() + kPlanFieldsFirst, plan.begin() + kPlanFieldsEnd,
              b.begin() + kPlanFieldsFirst);
    // The header takes bytes 0 to 14, in front of the plan fields copied above.
    std::copy(state.header.begin(), state.header.end(), b.begin());
    qrv::put_i16(b, 61, state.MainField);
    qrv::put_u16(b, 63, state.PageMask);
    qrv::put_u16(b, 65, state.MaskWord);
    return b;
}

bool decode_print_state(std::span<const std::uint8_t> bytes, PrintState& state) {
    if (bytes.size() < kPrintStateTotalLength) {
        return false;
    }
    PrintState s;
    std::copy(bytes.begin(), bytes.begin() + kRecordHeaderSize, s.header.begin());
    qrv::decode_plan_values(bytes.first(kPlanFieldsEnd), s.plan);
    s.plan.Reserved = {}; // the record header, kept in `header`
    s.MainField = qrv::get_i16(bytes, 61);
    s.PageMask = qrv::get_u16(bytes, 63);
    s.MaskWord = qrv::get_u16(bytes, 65);
    state = s;
    return true;
}

void app_select_all_pages(PrintState& state) {
    state.PageMask = kAllPages;
    state.MaskWord = 0;
}

PrintState g_print_state;

PlanFileRead read_plan_file(const std::filesystem::path& host_path, PlanFields& plan) {
    PlanFileRead r;
    dos::File f(::open(host_path.c_str(), O_RDONLY | O_CLOEXEC), false, -1);
    if (!f) {
        return r;
    }
    // Only the plan fields are taken; the reserved stretches stay as they were.
    PlanFields read = plan;
    // An empty file that opens gives 0 bytes and short_file, not missing.
    r.bytes = qrv::read_plan_values(f, read);
    read.Reserved = plan.Reserved;
    read.Reserved2 = plan.Reserved2;
    plan = read;
    r.result = r.bytes == kPlanValuesSize ? PlanFileResult::read : PlanFileResult::short_file;
    return r;
}

} // namespace qrv::tsaxprnt
