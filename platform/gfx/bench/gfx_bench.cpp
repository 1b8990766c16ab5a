// Speed of the kit's screen work at 640x480 against one frame of a 60 Hz display (16.7 ms):
// a full-screen copy, a full-screen transparent compose, and one frame of each effect (the
// effect's whole run divided by its frames, set-up included).
//   qrv_platform_gfx_benchmark [--benchmark_filter=...]
// The counter "per_frame" is the time of one operation or effect frame.
#include "platform/gfx/bitmap.h"
#include "platform/gfx/effects.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qrv::gfx;

Bitmap pattern(std::uint8_t base) {
    Bitmap bm(640, 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            bm.set(x, y, static_cast<std::uint8_t>((base + x / 8 + y / 8) & 15));
        }
    }
    return bm;
}

// per_frame: the time of one operation (one effect frame), to set against the 16.7 ms of a
// 60 Hz frame.
void report(benchmark::State& state, double operations) {
    state.counters["per_frame"] =
        benchmark::Counter(operations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void FullScreenCopy(benchmark::State& state) {
    const Bitmap src = pattern(3);
    Bitmap dst(640, 480);
    for (auto _ : state) {
        blit(dst, 0, 0, src, src.bounds());
        benchmark::DoNotOptimize(dst.row(0));
    }
    report(state, static_cast<double>(state.iterations()));
}
BENCHMARK(FullScreenCopy)->Unit(benchmark::kMicrosecond);

void TransparentCompose(benchmark::State& state) {
    const Bitmap src = pattern(5); // every 16th cell diagonal is the key colour 13
    Bitmap dst(640, 480);
    for (auto _ : state) {
        blit_keyed(dst, 0, 0, src, src.bounds(), 13);
        benchmark::DoNotOptimize(dst.row(0));
    }
    report(state, static_cast<double>(state.iterations()));
}
BENCHMARK(TransparentCompose)->Unit(benchmark::kMicrosecond);

void EffectFrame(benchmark::State& state) {
    const int effect = static_cast<int>(state.range(0));
    const Bitmap src = pattern(9);
    Bitmap dst(640, 480);
    long frames = 0;
    for (auto _ : state) {
        const Transition t(effect, Grain{8, 8, 2}, 640, 480);
        for (int k = 0; k < t.frames(); ++k) {
            t.apply(k, dst, 0, 0, src, 0, 0);
        }
        frames += t.frames();
        benchmark::DoNotOptimize(dst.row(0));
    }
    report(state, static_cast<double>(frames));
    state.SetLabel(std::to_string(frames / static_cast<long>(state.iterations())) + " frames");
}
BENCHMARK(EffectFrame)->DenseRange(0, effect_count - 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
