// Speed of path resolution and find over large host directories (every call lists the
// directories on its way, so this is what a picker or a path search pays).
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/tests/temp_tree.h"

#include <benchmark/benchmark.h>

namespace {

// C:\LEVEL1\LEVEL2\LEVEL3 with `width` files (half of them long names) in every directory.
void fill(const qrv::dos_test::TempTree& t, int width) {
    auto dir = t.c();
    for (const char* level : {"level1", "level2", "level3"}) {
        dir /= level;
        for (int i = 0; i < width; ++i) {
            std::string name = (i % 2 == 0) ? "file" + std::to_string(i) + ".dat"
                                            : "a long host name " + std::to_string(i) + ".data";
            t.file(dir / name);
        }
    }
}

void BM_ResolvePath(benchmark::State& state) {
    qrv::dos_test::TempTree t;
    fill(t, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(qrv::dos::host_path("C:\\LEVEL1\\LEVEL2\\LEVEL3\\FILE0.DAT"));
    }
}
BENCHMARK(BM_ResolvePath)->Arg(10)->Arg(500);

void BM_FindAll(benchmark::State& state) {
    qrv::dos_test::TempTree t;
    fill(t, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(qrv::dos::find_all("C:\\LEVEL1\\LEVEL2\\LEVEL3\\*.*", 0));
    }
}
BENCHMARK(BM_FindAll)->Arg(10)->Arg(500);

} // namespace

BENCHMARK_MAIN();
