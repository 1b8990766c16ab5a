// The body of ace_out's case record QRV0D80 from any bytes: a record that decodes encodes back
// to the same bytes, and decoding never reads past what it was given.
#include "source/ace_plan/plan_case.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A heap copy of exactly the given size, so that a read past it is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    qrv::ace::PlanCase c;
    if (!qrv::ace::decode_plan_case(bytes, c)) {
        return 0;
    }
    const qrv::ace::PlanCaseBytes back = qrv::ace::encode_plan_case(c);
    qrv::ace::PlanCase again;
    if (!qrv::ace::decode_plan_case(back, again) || !(again == c) ||
        qrv::ace::encode_plan_case(again) != back) {
        __builtin_trap();
    }
    return 0;
}
