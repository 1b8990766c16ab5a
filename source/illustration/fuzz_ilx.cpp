/*
 * Runs the ILX parser on arbitrary bytes and aborts when a failed read has changed the target
 * record.
 */
#include <cstddef>
#include <cstdint>

#include "source/illustration/fuzz_readers.h"
#include "source/illustration/ilx_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qrv::PolicyIllustration before;
    // Set to recognisable values, so that a failed read which clears the record is noticed too.
    before.FaceAmount = 77;
    before.FileName.set("KEEP.ILX");
    const std::span<const std::uint8_t> file(data, size);
    qrv::fuzzing::check_unchanged_on_failure(before, [&](qrv::PolicyIllustration& p) {
        return qrv::ill_parse_ilx(file, p, qrv::Messages::Show).loaded();
    });
    return 0;
}
