// Fuzzes the argument file reader and the switch scan with arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "tests/support/scratch_dir.h"
#include "tsa_calc/tsax_args.h"

// Each input becomes the argument file's raw bytes, so any mix of line ends, zero bytes and
// overlong lines reaches the reader. The switch after "@ARGS.LST" then competes with the file's
// lines for the ten slots.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const qrv::test_support::ScratchDir s_scratch("tsax_fuzz_args");
    static const std::filesystem::path file = s_scratch / "ARGS.LST";
    qrv::test_support::write_file(file, std::span<const std::uint8_t>(data, size));
    const qrv::ExecRequest r =
        qrv::tsax::process_arguments({"@ARGS.LST", "/EXEARGS=cmd"}, [](qrv::tsax::ArgSlots& slots) {
            return qrv::tsax::args_file_read(file, slots, qrv::tsax::kArgSlots);
        });
    // More values than the limit would overrun the exec vector, so this traps.
    if (r.values.size() > qrv::tsax::kExecLimits.max_values) {
        __builtin_trap();
    }
    std::filesystem::remove(file);
    return 0;
}
