// What the store's walks and its crash-safe writes cost: finding a record in a file with the
// suite's records, and one commit (the new file written beside the old, synced and renamed).
#include "lib/store/store.h"
#include "lib/store/store_test_support.h"

#include <benchmark/benchmark.h>

#include <string_view>

namespace {

using namespace qrv;

// A record of `total` bytes: its header, then zeros.
Bytes zero_record(std::string_view tag, std::uint16_t total, std::uint16_t second) {
    Bytes rec(total, 0);
    RecordHeader header;
    header.total = total;
    header.second = second;
    header.set_tag(tag);
    encode_record_header(header, rec);
    return rec;
}

Bytes sample_file() {
    Bytes file = zero_record("QRVCLNT", 869, 691);
    const struct {
        const char* tag;
        std::uint16_t total;
    } records[] = {
        {"QRV0D80", 9125}, {"QRV0D70", 5375}, {"QRV0D90", 67}, {"QRV001T", 81}, {"QRVdrvr", 4000}};
    for (const auto& r : records) {
        const Bytes rec = zero_record(r.tag, r.total, static_cast<std::uint16_t>(r.total - 15));
        file.insert(file.end(), rec.begin(), rec.end());
    }
    const std::uint8_t end[11] = {0, 0, 0, 0, 'Q', 'R', 'V', 'E', 'N', 'D', 'F'};
    file.insert(file.end(), end, end + 11);
    return file;
}

void BM_FindLastRecord(benchmark::State& state) {
    StoreSandbox box;
    write_host_file(box.data_file(), sample_file());
    store_open_file();
    for (auto _ : state)
        benchmark::DoNotOptimize(store_find("QRVdrvr"));
    g_store_handle.close();
}
BENCHMARK(BM_FindLastRecord);

void BM_Commit(benchmark::State& state) {
    StoreSandbox box;
    write_host_file(box.data_file(), sample_file());
    store_open_file();
    const std::uint8_t byte = 1;
    for (auto _ : state) {
        g_store_handle.seek(900);
        g_store_handle.write(&byte, 1);
        benchmark::DoNotOptimize(g_store_handle.commit());
    }
    state.SetBytesProcessed(state.iterations() * g_store_handle.size());
    g_store_handle.close();
}
BENCHMARK(BM_Commit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
