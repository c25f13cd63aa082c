#include "support/watchdog.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long the process is given to end by itself once its X server has gone: Xlib ends it at
// once when the connection breaks; only a wait outside X goes on.
const auto kEndAfterTheServer = std::chrono::seconds(5);

struct Under {
    const Step *step;
    std::string what;
    Clock::time_point since;
};

std::mutex steps_lock;
std::vector<Under> &Steps() {
    // Never destroyed: steps may end during exit, after a static's destructor would have run
    // (the test under way is named by a listener that GoogleTest destroys at exit).
    static auto *const steps = new std::vector<Under>;
    return *steps;
}

double SecondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

Step::Step(std::string what) {
    const std::lock_guard<std::mutex> hold(steps_lock);
    Steps().push_back({this, std::move(what), Clock::now()});
}

Step::~Step() {
    const std::lock_guard<std::mutex> hold(steps_lock);
    std::vector<Under> &steps = Steps();
    for (auto i = steps.begin(); i != steps.end(); ++i) {
        if (i->step == this) {
            steps.erase(i);
            break;
        }
    }
}

void StartWatchdog(double time_limit, pid_t x_server, const std::string &x_server_name) {
    const Clock::time_point started = Clock::now();
    std::thread([=] {
        std::this_thread::sleep_until(started +
                                      std::chrono::duration<double>(kWatchdogShare * time_limit));
        {
            const std::lock_guard<std::mutex> hold(steps_lock);
            std::fprintf(stderr, "\nWatchdog: the test has run %.2f s of its time limit of %g s; ",
                         SecondsSince(started), time_limit);
            std::fprintf(stderr, Steps().empty() ? "no step of the test support is under way.\n"
                                                 : "it is in:\n");
            for (const Under &u : Steps()) {
                std::fprintf(stderr, "  %s (for %.1f s)\n", u.what.c_str(), SecondsSince(u.since));
            }
            std::fprintf(stderr,
                         "Watchdog: ending the X server %s (pid %d), so that an X call that never "
                         "returns ends, and the test with it, with status 1.\n",
                         x_server_name.c_str(), static_cast<int>(x_server));
            std::fflush(stderr);
        }
        kill(x_server, SIGKILL);
        std::this_thread::sleep_for(kEndAfterTheServer);
        std::fprintf(stderr, "Watchdog: the test still runs without its X server; ended.\n");
        std::fflush(stderr);
        _exit(1);
    }).detach();
}
