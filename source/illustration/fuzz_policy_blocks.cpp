// Both forms of the block files: the first input byte chooses binary or text.
#include <cstddef>
#include <cstdint>

#include "source/illustration/fuzz_readers.h"
#include "source/illustration/policy_blocks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no form to choose, and size - 1 below would wrap around.
    if (size == 0) {
        return 0;
    }
    // The lowest bit decides: 0x01 reads the rest as text, 0x02 as binary. The byte itself is not
    // part of the file.
    const qrv::BlockForm form = (data[0] & 1) != 0 ? qrv::BlockForm::Text : qrv::BlockForm::Binary;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    qrv::PolicyIllustration before;
    before.FaceAmount = 77;
    before.FileName.set("KEEP.ASD");
    qrv::fuzzing::check_unchanged_on_failure(before, [&](qrv::PolicyIllustration& p) {
        return qrv::ill_parse_policy_blocks(file, p, form, qrv::Messages::Show).loaded();
    });
    return 0;
}
