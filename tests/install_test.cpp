// What `cmake --install` puts in place: the program in the prefix's bin/, and a menu entry whose
// command starts that program, whose window then appears and which Esc ends.

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/keysym.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/keys.h"
#include "support/process.h"
#include "support/program.h"
#include "support/x_server_test.h"

namespace {

class Installed : public XServerTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(XServerTest::SetUp());
        prefix_ = TemporaryDirectory();
        const std::string log = prefix_ + ".log";
        const pid_t pid =
            Spawn({CMAKE_COMMAND, "--install", BUILD_DIRECTORY, "--prefix", prefix_}, {}, log, log);
        int status = 0;
        waitpid(pid, &status, 0);
        const std::string output = ReadFile(log);
        std::filesystem::remove(log);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    }
    void TearDown() override {
        std::filesystem::remove_all(prefix_);
        XServerTest::TearDown();
    }
    std::string prefix_;
};

// The values of a key of the entry's [Desktop Entry] group.
std::string EntryValue(const std::string &entry, const std::string &key) {
    std::istringstream lines(entry);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return {};
}

TEST_F(Installed, MenuEntryStartsTheInstalledProgram) {
    const std::string program = prefix_ + "/bin/iluminacao";
    struct stat info {};
    ASSERT_EQ(stat(program.c_str(), &info), 0) << "no program in " << prefix_ << "/bin";
    EXPECT_NE(info.st_mode & S_IXUSR, 0u) << program << " cannot be run";

    const std::string entry = ReadFile(prefix_ + "/share/applications/iluminacao.desktop");
    ASSERT_FALSE(entry.empty()) << "no menu entry in " << prefix_ << "/share/applications";
    EXPECT_EQ(EntryValue(entry, "Type"), "Application");
    const std::string command = EntryValue(entry, "Exec");
    ASSERT_EQ(command, program) << "the entry must start the installed program by its path";

    Program started(Command{{command}, {}});
    const Window window = ShownWindow(started);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(Focus(display_, window));
    PressKeys(display_, {XK_Escape});
    EXPECT_EQ(started.WaitForExit(), 0);
    EXPECT_EQ(started.Stdout(), "");
    EXPECT_EQ(started.Stderr(), "");
}

}  // namespace
