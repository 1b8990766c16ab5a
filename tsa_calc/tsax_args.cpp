#include "tsa_calc/tsax_args.h"

#include <cctype>
#include <fstream>

namespace tsax {

namespace {

// True when `text` begins with `word`, compared without regard to case.
bool starts_with_ignore_case(const std::string& text, std::size_t from, const char* word) {
    for (std::size_t i = 0; word[i] != '\0'; ++i) {
        if (from + i >= text.size() ||
            std::toupper(static_cast<unsigned char>(text[from + i])) != word[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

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
        if (line.size() > kArgFileLineMax) {
            continue;
        }
        slots[count++] = line;
    }
    in.close();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return count;
}

void fill_slots_from_command_line(const std::vector<std::string>& args, int n, ArgSlots& slots) {
    std::size_t next = 0;
    for (int slot = n; slot < kArgSlots && next < args.size(); ++slot) {
        slots[slot] = args[next++];
    }
}

ExecRequest scan_switches(const ArgSlots& slots) {
    ExecRequest request;
    for (const auto& slot : slots) {
        if (!slot) {
            break;
        }
        const std::string& entry = *slot;
        const std::size_t sep = entry.find_first_of("=:");
        if (sep == std::string::npos) {
            continue;
        }
        const std::string value = entry.substr(sep + 1);
        // The first character ("/" by convention) is not examined.
        if (starts_with_ignore_case(entry, 1, "EXEC")) {
            request.target = value;
        } else if (starts_with_ignore_case(entry, 1, "EXEARGS")) {
            if (request.values.size() < kMaxExecValues) {
                request.values.push_back(value);
            }
        }
    }
    return request;
}

} // namespace tsax
