#include "support/locales.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "support/process.h"

namespace {

bool Compiled(const std::filesystem::path &folder) {
    return std::filesystem::exists(folder / "LC_CTYPE");
}

// Compiles the locale into a folder of its own beside the others and then gives that folder the
// locale's name in one rename: tests that run side by side and need the same locale find it whole
// or not at all.
void Compile(const std::string &locale, const std::filesystem::path &folder) {
    namespace fs = std::filesystem;
    const size_t dot = locale.find('.');
    if (dot == std::string::npos) {
        throw std::invalid_argument("a locale needs its character set: " + locale);
    }
    fs::create_directories(folder.parent_path());
    std::string pattern = (folder.parent_path() / ".compiling-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    const std::string work = pattern;
    const fs::path compiled = fs::path(work) / locale;
    const Finished run = RunCommand({"localedef", "-i", locale.substr(0, dot), "-f",
                                     locale.substr(dot + 1), compiled.string()});
    const std::string output = run.out + run.err;
    if (run.status != 0 || !Compiled(compiled)) {
        fs::remove_all(work);
        throw std::runtime_error("localedef could not compile " + locale +
                                 " (Debian: install the package locales): " + output);
    }
    std::error_code taken;  // a test beside this one was first: its copy serves
    fs::rename(compiled, folder, taken);
    fs::remove_all(work);
    if (!Compiled(folder)) throw std::runtime_error("no compiled locale in " + folder.string());
}

}  // namespace

std::vector<std::string> LocaleEnvironment(const std::string &locale) {
    if (locale == "C" || locale == "POSIX") return {"LC_ALL=" + locale, "LANG=" + locale};
    const std::filesystem::path folder = std::filesystem::path(TEST_LOCALES_DIRECTORY) / locale;
    if (!Compiled(folder)) Compile(locale, folder);
    return {"LOCPATH=" TEST_LOCALES_DIRECTORY, "LC_ALL=" + locale, "LANG=" + locale};
}
