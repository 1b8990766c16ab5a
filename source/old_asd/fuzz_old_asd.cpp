/*
 * Feeds arbitrary bytes to the disability parser and checks that a parse which does not load
 * leaves the record as it was.
 */
#include <cstddef>
#include <cstdint>

#include "source/illustration/fuzz_readers.h"
#include "source/old_asd/disability_illustration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qrv::DisabilityIllustration before;
    // A non-zero start makes stray zeroing visible too.
    before.bytes.fill(0x5A);
    before.set_file_name("KEEP");
    const std::span<const std::uint8_t> file(data, size);
    qrv::fuzzing::check_unchanged_on_failure(before, [&](qrv::DisabilityIllustration& d) {
        return qrv::ill_parse_disability(file, d).loaded();
    });
    return 0;
}
