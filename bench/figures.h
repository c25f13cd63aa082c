// What the benchmarks measured, as Google Benchmark sums up their repetitions: for each size,
// benchmark and figure (a counter), the median and the range (min and max) over the
// repetitions. Kept in a plain text file, so that runs in other processes can be put together.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Adds min and max to the statistics that Google Benchmark computes over the repetitions, so
// that the range, like the median, is one of its own aggregates.
benchmark::internal::Benchmark *WithRange(benchmark::internal::Benchmark *benchmark);

struct Spread {
    double median = 0.0, low = 0.0, high = 0.0;
};

class Figures {
  public:
    // statistic: "median", "min" or "max".
    void Add(const std::string &size, const std::string &benchmark, const std::string &figure,
             const std::string &statistic, double value);
    // Whether the benchmark ran at that size and reported this figure.
    bool Has(const std::string &size, const std::string &benchmark,
             const std::string &figure) const;
    Spread Get(const std::string &size, const std::string &benchmark,
               const std::string &figure) const;  // all 0 where there is none

    void Save(const std::string &path) const;
    void AddFrom(const std::string &path);  // what Save wrote, over what is here

  private:
    static std::string Key(const std::string &size, const std::string &benchmark,
                           const std::string &figure, const std::string &statistic);
    double Value(const std::string &key) const;
    std::map<std::string, double> values_;
};

// Shows Google Benchmark's own table and keeps the median, min and max of every counter of
// every benchmark, under the given size. A benchmark run once (no repetitions) has no
// aggregates: its one run is then its median and its range.
class FiguresReporter : public benchmark::ConsoleReporter {
  public:
    FiguresReporter(std::string size, Figures *figures);
    void ReportRuns(const std::vector<Run> &runs) override;

  private:
    std::string size_;
    Figures *figures_;
};
