// The benchmarks' main. Run as it is, it measures the frame at every size in the table below,
// each in a process of its own (the toolkit can be set up only once a process) on an X server
// of its own, one size after another, and sums them all up in one table; the start-up
// benchmark runs beside the frame at the window's size. With --size=WIDTHxHEIGHT it measures
// that size only, in this process. --plot=FILE.png also draws the frame's time against the
// pixel count. --windows=FOLDER measures the Windows build in FOLDER (build-windows/) under
// Wine instead (windows_bench.h), at every size or at --size's. Every other flag is Google
// Benchmark's, passed on to each size's run; --benchmark_repetitions also sets those of the
// Windows frame benchmark.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/window.h"
#include "bench_window.h"
#include "benchmarks.h"
#include "figures.h"
#include "plot.h"
#include "summary.h"
#include "support/process.h"
#include "windows_bench.h"

namespace {

// The window as it opens, then the screens that Up fills on a laptop, a projector and a large
// monitor.
const FrameSize Sizes[] = {
    {JanelaLargura, JanelaAltura},
    {1280, 720},
    {1920, 1080},
    {3840, 2160},
};

const std::string SizeFlag = "--size=";
const std::string PlotFlag = "--plot=";
// Where the run of one size leaves its figures for the run that started it.
const std::string FiguresFlag = "--figures-to=";
const std::string WindowsFlag = "--windows=";
const std::string RepetitionsFlag = "--benchmark_repetitions=";

// Before the command line's own flags, which win over them.
const char *const DefaultFlags[] = {
    "--benchmark_repetitions=10",
    "--benchmark_enable_random_interleaving=true",
    "--benchmark_min_time=0.3",
    "--benchmark_report_aggregates_only=true",
};

struct Options {
    std::string size, plot, figures_to, windows;
    std::vector<std::string> benchmark_flags;  // as given, without the defaults
};

bool TakeFlag(const std::string &argument, const std::string &flag, std::string *value) {
    if (argument.rfind(flag, 0) != 0) return false;
    *value = argument.substr(flag.size());
    return true;
}

Options ReadOptions(int argc, char **argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!TakeFlag(argument, SizeFlag, &options.size) &&
            !TakeFlag(argument, PlotFlag, &options.plot) &&
            !TakeFlag(argument, FiguresFlag, &options.figures_to) &&
            !TakeFlag(argument, WindowsFlag, &options.windows)) {
            options.benchmark_flags.push_back(argument);
        }
    }
    return options;
}

// Hands Google Benchmark the defaults and the flags; false if it did not know one of them.
bool InitializeBenchmark(const char *program, const Options &options) {
    static std::vector<std::string> words;
    words = {program};
    words.insert(words.end(), std::begin(DefaultFlags), std::end(DefaultFlags));
    words.insert(words.end(), options.benchmark_flags.begin(), options.benchmark_flags.end());
    static std::vector<char *> arguments;
    arguments.clear();
    for (std::string &word : words) arguments.push_back(word.data());
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    return !benchmark::ReportUnrecognizedArguments(count, arguments.data());
}

// The repetitions that Google Benchmark runs: the last of the defaults and the flags that sets
// them.
int Repetitions(const Options &options) {
    std::string value;
    for (const char *flag : DefaultFlags) TakeFlag(flag, RepetitionsFlag, &value);
    for (const std::string &flag : options.benchmark_flags) TakeFlag(flag, RepetitionsFlag, &value);
    return std::stoi(value);
}

void PlotIfAsked(const Options &options, const Figures &figures, const std::vector<SizeRun> &runs) {
    if (options.plot.empty()) return;
    Plot(figures, runs, options.plot);
    std::printf("Frame time against pixel count: %s\n", options.plot.c_str());
}

int MeasureOneSize(const Options &options, FrameSize size) {
    // Started by the run of every size, which shows this run's log: Google Benchmark's context
    // and any error go into it with the table, in the order written.
    if (!options.figures_to.empty()) dup2(STDOUT_FILENO, STDERR_FILENO);
    SizeRun run{size, LoadAverage(), ""};
    OpenBenchWindow(size);
    RegisterFrameBenchmarks();
    if (IsWindowSize(size)) RegisterStartupBenchmark();
    Figures figures;
    FiguresReporter reporter(ToString(size), &figures);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    run.load_after = LoadAverage();
    if (!options.figures_to.empty()) {
        figures.Save(options.figures_to);
    } else {
        PrintSummary(figures, {run});
        PlotIfAsked(options, figures, {run});
    }
    return 0;
}

std::string ThisProgram() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) throw std::runtime_error("cannot find this program's file");
    return std::string(path, static_cast<size_t>(length));
}

// A folder of this run's own, removed with the object however the run ends.
struct WorkFolder {
    WorkFolder() : path(TemporaryDirectory()) {}
    ~WorkFolder() { std::filesystem::remove_all(path); }
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;
    const std::string path;
};

int MeasureEverySize(const Options &options) {
    const std::string self = ThisProgram();
    const WorkFolder folder;
    Figures figures;
    std::vector<SizeRun> runs;
    int status = 0;
    for (const FrameSize size : Sizes) {
        const std::string name = ToString(size);
        std::printf("\n== %d x %d %s ==\n", size.width, size.height,
                    IsWindowSize(size) ? "window" : "full screen");
        std::fflush(stdout);
        const std::string stem = folder.path + "/" + name;
        const std::string figures_path = stem + ".figures";
        const std::string log = stem + ".log";
        std::vector<std::string> words = {self, SizeFlag + name, FiguresFlag + figures_path};
        words.insert(words.end(), options.benchmark_flags.begin(), options.benchmark_flags.end());
        SizeRun run{size, LoadAverage(), ""};
        const pid_t pid = Spawn(words, {}, log, "");
        int child = 0;
        waitpid(pid, &child, 0);
        run.load_after = LoadAverage();
        std::fputs(ReadFile(log).c_str(), stdout);
        if (WIFEXITED(child) && WEXITSTATUS(child) == 0) {
            figures.AddFrom(figures_path);
        } else {
            std::fprintf(stderr, "The run at %s failed.\n", name.c_str());
            status = 1;
        }
        runs.push_back(run);
    }
    PrintSummary(figures, runs);
    PlotIfAsked(options, figures, runs);
    return status;
}

}  // namespace

int main(int argc, char **argv) {
    const Options options = ReadOptions(argc, argv);
    // Checked here once, before any size runs, so that a wrong flag stops the run at once.
    if (!InitializeBenchmark(argv[0], options)) return 1;
    try {
        FrameSize size;
        if (!options.size.empty() && !ParseFrameSize(options.size, &size)) {
            std::fprintf(stderr, "%s: --size takes WIDTHxHEIGHT, as 1920x1080, not \"%s\"\n",
                         argv[0], options.size.c_str());
            return 1;
        }
        if (!options.windows.empty()) {
            std::vector<FrameSize> sizes(std::begin(Sizes), std::end(Sizes));
            if (!options.size.empty()) sizes = {size};
            return MeasureWindowsBuild(options.windows, sizes, Repetitions(options), options.plot);
        }
        if (options.size.empty()) return MeasureEverySize(options);
        return MeasureOneSize(options, size);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
}
