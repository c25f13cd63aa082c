#include "support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/watchdog.h"

std::string TemporaryDirectory() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/iluminacao-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string FindOnPath(const std::string &name) {
    if (name.find('/') != std::string::npos) return name;
    const char *path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    throw std::runtime_error(name + " is not installed");
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string> &changes) {
    std::vector<std::string> result;
    // An entry without '=' counts as all name, since substr then takes the whole string.
    auto name_of = [](const std::string &entry) { return entry.substr(0, entry.find('=')); };
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string &c : changes) replaced = replaced || name_of(c) == name_of(entry);
        if (!replaced) result.push_back(entry);
    }
    result.insert(result.end(), changes.begin(), changes.end());
    return result;
}

pid_t Spawn(std::vector<std::string> words, const std::vector<std::string> &environment,
            const std::string &out, const std::string &err, int pass_fd, bool own_group) {
    // Looked up before the fork, so that a missing program throws here instead of ending the
    // child.
    const std::string file = FindOnPath(words[0]);
    std::vector<char *> argv;
    // argv points into the strings of words, which must not be changed or resized until execve has
    // run.
    for (std::string &w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment.empty() ? EnvironmentWith({}) : environment;
    std::vector<char *> envp;
    for (std::string &v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    const std::string out_path = out.empty() ? "/dev/null" : out;
    const std::string err_path = err.empty() ? "/dev/null" : err;

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    if (pid == 0) {
        // Nothing but system calls between fork and exec: the caller may run threads.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl took effect would send no signal; the changed parent id
        // reveals that case.
        if (getppid() != parent) _exit(127);
        if (own_group && setpgid(0, 0) != 0) _exit(127);
        const int in = open("/dev/null", O_RDONLY);
        const int o = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) {
            _exit(127);
        }
        // Comes after the copies to 0, 1 and 2, because one of the files opened above may itself
        // have got number 3.
        if (pass_fd != -1 && dup2(pass_fd, 3) < 0) _exit(127);
        execve(file.c_str(), argv.data(), envp.data());
        // Reached only if execve fails.
        _exit(127);
    }
    if (own_group) setpgid(pid, pid);  // as the child does: whichever runs first, it holds
    return pid;
}

Finished RunCommand(const std::vector<std::string> &words,
                    const std::vector<std::string> &changes) {
    const std::string directory = TemporaryDirectory();
    const std::string out = directory + "/out", err = directory + "/err";
    Finished run;
    try {
        int status = 0;
        waitpid(Spawn(words, EnvironmentWith(changes), out, err), &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(out);
        run.err = ReadFile(err);
    } catch (...) {
        std::filesystem::remove_all(directory);
        throw;
    }
    std::filesystem::remove_all(directory);
    return run;
}

bool WaitUntil(const std::function<bool()> &done, double seconds, const char *file, int line) {
    const std::string where = file;
    const size_t tests = where.rfind("tests/");
    const Step step("the wait at " + (tests == std::string::npos ? where : where.substr(tests)) +
                    ":" + std::to_string(line));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
