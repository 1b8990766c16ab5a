// Benchmarks of the calculator: start-up to the first screen and the booklet print, each as a
// whole headless run of the program, with the peak memory of the process.
//
//   build/tsa_calc/tsax_benchmark   (run from anywhere; the suite directory is the build's own,
//                                    or QRV_SUITE_DIR)
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/scratch_dir.h"
#include "tests/support/suite_dir.h"

namespace {

namespace fs = std::filesystem;

struct Sandbox {
    qrv::test_support::ScratchDir scratch{"tsax_bench"};
    fs::path root = scratch.path();
    Sandbox() {
        fs::create_directories(root / "c");
        fs::create_directories(root / "snap");
        for (const auto& e : fs::directory_iterator(qrv::test_support::suite_dir())) {
            fs::copy(e.path(), root / "c" / e.path().filename());
        }
        run("Enter Esc Esc"); // the first run's menus, once
    }

    // Runs tsax with the keys; returns the child's peak resident memory in kilobytes.
    long run(const std::string& keys) {
        qrv::test_support::write_file(root / "keys.txt", keys);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::chdir((root / "c").c_str());
            ::setenv("QRVDRIVES", ("C=" + (root / "c").string()).c_str(), 1);
            ::setenv("QRV_DISPLAY", "headless", 1);
            ::setenv("QRV_KEYS", (root / "keys.txt").c_str(), 1);
            ::setenv("QRV_SNAPDIR", (root / "snap").c_str(), 1);
            ::execl("./tsax", "./tsax", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        return usage.ru_maxrss;
    }
};

void BM_StartupToFirstScreen(benchmark::State& state) {
    Sandbox box;
    long peak = 0;
    for (auto _ : state) {
        peak = std::max(peak, box.run("Esc"));
    }
    state.counters["peak_kB"] = static_cast<double>(peak);
}
BENCHMARK(BM_StartupToFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BookletToFile(benchmark::State& state) {
    Sandbox box;
    long peak = 0;
    for (auto _ : state) {
        peak = std::max(peak, box.run("\"45\" Enter Enter Enter Enter Enter \"20\" Enter Enter "
                                      "\"50000\" Enter F8 \"F\" Enter \"C:\\\\B.TXT\" Enter F10 "
                                      "Esc"));
    }
    state.counters["peak_kB"] = static_cast<double>(peak);
}
BENCHMARK(BM_BookletToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
