#include "lib/startup/exec_switches.h"

#include "platform/dos/dos_host_setting.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace qrv {

namespace {

// Whether `arg` spells `word` from its second character on, over exactly the word's length and
// without regard to case.
bool names(const std::string& arg, std::string_view word) {
    if (arg.size() < 1 + word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(arg[1 + i])) != word[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

ExecRequest exec_read_switches(const std::vector<std::string>& args, ExecLimits limits) {
    ExecRequest request;
    const std::size_t count = std::min(args.size(), limits.max_arguments);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& arg = args[i];
        const std::size_t sep = arg.find_first_of("=:");
        if (sep == std::string::npos) {
            continue;
        }
        std::string value = arg.substr(sep + 1);
        if (names(arg, "EXEC")) {
            // A host path names the program on the drive that holds it (before the length
            // check: the DOS path is what has to fit).
            request.ExecPath = dos::map_host_path_argument("/EXEC=", value);
        } else if (names(arg, "EXEARGS")) {
            if (request.values.size() < limits.max_values) {
                request.values.push_back(std::move(value));
            }
        }
        // ARGS and anything else: nothing to do.
    }
    return request;
}

std::vector<std::string> ExecArgs(const ExecRequest& request) {
    std::vector<std::string> argv;
    argv.reserve(1 + request.values.size());
    argv.push_back(request.ExecPath);
    argv.insert(argv.end(), request.values.begin(), request.values.end());
    return argv;
}

} // namespace qrv
