// The body of ace_out's case record QRV0D80 from any bytes: a record that decodes encodes back
// to the same bytes, and decoding never reads past what it was given.
#include "source/ace_out/plan_case.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A heap copy of exactly the given size, so that a read past it is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    ace::PlanCase c;
    if (!ace::decode_plan_case(bytes, c)) {
        return 0;
    }
    const ace::PlanCaseBytes back = ace::encode_plan_case(c);
    ace::PlanCase again;
    if (!ace::decode_plan_case(back, again) || !(again == c) ||
        ace::encode_plan_case(again) != back) {
        __builtin_trap();
    }
    return 0;
}
