// Fuzz target for DOS path and name handling: full paths, the 8.3 form, wildcard matching,
// short aliases and device command words. Checks the rules that must hold for any input.
#include "platform/dos/dos_device.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/dos_path.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Aborts rather than using assert, so the rule is still tested when NDEBUG is defined, and the
// fuzzer sees a failure as a crash.
void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

void check_full_path(const std::string& in) {
    qrv::dos::FullPath fp = qrv::dos::full_path(in);
    if (fp.bad_drive) {
        check(fp.path.empty());
        return;
    }
    check(fp.path.size() >= 3 && fp.path[1] == ':' && fp.path[2] == '\\');
    check(fp.path[0] >= 'A' && fp.path[0] <= 'Z');
    check(fp.path.find('/') == std::string::npos);
    check(fp.path.find('\0') == std::string::npos);
    // No "." or ".." survives and the result is already full.
    std::string body = fp.path.substr(3);
    std::size_t start = 0;
    // The test is <= so that a body ending in a backslash still gives its last, empty part: "A\"
    // is checked as "A" and then "". An empty body gives one empty part.
    while (start <= body.size()) {
        std::size_t end = body.find('\\', start);
        std::string part = body.substr(start, end == std::string::npos ? end : end - start);
        check(part != "." && part != "..");
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // Feeding the result back must change nothing. With no ".." left in it, the second pass has no
    // way to climb above the root.
    qrv::dos::FullPath again = qrv::dos::full_path(fp.path);
    check(again.path == fp.path && !again.above_root);
}

void check_names(const std::vector<std::string>& names) {
    std::vector<std::string> shorts = qrv::dos::short_names(names);
    check(shorts.size() == names.size());
    // The set drops repeats, so equal sizes prove the aliases distinct, even when the same name
    // occurs twice in the input.
    std::set<std::string> unique(shorts.begin(), shorts.end());
    check(unique.size() == shorts.size());
    check(shorts == qrv::dos::short_names(names));
    for (std::size_t i = 0; i < names.size(); ++i) {
        check(qrv::dos::to_fcb(shorts[i]).size() == 11);
        // A name holding wildcards would act as a pattern here, so matching itself is required
        // just of literal names.
        if (!qrv::dos::has_wildcards(names[i])) {
            check(qrv::dos::wildcard_match(names[i], names[i]));
        }
        check(qrv::dos::wildcard_match("*.*", shorts[i]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // At most 64 lines are taken, which bounds the work per input. Empty input still yields one
    // empty line.
    while (start <= input.size() && lines.size() < 64) {
        std::size_t end = input.find('\n', start);
        lines.push_back(input.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // The device and command results are discarded: these calls need only return without crashing.
    for (const auto& l : lines) {
        check_full_path(l);
        (void)qrv::dos::device_name(l);
        (void)qrv::dos::detail::split_command(l);
    }
    if (lines.size() >= 2) {
        (void)qrv::dos::wildcard_match(lines[0], lines[1]);
    }
    check_names(lines);
    return 0;
}
