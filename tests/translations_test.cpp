// The translations of the manual page keep up with the English page: po4a, run on the English
// page as it is now, finds nothing in any language's PO file (data/man/LANG.po) that is new
// or changed since it was translated. The build still makes the pages when something is
// missing, with the English text in its place; this says what.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/process.h"

namespace {

// Runs the command; its exit status (-1 if it did not exit), with what it printed in *output.
int RunCommand(const std::vector<std::string> &words, std::string *output) {
    const std::string log = TemporaryDirectory() + "/log";
    int status = 0;
    waitpid(Spawn(words, {}, log, log), &status, 0);
    *output = ReadFile(log);
    std::filesystem::remove_all(std::filesystem::path(log).parent_path());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The languages of the manual page's translations, from po4a's configuration.
std::vector<std::string> Languages(const std::string &config) {
    std::istringstream lines(ReadFile(config));
    std::string line;
    const std::string tag = "[po4a_langs]";
    while (std::getline(lines, line)) {
        if (line.rfind(tag, 0) != 0) continue;
        std::istringstream words(line.substr(tag.size()));
        std::vector<std::string> languages;
        std::string language;
        while (words >> language) languages.push_back(language);
        return languages;
    }
    return {};
}

TEST(ManualPageTranslations, CoverTheEnglishPage) {
    const std::string source = SOURCE_DIRECTORY, config = source + "/data/man/po4a.cfg";
    const std::vector<std::string> languages = Languages(config);
    ASSERT_FALSE(languages.empty()) << "no [po4a_langs] in " << config;

    // The PO files updated from the English page, as `po4a --no-translations` would update
    // them in the project, written here instead.
    const std::string updated = TemporaryDirectory();
    std::filesystem::create_directories(updated + "/data/man");
    std::string output;
    ASSERT_EQ(
        RunCommand({"po4a", "--no-translations", "--srcdir", source, "--destdir", updated, config},
                   &output),
        0)
        << output;

    for (const std::string &language : languages) {
        SCOPED_TRACE(language);
        const std::string po = updated + "/data/man/" + language + ".po";
        ASSERT_TRUE(std::filesystem::exists(po)) << output;
        // msgattrib's selection of the entries, and what they are.
        const std::vector<std::pair<std::string, std::string>> kinds = {
            {"--untranslated", "untranslated"}, {"--only-fuzzy", "fuzzy: changed in English"}};
        for (const auto &[selection, what] : kinds) {
            ASSERT_EQ(
                RunCommand({"msgattrib", selection, "--no-obsolete", "--no-wrap", po}, &output), 0)
                << output;
            // The entries, but for the header (the one whose msgid is empty).
            std::istringstream lines(output);
            std::string line, missing;
            while (std::getline(lines, line)) {
                if (line.rfind("msgid ", 0) == 0 && line != "msgid \"\"") missing += line + "\n";
            }
            EXPECT_TRUE(missing.empty())
                << "data/man/" << language << ".po, " << what << ":\n"
                << missing
                << "(`po4a --no-translations data/man/po4a.cfg` updates it; then translate these)";
        }
    }
    std::filesystem::remove_all(updated);
}

}  // namespace
