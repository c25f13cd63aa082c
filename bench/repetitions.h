// Repetitions run as Google Benchmark runs them, for a benchmark built where there is no Google
// Benchmark (the Windows build's frame benchmark), so that its figures compare with the native
// ones: each case's iteration count is found in its first repetition, grown until the timed
// part lasts the minimum time, and kept for its other repetitions; the repetitions of all the
// cases run interleaved in random order; each figure is summed up over the repetitions as its
// median, min and max.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// What one repetition of a case measured: the seconds that count towards the minimum time (as
// Google Benchmark's manual time does), and its figures.
struct Repetition {
    double seconds = 0.0;
    std::map<std::string, double> figures;
};

struct TimedCase {
    std::string name;
    std::function<Repetition(long iterations)> run;  // runs that many iterations
};

struct RepetitionPlan {
    int repetitions = 10;
    double min_seconds = 0.3;
};

struct Aggregate {
    double median = 0.0, min = 0.0, max = 0.0;
};

// For each case, by name: each figure's aggregate over the repetitions, and "iterations", the
// iteration count found for it.
using Aggregates = std::map<std::string, std::map<std::string, Aggregate>>;

Aggregates RunInterleaved(const std::vector<TimedCase> &cases, const RepetitionPlan &plan);
