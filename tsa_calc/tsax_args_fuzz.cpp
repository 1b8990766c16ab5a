// Fuzzes the argument file reader and the switch scan with arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tsa_calc/tsax_args.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tsax_fuzz_args_" + std::to_string(::getpid()));
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const qrv::ExecRequest r =
        qrv::tsax::process_arguments({"@ARGS.LST", "/EXEARGS=cmd"}, [](qrv::tsax::ArgSlots& slots) {
            return qrv::tsax::args_file_read(file, slots, qrv::tsax::kArgSlots);
        });
    if (r.values.size() > qrv::tsax::kExecLimits.max_values) {
        __builtin_trap();
    }
    std::filesystem::remove(file);
    return 0;
}
