// The values file and the state record read from any bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "tsa_print/print_state.h"

// Feeds the same bytes to both decoders. Whatever decodes as a state record must survive encoding
// and a second decoding unchanged; a refused or different result traps, which the fuzzer reports
// as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qrv::tsaxprnt;
    const std::span<const std::uint8_t> bytes(data, size);
    PlanFields plan;
    qrv::decode_plan_values(bytes, plan);
    PrintState state;
    if (decode_print_state(bytes, state)) {
        const PrintStateBytes back = encode_print_state(state);
        PrintState again;
        if (!decode_print_state(back, again) || !(again == state)) {
            __builtin_trap();
        }
    }
    return 0;
}
