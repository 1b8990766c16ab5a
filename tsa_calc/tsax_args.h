// The calculator's arguments: the argument file "args.lst" that another program leaves behind
// and the command line fill ten slots, from which the chaining switches (lib/startup) are read.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lib/startup/exec_switches.h"
#include "lib/text/txt_util.h"

namespace qrv::tsax {

inline constexpr int kArgSlots = 10;
inline constexpr std::size_t kArgFileLineMax = 255;
// The switches are read from the ten slots; the exec vector has 10 entries (the program path, at
// most 8 values, the end mark).
inline constexpr qrv::ExecLimits kExecLimits{kArgSlots, 8};

using ArgSlots = std::array<std::optional<std::string>, kArgSlots>;

// Reads the argument file into slots 0.. (at most `max` entries), one entry per line with its
// line end removed, then deletes the file. A missing file gives 0 entries and deletes nothing. A
// line longer than 255 characters is skipped whole: cutting it could turn it into another switch.
int args_file_read(const std::filesystem::path& file, ArgSlots& slots, int max);

// The command line after the program path: "@ARGS.LST" (any case) reads the argument file first
// (through `read_file`, which fills the slots and returns the count), then the command line fills
// the remaining slots; the switches are taken from the slots in order.
template <typename ReadFile>
qrv::ExecRequest process_arguments(const std::vector<std::string>& args, ReadFile&& read_file);

// The switches of the filled slots, up to the first empty one.
qrv::ExecRequest scan_switches(const ArgSlots& slots);

// The slots from the command line arguments (after the program path), given `n` slots already
// filled from the argument file.
void fill_slots_from_command_line(const std::vector<std::string>& args, int n, ArgSlots& slots);

template <typename ReadFile>
qrv::ExecRequest process_arguments(const std::vector<std::string>& args, ReadFile&& read_file) {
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

} // namespace qrv::tsax
