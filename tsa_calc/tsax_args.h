// The calculator's arguments: the argument file "args.lst" that another program leaves behind,
// the command line, and the /EXEC= and /EXEARGS= switches that name the program to start when the
// calculator ends.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lib/text/txt_util.h"

namespace tsax {

inline constexpr int kArgSlots = 10;
// The exec vector: the program path, at most 8 values, the end mark.
inline constexpr int kExecVectorEntries = 10;
inline constexpr int kMaxExecValues = kExecVectorEntries - 2;
inline constexpr std::size_t kArgFileLineMax = 255;
// The longest program path the calculator hands over to.
inline constexpr std::size_t kExecPathMax = 80;

using ArgSlots = std::array<std::optional<std::string>, kArgSlots>;

// Reads the argument file into slots 0.. (at most `max` entries), one entry per line with its
// line end removed, then deletes the file. A missing file gives 0 entries and deletes nothing. A
// line longer than 255 characters is skipped whole: cutting it could turn it into another switch.
int args_file_read(const std::filesystem::path& file, ArgSlots& slots, int max);

struct ExecRequest {
    std::string target;              // the /EXEC= value; empty: end normally
    std::vector<std::string> values; // the /EXEARGS= values, at most kMaxExecValues
};

// The command line after the program path: "@ARGS.LST" (any case) reads the argument file first
// (through `read_file`, which fills the slots and returns the count), then the command line fills
// the remaining slots; the switches are taken from the slots in order.
template <typename ReadFile>
ExecRequest process_arguments(const std::vector<std::string>& args, ReadFile&& read_file);

// The switches of the filled slots, up to the first empty one.
ExecRequest scan_switches(const ArgSlots& slots);

// The slots from the command line arguments (after the program path), given `n` slots already
// filled from the argument file.
void fill_slots_from_command_line(const std::vector<std::string>& args, int n, ArgSlots& slots);

template <typename ReadFile>
ExecRequest process_arguments(const std::vector<std::string>& args, ReadFile&& read_file) {
    ArgSlots slots{};
    int n = 0;
    for (const auto& arg : args) {
        if (qrv::txt_equal_nocase(arg, "@ARGS.LST")) {
            n = read_file(slots);
            break;
        }
    }
    fill_slots_from_command_line(args, n, slots);
    return scan_switches(slots);
}

} // namespace tsax
