// Benchmark of the per-frame star update: the fast UpdateStars against the
// plain UpdateStarsLiteral (every star against all 365 slots), on one filled
// star field at fixed layer angles and a logo-like disc table.
//
// Besides Google Benchmark's own table it prints three lines, from the
// medians of the repetitions, in milliseconds per call:
//
//     update_stars_ms: X
//     literal_scan_ms: Y
//     speedup: Y / X
//
// Run: build-dir/bench/stars/bench_stars (optionally with the usual
// --benchmark_* flags; the three lines need the repetitions' medians).
#include "logo_table.h"

#include "phases.h"
#include "random.h"
#include "star_field.h"
#include "star_update.h"
#include "star_update_literal.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

void PrepareScene() {
    SeedRandom(rng, 20241231);
    FillStarField();
    const float angles[STAR_LAYERS] = {123.4f, 250.1f, 17.9f, 301.3f};
    for (int layer = 0; layer < STAR_LAYERS; ++layer) layerAngle[layer] = angles[layer];
    FillBenchLogoTable(77.0f);
    for (int frame = 0; frame < 20; ++frame) UpdateStars();  // flares in their steady state
}

void BM_UpdateStars(benchmark::State &state) {
    PrepareScene();
    for (auto _ : state) {
        UpdateStars();
        benchmark::ClobberMemory();
    }
}

void BM_UpdateStarsLiteral(benchmark::State &state) {
    PrepareScene();
    for (auto _ : state) {
        UpdateStarsLiteral();
        benchmark::ClobberMemory();
    }
}

constexpr int REPETITIONS = 15;
BENCHMARK(BM_UpdateStars)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS)->MinTime(0.05);
BENCHMARK(BM_UpdateStarsLiteral)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(REPETITIONS)
    ->MinTime(0.05);

// The console table as usual, and the medians kept for the summary lines.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that piped output has clean lines.
    MedianReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &reports) override {
        for (const Run &run : reports) {
            if (run.aggregate_name != "median") continue;
            const double ms = run.GetAdjustedRealTime() * ToMilliseconds(run.time_unit);
            const std::string name = run.run_name.function_name;
            if (name == "BM_UpdateStars") fast = ms;
            if (name == "BM_UpdateStarsLiteral") literal = ms;
        }
        ConsoleReporter::ReportRuns(reports);
    }
    double fast = -1.0;
    double literal = -1.0;

private:
    static double ToMilliseconds(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1e-6;
            case benchmark::kMicrosecond: return 1e-3;
            case benchmark::kMillisecond: return 1.0;
            case benchmark::kSecond: return 1e3;
        }
        return 1.0;
    }
};

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.fast <= 0.0 || reporter.literal <= 0.0) {
        std::fprintf(stderr, "no medians: run both benchmarks with repetitions\n");
        return 1;
    }
    std::printf("update_stars_ms: %.4f\n", reporter.fast);
    std::printf("literal_scan_ms: %.4f\n", reporter.literal);
    std::printf("speedup: %.1f\n", reporter.literal / reporter.fast);
    return 0;
}
