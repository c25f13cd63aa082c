// The tests' main: every test process gets an X server of its own, started here, so that no
// test ever draws on the user's screen or shares one with a test running beside it.
//
// The program's functions keep their state in globals and the toolkit can be set up only once
// a process, so each test needs a process of its own. CTest runs them so; run directly, with
// more than one test selected, this binary runs each selected test in a child process of its
// own, one after another, and sums them up.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/x_server.h"

namespace {

const char ChildVariable[] = "ILUMINACAO_TEST_CHILD";

// The full names of the tests that these arguments select, from the binary's own listing.
std::vector<std::string> SelectedTests(const std::vector<std::string> &arguments) {
    std::vector<std::string> words = {arguments[0], "--gtest_list_tests"};
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i].rfind("--gtest_filter=", 0) == 0) words.push_back(arguments[i]);
    }
    const std::string directory = TemporaryDirectory(), listing = directory + "/tests";
    int status = 0;
    waitpid(Spawn(words, {}, listing, ""), &status, 0);
    std::istringstream lines(ReadFile(listing));
    std::filesystem::remove_all(directory);

    std::vector<std::string> names;
    std::string suite, line;
    while (std::getline(lines, line)) {
        line.resize(std::min(line.size(), line.find('#')));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) continue;
        if (line[0] != ' ') {
            suite = line;  // "Suite." or "Prefix/Suite."
        } else {
            names.push_back(suite + line.substr(line.find_first_not_of(' ')));
        }
    }
    return names;
}

// Each test in a child process of its own, with the same flags but for the filter.
int RunEachInItsOwnProcess(const std::vector<std::string> &arguments,
                           const std::vector<std::string> &tests) {
    std::vector<std::string> failed;
    for (const std::string &test : tests) {
        std::vector<std::string> words = {arguments[0], "--gtest_filter=" + test};
        for (size_t i = 1; i < arguments.size(); ++i) {
            if (arguments[i].rfind("--gtest_filter=", 0) != 0) words.push_back(arguments[i]);
        }
        std::cout << std::flush;
        const pid_t pid = Spawn(words, EnvironmentWith({std::string(ChildVariable) + "=1"}),
                                "/dev/stdout", "/dev/stderr");
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed.push_back(test);
    }
    std::cout << "\n"
              << tests.size() - failed.size() << " passed, " << failed.size() << " failed\n";
    for (const std::string &test : failed) std::cout << "  failed: " << test << "\n";
    return failed.empty() ? 0 : 1;
}

PrivateXServer *server = nullptr;

void EndServer() {
    SetTestXServer(nullptr);
    delete server;
}

}  // namespace

int main(int argc, char **argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    if (std::getenv(ChildVariable) == nullptr) {
        const std::vector<std::string> tests = SelectedTests(arguments);
        if (tests.size() > 1) return RunEachInItsOwnProcess(arguments, tests);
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
    SetTestXServer(server);
    return RUN_ALL_TESTS();
}
