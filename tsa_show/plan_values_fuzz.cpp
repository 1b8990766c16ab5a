// TSAX.QRV as the show reads it: any bytes decode over the defaults, encode again to the same
// leading bytes, and both calculations run on whatever values they hold.
#include "tsa_show/plan_values.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qrv::kdwtsa;
    PlanValues v = default_plan_values();
    const PlanBytes before = encode_plan_values(v);
    const std::span<const std::uint8_t> in(data, size);
    decode_plan_values(in, v);
    const PlanBytes out = encode_plan_values(v);
    for (std::size_t i = 0; i < kPlanValuesSize; ++i) {
        const std::uint8_t want = i < size ? data[i] : before[i];
        if (out[i] != want) {
            std::abort();
        }
    }
    CalcWhatIf(v);
    CalcCostOfWaiting(v);
    if (v.CowLaterStartAge != static_cast<std::int16_t>(v.CowStartAge + 1)) {
        std::abort();
    }
    return 0;
}
