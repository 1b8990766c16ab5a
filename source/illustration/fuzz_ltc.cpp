// Both forms of the long-term-care files: the first input byte chooses binary or text.
#include <cstddef>
#include <cstdint>

#include "source/illustration/fuzz_readers.h"
#include "source/illustration/ltc_illustration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const qrv::BlockForm form = (data[0] & 1) != 0 ? qrv::BlockForm::Text : qrv::BlockForm::Binary;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    qrv::LtcIllustration before;
    before.Block.DailyBenefit = 77;
    qrv::fuzzing::check_unchanged_on_failure(before, [&](qrv::LtcIllustration& l) {
        return qrv::ltc_parse_file(file, l, form, qrv::Messages::Show).loaded();
    });
    return 0;
}
