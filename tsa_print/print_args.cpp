#include "tsa_print/print_args.h"

#include <cctype>

namespace tsaxprnt {

namespace {

// Whether `arg` spells `word` over exactly its length from the second character on.
bool names(const std::string& arg, const char* word) {
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (1 + i >= arg.size() ||
            std::toupper(static_cast<unsigned char>(arg[1 + i])) != word[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

ExecRequest read_switches(const std::vector<std::string>& args) {
    ExecRequest request;
    const std::size_t n = std::min(args.size(), kMaxArguments);
    for (std::size_t k = 0; k < n; ++k) {
        const std::string& arg = args[k];
        const std::size_t sep = arg.find_first_of("=:");
        if (sep == std::string::npos) {
            continue; // no value: not a switch
        }
        const std::string value = arg.substr(sep + 1);
        if (names(arg, "EXEC")) {
            request.target = value;
        } else if (names(arg, "EXEARGS")) {
            if (request.values.size() < kMaxExecValues) {
                request.values.push_back(value);
            }
        }
        // "ARGS" and anything else: ignored.
    }
    return request;
}

} // namespace tsaxprnt
