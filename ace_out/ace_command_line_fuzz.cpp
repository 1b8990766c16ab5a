// Any argument list: the positions, the mode rewrite and the chained vector stay in bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ace_out/ace_command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One empty argument exists from the start, so `back()` is valid even for empty input; a zero
    // byte opens the next one.
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }
    qrv::ace::AceCommandLine line{args};
    line.set_print_mode();
    const std::vector<std::string> v = line.chain_vector(line.chain_program());
    // The extra one is the program path in front of the eight arguments.
    if (v.size() > qrv::ace::kChainArgsMax + 1 || (!args.empty() && !line.print_mode())) {
        __builtin_trap();
    }
    // Position 0 and the one past the end are included, where `at` must return null.
    for (std::size_t p = 0; p <= args.size() + 1; ++p) {
        (void)line.names_file(p);
        (void)qrv::ace::ace_base_name(line.at(p) != nullptr ? *line.at(p) : std::string());
    }
    return 0;
}
