// What one print job of the sixteen pages costs: the whole job under the output producer, from
// the picture library to the last byte written to a file, on a supplied driver in each print
// quality. Run by hand from the build tree:
//
//     build/tsa_print/tsaxprnt_benchmark [--benchmark_filter=PSCOLOR]
//
// (the suite directory is the build's own, or QRV_SUITE_DIR). Counters: the job's bytes and the
// font files opened.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "lib/bios/heap_budget.h"
#include "lib/config/client_config.h"
#include "lib/output/output.h"
#include "lib/printer/driver_image.h"
#include "lib/printer/printer_gate.h"
#include "lib/startup/startup.h"
#include "platform/printers/engine.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/suite_dir.h"
#include "tsa_print/page_job.h"
#include "tsa_print/print_state.h"

namespace {

namespace fs = std::filesystem;

const fs::path& suite_dir() {
    static const fs::path dir = fs::absolute(qrv::test_support::suite_dir());
    return dir;
}

// The suite is drive C: and the current directory; the job's file goes to D:.
const fs::path& job_dir() {
    static const qrv::test_support::ScratchDir s_scratch("tsaxprnt_bench");
    static const fs::path dir = [] {
        const fs::path& d = s_scratch.path();
        ::setenv("QRVDRIVES", ("C=" + suite_dir().string() + ";D=" + d.string()).c_str(), 1);
        ::setenv("QRV_DISPLAY", "headless", 1);
        fs::current_path(suite_dir());
        qrv::lib_screen_init();
        qrv::heap_set_budget(-1);
        return d;
    }();
    return dir;
}

bool install(const std::string& file) {
    std::ifstream in(suite_dir() / file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const auto image = qrv::parse_driver_image(bytes);
    if (!image) {
        return false;
    }
    auto engine = qrv::printers::make_engine(
        image->engine, qrv::engine_setup(image->descriptor, image->settings), qrv::prn_raw_putc);
    if (!engine) {
        return false;
    }
    qrv::prn_install_engine(std::move(engine), image->descriptor, image->texts.name, 0);
    return true;
}

void BM_PrintJob(benchmark::State& state, const std::string& driver) {
    const fs::path out = job_dir() / "JOB.PRN";
    if (!install(driver)) {
        state.SkipWithError("the driver cannot be loaded");
        return;
    }
    qrv::g_config.print_quality = static_cast<std::uint8_t>(state.range(0));
    qrv::g_config.output_dest = qrv::OUT_DEST_NAMED;
    const std::string name = "D:\\JOB.PRN";
    qrv::g_config.output_name.fill(0);
    std::copy(name.begin(), name.end(), qrv::g_config.output_name.begin());
    qrv::tsaxprnt::app_select_all_pages(qrv::tsaxprnt::g_print_state);
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(out);
        state.ResumeTiming();
        qrv::out_produce(qrv::tsaxprnt::page_print_job);
        state.PauseTiming();
        bytes = fs::exists(out) ? fs::file_size(out) : 0;
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    fs::remove(out);
}

BENCHMARK_CAPTURE(BM_PrintJob, PSCOLOR, std::string("PSCOLOR.QRD"))
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrintJob, HPPCL5, std::string("HPPCL5.QRD"))
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrintJob, EPSON24, std::string("EPSON24.QRD"))
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
