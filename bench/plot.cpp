/*
 * Turns the figures into a text table, one row a size, and has gnuplot draw it. A row holds the
 * size, its megapixels, the floor, the modes' times and then their ratios to the floor, each
 * measure as median, low and high. The header and the rows loop over the modes in the same order,
 * which keeps the columns under their names. The table stays beside the PNG.
 */
#include "plot.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "modes.h"
#include "support/process.h"

namespace {

void WriteSpread(std::ofstream &out, const Spread &s, double scale = 1.0) {
    out << " " << s.median * scale << " " << s.low * scale << " " << s.high * scale;
}

const double MillisecondsPerMicrosecond = 1e-3;

// The floor is measured beside each mode: its middle median, and the range over all three.
Spread Floor(const Figures &figures, const std::string &size) {
    std::vector<double> medians;
    // The low starts huge so that the first mode's low replaces it.
    Spread s{0.0, 1e300, 0.0};
    for (const Mode &mode : Modes) {
        const Spread m = figures.Get(size, std::string("Frame/") + mode.name, "floor_us");
        medians.push_back(m.median);
        s.low = std::min(s.low, m.low);
        s.high = std::max(s.high, m.high);
    }
    std::sort(medians.begin(), medians.end());
    // Medians of 42, 40 and 50 sort to 40, 42, 50, and index 1 gives 42.
    s.median = medians[medians.size() / 2];
    return s;
}

}  // namespace

void Plot(const Figures &figures, const std::vector<SizeRun> &runs, const std::string &png_path) {
    // "out/a.png" has 9 characters and ".png" at 5, so the stem is "out/a"; a name without that
    // ending is kept whole. The length test keeps the subtraction from wrapping below zero.
    const std::string stem = png_path.size() > 4 && png_path.rfind(".png") == png_path.size() - 4
                                 ? png_path.substr(0, png_path.size() - 4)
                                 : png_path;
    const std::string data = stem + ".dat";
    {
        // The inner block closes the file, so that all of it is written before gnuplot reads it.
        std::ofstream out(data);
        out << "# size megapixels floor_ms min max";
        for (const Mode &mode : Modes) out << " " << mode.name << "_ms min max";
        for (const Mode &mode : Modes) out << " " << mode.name << "_x_floor min max";
        out << "\n";
        for (const SizeRun &run : runs) {
            const std::string size = ToString(run.size);
            // A size lacking even one mode gets no row, since Get would give zeros that look like
            // measured times.
            bool measured = true;
            for (const Mode &mode : Modes) {
                measured =
                    measured && figures.Has(size, std::string("Frame/") + mode.name, "frame_us");
            }
            if (!measured) continue;
            // 1920x1080 gives 2.0736.
            out << size << " " << run.size.width * static_cast<double>(run.size.height) / 1e6;
            WriteSpread(out, Floor(figures, size), MillisecondsPerMicrosecond);
            for (const Mode &mode : Modes) {
                WriteSpread(out, figures.Get(size, std::string("Frame/") + mode.name, "frame_us"),
                            MillisecondsPerMicrosecond);
            }
            for (const Mode &mode : Modes) {
                WriteSpread(out, figures.Get(size, std::string("Frame/") + mode.name, "x_floor"));
            }
            out << "\n";
        }
        if (!out) throw std::runtime_error("cannot write " + data);
    }

    const std::string log = stem + ".gnuplot.log";
    // The -e text runs before the script, which finds both paths already set.
    const pid_t pid =
        Spawn({"gnuplot", "-e", "data='" + data + "'; output='" + png_path + "'", FRAME_SIZES_PLOT},
              {}, log, log);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("gnuplot could not draw " + png_path + ": " + ReadFile(log));
    }
    // Reached only on success: after a failure the log stays.
    std::remove(log.c_str());
}
