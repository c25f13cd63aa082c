#include "support/windows_build.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "support/process.h"

namespace {

const char kExecutableVariable[] = "ILUMINACAO_WINDOWS_EXE";

// Wine as the tests run it: not a word of its own on the terminal (Debian's wine also hints at a
// missing 32-bit Wine unless told -all), no first-run installers for .NET and the HTML engine,
// and no debugger dialog should the program crash: it ends at once instead.
const std::vector<std::string> kWineEnvironment = {
    "WINEDEBUG=-all",
    "WINEDLLOVERRIDES=mscoree,mshtml=;winedbg.exe=d",
};

// Characters that Windows' command interpreter reads as its own in a command line.
const char kInterpretersCharacters[] = "\"%&|<>^";

// The Windows build's window frame under Wine's default metrics: a 4-pixel border, and a
// 19-pixel title bar above the drawable area.
const int kFrameBorder = 4;
const int kTitleBar = 19;

std::string Variable(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

const char kMovedWithoutTellingWine[] =
    "under Wine, the window manager moves the window without telling Wine where to "
    "(support/windows_build.h)";

bool TestingTheWindowsBuild() { return !WindowsExecutable().empty(); }

std::string WindowsExecutable() { return Variable(kExecutableVariable); }

void MakeWinePrefix(const std::string &prefix) {
    namespace fs = std::filesystem;
    const fs::path from = WINE_PREFIX_DIRECTORY;
    if (!fs::exists(from / "system.reg")) {
        throw std::runtime_error("no Wine prefix in " + from.string() +
                                 ": the test Windows.WinePrefix makes it");
    }
    // Wine only reads the files on its C: drive, so they are shared as hard links; the symbolic
    // links of its drives stay links. The files at the top, the registry among them, Wine
    // rewrites in place: each run gets copies of them.
    fs::copy(from, prefix,
             fs::copy_options::recursive | fs::copy_options::create_hard_links |
                 fs::copy_options::copy_symlinks | fs::copy_options::overwrite_existing);
    for (const fs::directory_entry &entry : fs::directory_iterator(from)) {
        if (!entry.is_regular_file()) continue;
        const fs::path copy = prefix / entry.path().filename();
        fs::remove(copy);
        fs::copy_file(entry.path(), copy);
    }
}

Command WindowsProgramCommand(const std::vector<std::string> &arguments,
                              const std::vector<std::string> &environment,
                              const std::string &prefix) {
    return WindowsCommand(WindowsExecutable(), arguments, environment, prefix);
}

Command WindowsCommand(const std::string &executable, const std::vector<std::string> &arguments,
                       const std::vector<std::string> &environment, const std::string &prefix) {
    // freeglut for Windows takes DISPLAY for a Windows display's name and warns that it cannot
    // open it: the command interpreter removes it from the program's Windows environment, while
    // Wine itself still reads it from the Unix one to reach the X server. Wine quotes the words
    // that hold spaces or are empty; the interpreter passes the rest of its line on as it is.
    //
    // setarch -R: Debian's Wine has no preloader to reserve the areas that Windows programs
    // expect at fixed addresses before anything else lands there. Its loader is linked at
    // 0x7d000000, and the kernel starts a program's heap up to 1 GB after its end, at random:
    // now and then the heap covers 0x7ffe0000, the page that Wine shares with every process,
    // the process cannot map it ("failed to map the shared user data") and dies, and the
    // command interpreter reports the .exe as no command. Without address randomisation the
    // heap starts right after the loader, far below that page.
    std::vector<std::string> words = {"setarch", "-R",  "wine",       "cmd",
                                      "/c",      "set", "DISPLAY=&&", WindowsPath(executable)};
    for (const std::string &argument : arguments) {
        if (argument.find_first_of(kInterpretersCharacters) != std::string::npos) {
            throw std::invalid_argument("the command interpreter would change the argument \"" +
                                        argument + "\"");
        }
        words.push_back(argument);
    }
    std::vector<std::string> variables = kWineEnvironment;
    variables.push_back("WINEPREFIX=" + prefix);
    variables.insert(variables.end(), environment.begin(), environment.end());
    return {words, variables};
}

// Wine's drive Z: is the whole Unix file system.
std::string WindowsPath(const std::string &path) {
    std::string windows = "Z:" + std::filesystem::absolute(path).string();
    for (char &c : windows) {
        if (c == '/') c = '\\';
    }
    return windows;
}

void EndWine(const std::string &prefix) {
    const std::vector<std::string> environment = {"WINEPREFIX=" + prefix};
    RunCommand({"wineserver", "-k"}, environment);
    RunCommand({"wineserver", "-w"}, environment);
}

Geometry OpenedWithoutWindowManager() {
    if (!TestingTheWindowsBuild()) return {0, 0, 700, 500};
    return {kFrameBorder, kFrameBorder + kTitleBar, 700, 500};
}

bool WindowsKeepsTheKey(KeySym key) {
    return TestingTheWindowsBuild() && (key == XK_Alt_L || key == XK_Alt_R || key == XK_F10);
}
