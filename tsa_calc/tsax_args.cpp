/*
 * Collects program arguments in a fixed number of slots, from a file with one argument per line or
 * from the command line, and turns the filled slots into an exec request.
 */
#include "tsa_calc/tsax_args.h"

#include <fstream>

namespace qrv::tsax {

int args_file_read(const std::filesystem::path& file, ArgSlots& slots, int max) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return 0;
    }
    int count = 0;
    std::string line;
    while (count < max && count < kArgSlots && std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
            line.pop_back();
        }
        // An overlong line is dropped without using up a slot; an empty line does fill one.
        if (line.size() > kArgFileLineMax) {
            continue;
        }
        slots[count++] = line;
    }
    in.close();
    std::error_code ec;
    // The file serves once: it is removed even if lines were left unread, and a failed removal is
    // ignored.
    std::filesystem::remove(file, ec);
    return count;
}

void fill_slots_from_command_line(const std::vector<std::string>& args, int n, ArgSlots& slots) {
    std::size_t next = 0;
    for (int slot = n; slot < kArgSlots && next < args.size(); ++slot) {
        slots[slot] = args[next++];
    }
}

qrv::ExecRequest scan_switches(const ArgSlots& slots) {
    std::vector<std::string> filled;
    for (const auto& slot : slots) {
        // The first empty slot ends the scan, so slots must be filled without gaps.
        if (!slot) {
            break;
        }
        filled.push_back(*slot);
    }
    return qrv::exec_read_switches(filled, kExecLimits);
}

} // namespace qrv::tsax
