// The translations of the manual page keep up with the English page: po4a, run on the English
// page as it is now, finds nothing in any language's PO file (data/man/LANG.po) that is new
// or changed since it was translated. The build still makes the pages when something is
// missing, with the English text in its place; this says what.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/process.h"

namespace {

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
    const Finished updating =
        RunCommand({"po4a", "--no-translations", "--srcdir", source, "--destdir", updated, config});
    const std::string output = updating.out + updating.err;
    ASSERT_EQ(updating.status, 0) << output;

    for (const std::string &language : languages) {
        SCOPED_TRACE(language);
        const std::string po = updated + "/data/man/" + language + ".po";
        ASSERT_TRUE(std::filesystem::exists(po)) << output;
        // msgattrib's selection of the entries, and what they are.
        const std::vector<std::pair<std::string, std::string>> kinds = {
            {"--untranslated", "untranslated"}, {"--only-fuzzy", "fuzzy: changed in English"}};
        for (const auto &[selection, what] : kinds) {
            const Finished selected =
                RunCommand({"msgattrib", selection, "--no-obsolete", "--no-wrap", po});
            ASSERT_EQ(selected.status, 0) << selected.err;
            // The entries, but for the header (the one whose msgid is empty).
            std::istringstream lines(selected.out);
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
