// The body of the calculator's record QRV001T from any bytes: a record that decodes encodes back
// to a record that decodes to the same values.
#include "tsa_calc/allowance_record.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    qrv::tsax::AllowanceRecord r;
    if (!qrv::tsax::decode_allowance(bytes, r)) {
        return 0;
    }
    const qrv::tsax::AllowanceBytes back = qrv::tsax::encode_allowance(r);
    qrv::tsax::AllowanceRecord again;
    if (!qrv::tsax::decode_allowance(back, again) || !(again == r) ||
        qrv::tsax::encode_allowance(again) != back) {
        __builtin_trap();
    }
    return 0;
}
