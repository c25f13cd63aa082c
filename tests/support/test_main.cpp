// The tests' main: every test process gets an X server of its own, started here, so that no
// test ever draws on the user's screen or shares one with a test running beside it.
//
// Each test needs a process of its own: the program's functions keep their state in globals, the
// toolkit can be set up only once a process, and each test has its own X server. CTest runs each
// so, since gtest_discover_tests registers every test as a run of its binary with a filter that
// selects that test alone; CTest also picks tests by name (-R) and repeats them (--repeat).
// There is no runner here beside it: a binary run directly runs one test, and where its filter
// or --gtest_repeat would run more in this one process it says so and runs none.
//
// CTest passes each test its time limit (--time-limit=SECONDS); the watchdog then ends a test
// that hangs a little before the limit, saying where it hung (support/watchdog.h). A binary run
// by hand, under a debugger say, has none.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "support/watchdog.h"
#include "support/x_server.h"

namespace {

class OneTestAProcess : public ::testing::EmptyTestEventListener {
    // Called once the filter has chosen the tests, before the first runs.
    void OnTestProgramStart(const ::testing::UnitTest &tests) override {
        const int selected = tests.test_to_run_count();
        const int repeat = ::testing::GTEST_FLAG(repeat);
        if (selected <= 1 && repeat == 1) return;
        std::cerr
            << (repeat == 1 ? std::to_string(selected) + " tests are selected"
                            : std::string("--gtest_repeat would run tests again"))
            << ", but each test needs a process of its own. Select one with "
               "--gtest_filter=SUITE.NAME, or run them through CTest, which runs each in a "
               "process of its own: ctest --preset default -R 'REGEX' [--repeat until-fail:N]\n";
        std::exit(1);
    }
};

// The test under way, as the watchdog names it.
class NameTheTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &test) override {
        step_ = std::make_unique<Step>(std::string("the test ") + test.test_suite_name() + "." +
                                       test.name());
    }
    void OnTestEnd(const ::testing::TestInfo &) override { step_.reset(); }
    std::unique_ptr<Step> step_;
};

const char kTimeLimitFlag[] = "--time-limit=";

PrivateXServer *server = nullptr;

void EndServer() {
    SetTestXServer(nullptr);
    delete server;
}

}  // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A death test's child runs this binary afresh rather than a fork of this process: the
    // watchdog's thread would not be in a fork, and the leak checker would say so at its exit.
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    ::testing::UnitTest::GetInstance()->listeners().Append(new OneTestAProcess);
    ::testing::UnitTest::GetInstance()->listeners().Append(new NameTheTest);
    double time_limit = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kTimeLimitFlag, sizeof kTimeLimitFlag - 1) == 0) {
            time_limit = std::strtod(argv[i] + sizeof kTimeLimitFlag - 1, nullptr);
        }
    }

    try {
        server = new PrivateXServer();
    } catch (const std::exception &e) {
        std::cerr << "No private X server for the tests: " << e.what() << "\n";
        return 1;
    }
    // Ended at the very last, after the toolkit's own clean-up at exit, which still talks to it.
    std::atexit(EndServer);
    server->UseInThisProcess();
    if (time_limit > 0) StartWatchdog(time_limit, server->Pid(), server->Name());
    SetTestXServer(server);
    return RUN_ALL_TESTS();
}
