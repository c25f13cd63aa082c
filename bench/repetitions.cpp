#include "repetitions.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Google Benchmark's own rule for the next iteration count: aim at 1.4 times the minimum time
// from the last trial, but grow at most tenfold after a trial of under a tenth of it.
const double Headroom = 1.4;
const double SignificantShare = 0.1;
const double GrowthWhenTooShort = 10.0;
const long MaxIterations = 1000000000;

long NextIterations(long iterations, double seconds, double min_seconds) {
    const bool significant = seconds / min_seconds > SignificantShare;
    const double multiplier =
        significant ? min_seconds * Headroom / std::max(seconds, 1e-9) : GrowthWhenTooShort;
    const double next = std::max(multiplier * static_cast<double>(iterations),
                                 static_cast<double>(iterations) + 1.0);
    return std::min(static_cast<long>(std::lround(next)), MaxIterations);
}

// Trials of growing length until one lasts the minimum time; that one is the repetition.
Repetition FirstRepetition(const TimedCase &timed, double min_seconds, long *iterations) {
    *iterations = 1;
    for (;;) {
        Repetition repetition = timed.run(*iterations);
        if (repetition.seconds >= min_seconds || *iterations >= MaxIterations) return repetition;
        *iterations = NextIterations(*iterations, repetition.seconds, min_seconds);
    }
}

// As Google Benchmark's: of two middle values, their mean; of fewer than three, the mean.
double Median(std::vector<double> values) {
    if (values.size() < 3) {
        double sum = 0.0;
        for (double v : values) sum += v;
        return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

Aggregate Summed(const std::vector<double> &values) {
    Aggregate a;
    a.median = Median(values);
    a.min = *std::min_element(values.begin(), values.end());
    a.max = *std::max_element(values.begin(), values.end());
    return a;
}

}  // namespace

Aggregates RunInterleaved(const std::vector<TimedCase> &cases, const RepetitionPlan &plan) {
    std::vector<size_t> order;
    for (size_t i = 0; i < cases.size(); ++i) order.insert(order.end(), plan.repetitions, i);
    std::shuffle(order.begin(), order.end(), std::mt19937(std::random_device()()));

    std::vector<long> iterations(cases.size(), 0);
    std::vector<std::map<std::string, std::vector<double>>> measured(cases.size());
    for (const size_t i : order) {
        const Repetition repetition =
            iterations[i] == 0 ? FirstRepetition(cases[i], plan.min_seconds, &iterations[i])
                               : cases[i].run(iterations[i]);
        for (const auto &[figure, value] : repetition.figures) measured[i][figure].push_back(value);
    }

    Aggregates aggregates;
    for (size_t i = 0; i < cases.size(); ++i) {
        for (const auto &[figure, values] : measured[i]) {
            aggregates[cases[i].name][figure] = Summed(values);
        }
        const double count = static_cast<double>(iterations[i]);
        aggregates[cases[i].name]["iterations"] = {count, count, count};
    }
    return aggregates;
}
