// selected_waves_bench - cost of writing the selected-waves table "ResultW.out".
//
// A store of 99 layers and 65,536 slots (the longest input wave) is filled with smooth
// histories; the table is written with 12 columns (two kinds at the surface and at five
// depths, a usual choice) and with all 600 columns (every kind at every row, the worst case).
// It reports the rate in MB/s of the file and in values per second. The folder is removed at
// the end.
//
//   build/bench/bench_selected_waves [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/selected_waves.h"
#include "bench_folder.h"

namespace {

namespace fs = std::filesystem;
using morv::app::OutWaveSelTable;
using morv::app::ResultStore;
using morv::app::SelectedWavesStatus;
using morv::app::WriteSelectedWaves;

constexpr int kLayers = 99;
constexpr int kSlots = 65536;

const ResultStore& Store() {
    static const ResultStore store = [] {
        ResultStore s(kLayers, kSlots);
        const std::size_t perSlot = static_cast<std::size_t>(9) * (kLayers + 1);
        for (int j = 1; j <= kSlots; ++j) {
            float* v = s.slotValues(j);
            for (std::size_t k = 0; k < perSlot; ++k)
                v[k] = static_cast<float>(std::sin(0.01 * j + 0.013 * static_cast<double>(k)) * (1.0 + 0.01 * k));
        }
        return s;
    }();
    return store;
}

void BM_WriteSelectedWaves(benchmark::State& state) {
    const ResultStore& store = Store();
    OutWaveSelTable sel{};
    int columns = 0;
    if (state.range(0) == 0) {
        for (int row : {1, 20, 40, 60, 80, 100}) sel[1][row] = sel[3][row] = 1;
        columns = 12;
    } else {
        for (int kind = 1; kind <= 6; ++kind)
            for (int row = 1; row <= kLayers + 1; ++row) sel[kind][row] = 1;
        columns = 600;
    }
    morv::bench::BenchFolder tmp;
    const fs::path file = tmp.path() / "ResultW.out";
    for (auto _ : state) {
        if (WriteSelectedWaves(file, store, sel, kLayers, kSlots, 0.01f) != SelectedWavesStatus::Written) {
            state.SkipWithError("the table could not be written");
            return;
        }
    }
    const auto bytes = static_cast<std::int64_t>(fs::file_size(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * columns * kSlots);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["columns"] = columns;
}
BENCHMARK(BM_WriteSelectedWaves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
