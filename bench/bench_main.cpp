// Runs the benchmarks in one window and sums them up: each figure as a ratio to its floor, the
// median over repetitions that run interleaved in random order, beside its target.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/camera.h"
#include "app/frame.h"
#include "support/test_window.h"

namespace {

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

struct Spread {
    double median = 0.0, low = 0.0, high = 0.0;
};

Spread SpreadOf(std::vector<double> values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    s.low = values.front();
    s.high = values.back();
    return s;
}

// Shows Google Benchmark's own table (aggregates only, when there are repetitions) and keeps
// every repetition's figures for the summary at the end.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    bool ReportContext(const Context &context) override {
        load_before_ = LoadAverage();
        return ConsoleReporter::ReportContext(context);
    }

    void ReportRuns(const std::vector<Run> &runs) override {
        std::vector<Run> shown;
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                std::map<std::string, double> &figures =
                    repetitions_[run.run_name.function_name].emplace_back();
                for (const auto &counter : run.counters) figures[counter.first] = counter.second;
                figures["time"] = run.GetAdjustedRealTime();
            }
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1 || run.error_occurred) {
                shown.push_back(run);
            }
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nOn %ld cores; load average %s before, %s after.\n",
                    sysconf(_SC_NPROCESSORS_ONLN), load_before_.c_str(), LoadAverage().c_str());
        std::printf("Medians of the repetitions, their range in brackets:\n");
        for (const char *mode : {"ambient", "diffuse", "specular"}) {
            const std::string name = std::string("Frame/") + mode;
            if (!Line(std::string("frame, ") + mode, name, "x_floor", 1.15)) continue;
            std::printf("      %.0f us a frame, the floor %.0f us\n", Figure(name, "time").median,
                        Figure(name, "floor_us").median);
        }
        StartupLines("start-up to first frame", "ms", 1.10);
        StartupLines("peak resident memory", "MB", 1.30);
    }

  private:
    Spread Figure(const std::string &benchmark, const std::string &figure) {
        std::vector<double> values;
        for (const auto &figures : repetitions_[benchmark]) {
            const auto found = figures.find(figure);
            if (found != figures.end()) values.push_back(found->second);
        }
        return SpreadOf(values);
    }

    // False when the benchmark did not run (filtered out, or failed). A ratio with no target
    // (0) is shown for comparison only.
    bool Line(const std::string &what, const std::string &benchmark, const std::string &ratio,
              double target) {
        if (repetitions_[benchmark].empty()) {
            std::printf("  %-26s not measured\n", what.c_str());
            return false;
        }
        const Spread s = Figure(benchmark, ratio);
        std::printf("  %-26s %.3fx  [%.3f-%.3f]", what.c_str(), s.median, s.low, s.high);
        if (target > 0.0) {
            std::printf("  target %.2fx: %s", target, s.median <= target ? "met" : "MISSED");
        }
        std::printf("\n");
        return true;
    }

    // A start-up figure ("ms" or "MB") of the program against both minimal programs: the
    // target is against the one that draws nothing; the one that draws a triangle shows how much
    // of the rest any drawing costs.
    void StartupLines(const std::string &what, const std::string &unit, double target) {
        if (!Line(what, "Startup", unit + "_x_minimal", target)) return;
        Line("  against one triangle", "Startup", unit + "_x_triangle", 0.0);
        std::printf("      %.1f %s, minimal_window %.1f %s, minimal_triangle %.1f %s\n",
                    Figure("Startup", unit).median, unit.c_str(),
                    Figure("Startup", "minimal_" + unit).median, unit.c_str(),
                    Figure("Startup", "triangle_" + unit).median, unit.c_str());
    }

    std::string load_before_;
    std::map<std::string, std::vector<std::map<std::string, double>>> repetitions_;
};

}  // namespace

int main(int argc, char **argv) {
    // Defaults that the command line can override: later flags win.
    std::vector<char *> arguments = {argv[0]};
    static char repetitions[] = "--benchmark_repetitions=10";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char min_time[] = "--benchmark_min_time=0.3";
    arguments.insert(arguments.end(), {repetitions, interleaving, min_time});
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;

    OpenTestWindow();
    init();
    reshape(700, 500);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
