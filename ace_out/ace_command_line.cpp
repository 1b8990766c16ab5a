/*
 * Reads the argument list by position counted from 1, while the vector counts from 0. The shift
 * and the bounds check sit in `at`, whose null result the mode, file and program readers turn into
 * a false or empty answer.
 */
#include "ace_out/ace_command_line.h"

#include <algorithm>

#include "lib/text/txt_util.h"

namespace qrv::ace {

const std::string* AceCommandLine::at(std::size_t position) const {
    if (position == 0 || position > args.size()) {
        return nullptr;
    }
    return &args[position - 1];
}

bool AceCommandLine::print_mode() const {
    const std::string* mode = at(1);
    return mode != nullptr && !mode->empty() && (mode->front() == 'P' || mode->front() == 'p');
}

bool AceCommandLine::names_file(std::size_t position) const {
    const std::string* a = at(position);
    return a != nullptr && !qrv::txt_equal_nocase(*a, "none");
}

std::string AceCommandLine::chain_program() const {
    const std::string* a = at(5);
    return a != nullptr ? *a : std::string();
}

std::vector<std::string> AceCommandLine::chain_vector(const std::string& chain_path) const {
    std::vector<std::string> v{chain_path};
    // The path takes one slot, so the size may reach nine: of arguments 6 to 15, only 6 to 13 are
    // passed on.
    for (std::size_t p = 6; p <= args.size() && v.size() <= kChainArgsMax; ++p) {
        v.push_back(args[p - 1]);
    }
    return v;
}

void AceCommandLine::set_print_mode() {
    if (!args.empty()) {
        if (args[0].empty()) {
            args[0].push_back('P');
        } else {
            args[0][0] = 'P';
        }
    }
}

std::string ace_base_name(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/:");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The first dot cuts, so "C:\X\A.B.C" gives "A".
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace qrv::ace
