// How fast the formatter produces a typical report line and a field display.
#include "lib/text/txt_format.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

void BM_ReportLine(benchmark::State& state) {
    std::string out;
    std::int32_t amount = 1234567;
    for (auto _ : state) {
        // With amount at 1234567 the second field is "$12,345.67" behind two fill spaces, and the
        // whole line is 59 characters.
        qrv::txt_sprintf(out, "%-20s%$,12.2ld%$,12.2ld%=10s%5d", "Annual premium", amount,
                         -amount / 3, "yes", 42);
        benchmark::DoNotOptimize(out.data());
        // Changes the digits, so successive passes do not format identical input.
        ++amount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReportLine);

void BM_FixedBuffer(benchmark::State& state) {
    char buf[81];
    double value = 3.14159;
    for (auto _ : state) {
        // The `*` takes 20 as width and `p` repeats the "-" after it that often; the first pass
        // writes 42 characters.
        qrv::txt_snprintf(buf, sizeof buf, "%10.2f %e %*p-", value, value, 20);
        benchmark::DoNotOptimize(buf);
        value += 1.0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FixedBuffer);

} // namespace

BENCHMARK_MAIN();
