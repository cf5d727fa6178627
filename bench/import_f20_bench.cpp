// import_f20_bench - cost of importing a large "F.20" into the result store.
//
// The benchmark writes its own file into a fresh temporary folder: 99 layers, 60,001 step
// records of 7 x 99 + 4 = 697 values each, written as the engine's list-directed records
// ("  1.2345678E-02", six values to a line, CR LF), about 600 MB. It reports the rate in MB/s of
// the file and the memory that the store holds. The folder is removed at the end.
//
//   build/bench/bench_import_f20 [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/result_store.h"
#include "bench_folder.h"

namespace {

namespace fs = std::filesystem;
using morv::app::DepthScale;
using morv::app::ImportTimeHistories;
using morv::app::ResultStore;
using morv::app::TimeHistoryImport;

constexpr int kLayers = 99;
constexpr long long kSteps = 60001;

// One list-directed value as the engine writes a single-precision number.
void PutValue(std::string& out, float v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 7);
    (void)ec;
    const std::size_t n = static_cast<std::size_t>(end - buf);
    out.append(n < 15 ? 15 - n : 1, ' ');
    out.append(buf, n);
}

class LargeFile {
public:
    LargeFile() : path_(folder_.path() / "F.20") {
        write();
        bytes_ = fs::file_size(path_);
    }
    const fs::path& path() const { return path_; }
    std::uintmax_t bytes() const { return bytes_; }

private:
    void write() {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (!f) throw std::runtime_error("cannot write the benchmark file");
        std::string out;
        out.reserve(std::size_t{1} << 22);
        auto line = [&] { out += "\r\n"; };
        out += " BENCHMARK CASE OF 99 LAYERS";
        line();
        out += " ELCenNS.acc         ";
        line();
        out += "          99          40       60001  4.0000000E-03";
        line();
        for (int i = 0; i < kLayers; ++i) PutValue(out, 1.0f + static_cast<float>(i));
        line();
        const int perRecord = 7 * kLayers + 4;
        for (long long r = 0; r < kSteps; ++r) {
            const double t = 0.004 * static_cast<double>(r);
            PutValue(out, static_cast<float>(t));
            for (int k = 1; k < perRecord; ++k) {
                PutValue(out, static_cast<float>(std::sin(0.7 * t + 0.013 * k) * (1.0 + 0.01 * k)));
                if (k % 6 == 5) line();
            }
            line();
            if (out.size() > (std::size_t{1} << 22)) {
                std::fwrite(out.data(), 1, out.size(), f);
                out.clear();
            }
        }
        std::fwrite(out.data(), 1, out.size(), f);
        std::fclose(f);
    }

    morv::bench::BenchFolder folder_;
    fs::path path_;
    std::uintmax_t bytes_ = 0;
};

LargeFile& File() {
    static LargeFile file;
    return file;
}

void BM_ImportF20(benchmark::State& state) {
    LargeFile& file = File();
    TimeHistoryImport request;
    request.file = file.path();
    request.nl = kLayers;
    request.iwdiv = static_cast<int>(state.range(0));
    request.layDepth.assign(kLayers + 1, 0.0f);
    request.layMidDepth.assign(kLayers + 1, 0.0f);
    std::size_t memory = 0;
    int slots = 0;
    for (auto _ : state) {
        ResultStore store;
        DepthScale depth;
        const auto r = ImportTimeHistories(request, store, depth);
        if (!r.ok()) {
            state.SkipWithError("import failed");
            return;
        }
        memory = store.memoryBytes();
        slots = store.ResStepCount();
        benchmark::DoNotOptimize(store);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.bytes()));
    state.counters["file_MB"] = static_cast<double>(file.bytes()) / 1e6;
    state.counters["store_MB"] = static_cast<double>(memory) / 1e6;
    state.counters["slots"] = slots;
}
BENCHMARK(BM_ImportF20)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
