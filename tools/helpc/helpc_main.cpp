// helpc: compiles help sources into one help file.
//   helpc [--chained] [--slots N] [--width N] -o OUTPUT SOURCE...
// The output is written to a temporary file beside it and renamed into place, so a failed run
// never leaves a half-written help file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/dos/dos_atomic_write.h"
#include "tools/helpc/help_compiler.h"

namespace {

// The exit status is 2 for a bad command line, against 1 for a run that fails while reading,
// compiling or writing, so a build script can tell them apart.
int usage() {
    std::cerr << "usage: helpc [--chained] [--slots N] [--width N] -o OUTPUT SOURCE...\n";
    return 2;
}

// Accepts a decimal number only when at least one digit was read and nothing follows it: "12"
// passes, "12x" and "abc" do not. A value too large for strtoul comes back as ULONG_MAX, which is
// above both limits used here. `out` is overwritten even on failure, so callers copy it only after
// a true result.
bool parse_number(const char* text, unsigned long max, unsigned long& out) {
    char* end = nullptr;
    out = std::strtoul(text, &end, 10);
    return end != text && *end == 0 && out <= max;
}

} // namespace

int main(int argc, char** argv) {
    bool chained = false;
    unsigned long slots = 0;
    qrv::helpc::CompileOptions options;
    std::string output;
    std::vector<std::string> source_paths;
    // An option whose value is missing or refused matches no branch of its own and, since it
    // starts with "-", ends in the usage message; "--slots 70000" goes that way.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        unsigned long n = 0;
        if (arg == "--chained") {
            chained = true;
        } else if (arg == "--slots" && i + 1 < argc && parse_number(argv[i + 1], 0xFFFF, n)) {
            slots = n;
            ++i;
        } else if (arg == "--width" && i + 1 < argc && parse_number(argv[i + 1], 80, n)) {
            options.width = n;
            ++i;
        } else if (arg == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (!arg.starts_with("-")) {
            source_paths.push_back(arg);
        } else {
            return usage();
        }
    }
    if (output.empty() || source_paths.empty()) {
        return usage();
    }
    std::vector<qrv::helpc::SourceFile> sources;
    for (const std::string& path : source_paths) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << path << ": cannot read\n";
            return 1;
        }
        sources.push_back({path, std::string((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>())});
    }
    std::vector<qrv::helpc::CompileError> errors;
    const auto doc = qrv::helpc::parse_help_sources(sources, errors, options);
    if (!doc) {
        for (const auto& e : errors) {
            // An error that carries no file name is shown under the output's name.
            std::cerr << (e.file.empty() ? output : e.file) << ":" << e.line << ": " << e.message
                      << "\n";
        }
        return 1;
    }
    std::vector<std::uint8_t> bytes;
    try {
        // The cast loses nothing because parse_number capped the value at 0xFFFF. Without --slots
        // it stays 0, which lets write_hashed pick the count; the chained layout ignores it.
        bytes = chained ? qrv::helpc::write_chained(*doc)
                        : qrv::helpc::write_hashed(*doc, static_cast<std::uint16_t>(slots));
    } catch (const std::invalid_argument& e) {
        std::cerr << output << ": " << e.what() << "\n";
        return 1;
    }
    // A nonzero result is taken as an errno value and printed through strerror.
    if (const int e = qrv::dos::write_atomically(output, bytes); e != 0) {
        std::cerr << output << ": " << std::strerror(e) << "\n";
        return 1;
    }
    return 0;
}
