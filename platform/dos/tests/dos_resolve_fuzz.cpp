// Fuzz target for DOS path resolution against a small fixed host tree: whatever the path, a
// resolved host path stays inside the drive's root, and find records are well formed.
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/dos_path.h"
#include "tests/support/scratch_dir.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Stays active in builds without assert. The abort is what makes the fuzzer keep the input.
void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// The tree: C: and D: with a few names of every kind; made once per process and removed when
// it ends.
const fs::path& tree() {
    static const qrv::test_support::ScratchDir s_scratch("dosfuzz");
    // The initialiser runs on the first call, and the drives stay configured for every later
    // input. The scratch directory is constructed first because the root is taken from it.
    static const fs::path root = [] {
        const fs::path& r = s_scratch.path();
        // The names are picked to collide or need an alias: two that differ only in case, two long
        // directories with the same beginning, one with a leading dot. Each file holds its own
        // relative path.
        for (const char* f : {"c/DATA.QRV", "c/suite/Help File.hlp", "c/suite/tsax", "c/.hidden",
                              "c/Sub Dir/x.txt", "c/sub dir 2/y", "d/A.TXT", "d/a.txt"}) {
            qrv::test_support::write_file(r / f, f);
        }
        qrv::dos::DriveConfig cfg;
        cfg.roots[2] = (r / "c").string();
        cfg.roots[3] = (r / "d").string();
        qrv::dos::configure(cfg);
        return r;
    }();
    return root;
}

bool inside(const std::string& host, const fs::path& root) {
    std::string r = root.string();
    // The character after the prefix must be a slash. Otherwise a sibling such as "/t/c2" would
    // pass as lying inside "/t/c".
    return host == r ||
           (host.size() > r.size() && host.compare(0, r.size(), r) == 0 && host[r.size()] == '/');
}

void check_resolved(const std::string& path) {
    int drive = qrv::dos::path_drive(path);
    // A negative result means that the path names no drive, so it is judged against the root of
    // the current one.
    if (drive < 0) {
        drive = qrv::dos::current_drive();
    }
    auto root = qrv::dos::drive_root(drive);
    if (auto h = qrv::dos::host_path(path)) {
        check(root.has_value() && inside(*h, *root));
        check(qrv::dos::exists(path));
    }
    // A target may name something not yet there, so existence is not required of it, as it is for
    // host_path above.
    if (auto t = qrv::dos::host_target(path)) {
        check(root.has_value() && inside(t->path, *root));
        // The prefix test alone would accept "root/../other", which starts with the root but
        // leaves it.
        check(t->path.find("/../") == std::string::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Must come first, since it configures the drives that the lookups below use.
    tree();
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    int lines = 0;
    while (start <= input.size() && lines++ < 16) {
        std::size_t end = input.find('\n', start);
        std::string line = input.substr(start, end == std::string::npos ? end : end - start);
        check_resolved(line);
        // The first byte of the line also serves as the search attributes, so one input varies
        // both pattern and filter.
        std::uint8_t attrib = line.empty() ? 0 : static_cast<std::uint8_t>(line[0]);
        for (const auto& rec : qrv::dos::find_all(line, attrib)) {
            std::string_view name = rec.name_view();
            // Twelve is the longest 8.3 name: eight letters, the dot and three more.
            check(!name.empty() && name.size() <= 12);
            check(name == "." || name == ".." || qrv::dos::is_short_name(name));
            check(qrv::dos::upper(name) == name);
            // Hidden, system and directory entries may appear only when their bit was asked for.
            // An empty line asks for none, so no record may carry any of the three.
            check((rec.attrib & ~attrib &
                   (qrv::dos::attr_hidden | qrv::dos::attr_system | qrv::dos::attr_directory)) ==
                  0);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return 0;
}
