/*
 * Every figure sits in one map under a key of four words, size, benchmark, figure and statistic,
 * and one number. While benchmarks run, the reporter files each counter there under median, min
 * and max; Get later gathers those three back into one Spread. Between processes the map travels
 * as text, one key and its number a line, which Save writes and AddFrom merges into another map.
 */
#include "figures.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

// These must match the aggregates' names: the median is Google Benchmark's own, the other two are
// what WithRange adds. Get asks for the same three words.
const char *const Statistics[] = {"median", "min", "max"};

double Smallest(const std::vector<double> &values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

double Largest(const std::vector<double> &values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

}  // namespace

benchmark::internal::Benchmark *WithRange(benchmark::internal::Benchmark *benchmark) {
    return benchmark->ComputeStatistics("min", Smallest)->ComputeStatistics("max", Largest);
}

std::string Figures::Key(const std::string &size, const std::string &benchmark,
                         const std::string &figure, const std::string &statistic) {
    // Names hold no spaces: a key reads back as four words.
    return size + " " + benchmark + " " + figure + " " + statistic;
}

void Figures::Add(const std::string &size, const std::string &benchmark, const std::string &figure,
                  const std::string &statistic, double value) {
    values_[Key(size, benchmark, figure, statistic)] = value;
}

// Tells a figure never measured from one measured as 0, which Value cannot.
bool Figures::Has(const std::string &size, const std::string &benchmark,
                  const std::string &figure) const {
    return values_.count(Key(size, benchmark, figure, "median")) != 0;
}

double Figures::Value(const std::string &key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? 0.0 : found->second;
}

Spread Figures::Get(const std::string &size, const std::string &benchmark,
                    const std::string &figure) const {
    Spread s;
    s.median = Value(Key(size, benchmark, figure, "median"));
    s.low = Value(Key(size, benchmark, figure, "min"));
    s.high = Value(Key(size, benchmark, figure, "max"));
    return s;
}

void Figures::Save(const std::string &path) const {
    std::ofstream out(path);
    // 17 significant digits bring any double back from text exactly.
    out.precision(17);
    for (const auto &[key, value] : values_) out << key << " " << value << "\n";
    // A file that could not be opened leaves the stream failed, so this test catches that too.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void Figures::AddFrom(const std::string &path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string size, benchmark, figure, statistic;
        double value = 0.0;
        // An empty or short line stops the reading here; the lines before it have already been
        // added.
        if (!(words >> size >> benchmark >> figure >> statistic >> value)) {
            throw std::runtime_error("not a line of figures in " + path + ": " + line);
        }
        Add(size, benchmark, figure, statistic, value);
    }
}

FiguresReporter::FiguresReporter(std::string size, Figures *figures)
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
      size_(std::move(size)),
      figures_(figures) {}

void FiguresReporter::ReportRuns(const std::vector<Run> &runs) {
    for (const Run &run : runs) {
        // Failed runs leave no figures, but the table below still shows them.
        if (run.error_occurred) continue;
        const std::string &name = run.run_name.function_name;
        for (const char *statistic : Statistics) {
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            // With 10 repetitions, single runs are skipped and the "median" aggregate is kept
            // once, as the median; "mean" matches nothing. A lone run of 40 passes all three
            // times, giving 40, 40 and 40.
            if (aggregate ? run.aggregate_name != statistic : run.repetitions > 1) continue;
            for (const auto &[figure, counter] : run.counters) {
                figures_->Add(size_, name, figure, statistic, counter.value);
            }
        }
    }
    ConsoleReporter::ReportRuns(runs);
}
