// A small program that starts, shuts down and chains through the library the way the suite's
// programs do, on the in-memory machine. It writes what it saw to the file named by
// PROBE_REPORT, one "key=value" a line.
//
//   startup_probe [--nomem] [--fill ATTR] [--abort] [NEXT_PROGRAM [STYLE [ARGS...]]]
//
// STYLE: "exit-first" (the default), "change-first" or "no-change".
#include "lib/bios/bios_port.h"
#include "lib/bios/heap_budget.h"
#include "lib/bios/video.h"
#include "lib/startup/startup.h"
#include "lib/store/store.h"
#include "lib/trap/trap.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace qrv;

namespace {

void report(const std::string& line) {
    if (const char* path = std::getenv("PROBE_REPORT")) {
        if (FILE* f = std::fopen(path, "a")) {
            std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
    }
}

std::string hex(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", v);
    return buf;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool nomem = false;
    bool abort_inside = false;
    unsigned fill = 0;
    while (!args.empty() && args.front().rfind("--", 0) == 0) {
        if (args.front() == "--nomem") {
            nomem = true;
        } else if (args.front() == "--abort") {
            abort_inside = true;
        } else if (args.front() == "--fill" && args.size() > 1) {
            fill = static_cast<unsigned>(std::stoul(args[1], nullptr, 16));
            args.erase(args.begin());
        }
        args.erase(args.begin());
    }
    auto& port = static_cast<bios::MemoryPort&>(bios::port());
    port.push_key(0x1C0D); // one key for any box that waits
    if (fill) {
        // What the screen showed before this program started.
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c)
                port.write_cell(r, c, static_cast<std::uint16_t>(fill << 8 | 'x'));
        port.write_cell(12, 79, static_cast<std::uint16_t>(fill << 8 | 'y'));
    }
    if (nomem)
        heap_set_budget(0);

    lib_brk_install();
    lib_screen_init();
    crit_install();
    const int trapped = trap_protect([&] {
        path_program_dir("PROBE.EXE", argv[0]);
        sys_startup();
        report("program_dir=" + g_program_dir);
        report("drive_flags=" + hex(g_drive_flags));
        report("data_dir=" + g_data_dir);
        report("screen_attr=" + hex(g_screen_attr));
        report("cell_0_0=" + hex(port.read_cell(0, 0)));
        report("cell_12_79=" + hex(port.read_cell(12, 79)));
        if (abort_inside)
            trap_abort();
    });
    report("trapped=" + std::to_string(trapped));
    sys_shutdown();
    report("after_shutdown_0_0=" + hex(port.read_cell(0, 0)));

    const std::string next = args.empty() ? std::string() : args[0];
    ChainStyle style = ChainStyle::exit_processing_first;
    if (args.size() > 1 && args[1] == "change-first")
        style = ChainStyle::change_directory_first;
    if (args.size() > 1 && args[1] == "no-change")
        style = ChainStyle::no_directory_change;
    std::vector<std::string> next_argv;
    next_argv.push_back(next);
    for (std::size_t i = 2; i < args.size(); ++i)
        next_argv.push_back(args[i]);
    sys_chain(next, next_argv, style);
}
