// What `cmake --install` puts in place: the program in the prefix's bin/, and a menu entry whose
// command starts that program, whose window then appears and which Esc ends; and the menu
// entry, the metadata and the manual page in Brazilian Portuguese as well as in English, as
// desktops, software centres and man read them.

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/keysym.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/keys.h"
#include "support/locales.h"
#include "support/process.h"
#include "support/program.h"
#include "support/x_server_test.h"

namespace {

class Installed : public XServerTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(XServerTest::SetUp());
        prefix_ = TemporaryDirectory();
        const Finished install =
            RunCommand({CMAKE_COMMAND, "--install", BUILD_DIRECTORY, "--prefix", prefix_});
        ASSERT_EQ(install.status, 0) << install.out << install.err;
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

// The fields that a desktop or a software centre reads from the file for the locale, in order,
// through their own libraries (support/localized-fields): {field, value} for the metadata,
// {key, locale of the value ("-": untranslated), value} for a menu entry.
std::vector<std::vector<std::string>> LocalizedFields(const std::string &kind,
                                                      const std::string &file,
                                                      const std::string &locale) {
    const Finished run = RunCommand({LOCALIZED_FIELDS, kind, file, locale});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::vector<std::string>> fields;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> columns;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t')) columns.push_back(cell);
        fields.push_back(columns);
    }
    return fields;
}

TEST_F(Installed, MenuEntryInBrazilianPortuguese) {
    const std::string entry = prefix_ + "/share/applications/iluminacao.desktop";
    const auto english = LocalizedFields("desktop", entry, "C");
    const auto portuguese = LocalizedFields("desktop", entry, "pt_BR");
    ASSERT_EQ(english.size(), 4u);
    ASSERT_EQ(portuguese.size(), english.size());
    std::map<std::string, std::pair<std::string, std::string>> values;  // English, Portuguese
    for (size_t i = 0; i < english.size(); ++i) {
        ASSERT_EQ(english[i].size(), 3u);
        ASSERT_EQ(portuguese[i].size(), 3u);
        const std::string &key = english[i][0];
        EXPECT_FALSE(english[i][2].empty()) << key;
        EXPECT_EQ(portuguese[i][1], "pt_BR") << key << " has no [pt_BR] translation";
        values[key] = {english[i][2], portuguese[i][2]};
    }
    // The program's name is the same in both languages; the rest is said in each.
    EXPECT_EQ(values["Name"].second, values["Name"].first);
    for (const char *key : {"GenericName", "Comment", "Keywords"}) {
        EXPECT_NE(values[key].second, values[key].first) << key << "[pt_BR] is the English";
    }
    // The comment names the three lighting modes, in each language's terms.
    for (const char *term : {"ambient", "diffuse", "specular"}) {
        EXPECT_NE(values["Comment"].first.find(term), std::string::npos) << term;
    }
    for (const char *term : {"ambiente", "difusa", "especular"}) {
        EXPECT_NE(values["Comment"].second.find(term), std::string::npos) << term;
    }
}

TEST_F(Installed, MetadataInBrazilianPortuguese) {
    std::vector<std::string> files;
    for (const auto &file : std::filesystem::directory_iterator(prefix_ + "/share/metainfo")) {
        files.push_back(file.path().string());
    }
    ASSERT_EQ(files.size(), 1u) << "one metadata file in " << prefix_ << "/share/metainfo";
    const auto english = LocalizedFields("metainfo", files[0], "C");
    const auto portuguese = LocalizedFields("metainfo", files[0], "pt_BR");
    // Keywords apart, the texts one by one: the same fields in the same order (AppStream leaves
    // out a paragraph or a list item that has no translation), each said in Portuguese.
    std::vector<std::vector<std::string>> texts[2];
    std::vector<std::string> keywords[2];
    for (int language : {0, 1}) {
        for (const auto &field : language == 0 ? english : portuguese) {
            ASSERT_EQ(field.size(), 2u);
            if (field[0] == "keyword") {
                keywords[language].push_back(field[1]);
            } else {
                texts[language].push_back(field);
            }
        }
    }
    auto names = [](const std::vector<std::vector<std::string>> &fields) {
        std::string joined;
        for (const auto &field : fields) joined += field[0] + " ";
        return joined;
    };
    ASSERT_EQ(texts[1].size(), texts[0].size())
        << "English: " << names(texts[0]) << "\nPortuguese: " << names(texts[1]);
    for (size_t i = 0; i < texts[0].size(); ++i) {
        const std::string &field = texts[0][i][0];
        EXPECT_EQ(texts[1][i][0], field) << "text " << i;
        EXPECT_FALSE(texts[0][i][1].empty()) << field;
        EXPECT_NE(texts[1][i][1], texts[0][i][1]) << field << " has no pt_BR translation";
    }
    for (const char *field : {"summary", "p", "li", "caption"}) {
        EXPECT_TRUE(std::any_of(texts[0].begin(), texts[0].end(),
                                [&](const auto &text) { return text[0] == field; }))
            << "no " << field << " at all";
    }
    EXPECT_FALSE(keywords[0].empty());
    EXPECT_NE(keywords[1], keywords[0]) << "no pt_BR keywords";
}

// The manual page as man shows it: its section headings (the lines that begin at the left
// margin, but for the header and the footer) and its footer.
struct RenderedPage {
    std::vector<std::string> headings;
    std::string footer;
};
RenderedPage Rendered(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != ' ') lines.push_back(line);
    }
    RenderedPage page;
    if (lines.size() < 2) return page;
    page.headings.assign(lines.begin() + 1, lines.end() - 1);
    page.footer = lines.back();
    return page;
}

TEST_F(Installed, ManualPageInBrazilianPortugueseAndEnglish) {
    // man run as a user runs it, with only the prefix's pages to find and nothing of the
    // caller's settings: its language from -L or from the locale.
    const std::vector<std::string> common = {"MANPATH=" + prefix_ + "/share/man", "MANWIDTH=80",
                                             "MANOPT=", "LANGUAGE="};
    auto environment = [&](const std::vector<std::string> &locale) {
        std::vector<std::string> changes = common;
        changes.insert(changes.end(), locale.begin(), locale.end());
        return changes;
    };
    const std::vector<std::string> utf8 = {"LC_ALL=C.UTF-8", "LANG=C.UTF-8"};
    struct Case {
        const char *name;
        std::vector<std::string> arguments, locale;
        bool portuguese;
    };
    const std::vector<Case> cases = {
        {"English, with no language asked for", {"iluminacao"}, utf8, false},
        {"-L pt_BR", {"-L", "pt_BR", "iluminacao"}, utf8, true},
        {"a Brazilian user's locale", {"iluminacao"}, LocaleEnvironment("pt_BR.UTF-8"), true},
    };
    RenderedPage english;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = {"man", "--warnings"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        const Finished run = RunCommand(words, environment(c.locale));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "") << "groff's warnings on the page";
        const RenderedPage page = Rendered(run.out);
        ASSERT_FALSE(page.headings.empty()) << run.out;
        if (!c.portuguese) {
            EXPECT_EQ(page.headings.front(), "NAME") << run.out;
            EXPECT_NE(std::find(page.headings.begin(), page.headings.end(), "DESCRIPTION"),
                      page.headings.end())
                << run.out;
            english = page;
            continue;
        }
        ASSERT_FALSE(english.headings.empty()) << "the English page comes first";
        EXPECT_EQ(page.headings.front(), "NOME") << run.out;
        EXPECT_NE(std::find(page.headings.begin(), page.headings.end(), "DESCRIÇÃO"),
                  page.headings.end())
            << run.out;
        // Every section, each under a heading of its own language; the same program, version
        // and date at the foot.
        EXPECT_EQ(page.headings.size(), english.headings.size()) << run.out;
        for (const std::string &heading : page.headings) {
            EXPECT_EQ(std::find(english.headings.begin(), english.headings.end(), heading),
                      english.headings.end())
                << "an English heading in the Portuguese page: " << heading;
        }
        EXPECT_EQ(page.footer, english.footer);
    }
}

// The manual page's one-line summary as man-db indexes it for whatis and apropos: mandb reads
// the NAME section's text without groff, so it must be the words themselves, not roff's
// escapes for the accented letters. The summary that each finds is the one that man shows.
TEST_F(Installed, ManualPageSummaryForWhatisAndApropos) {
    const std::string manuals = prefix_ + "/share/man";
    // The prefix's own databases (-u: a user's, where root would otherwise write the system's;
    // -c: made anew), as a user runs mandb on a folder of pages of their own.
    const Finished indexed = RunCommand({"mandb", "-u", "-c", "-q", manuals}, {});
    ASSERT_EQ(indexed.status, 0) << indexed.out << indexed.err;
    EXPECT_EQ(indexed.err, "") << "mandb's warnings on the pages";

    // Only the prefix's pages, none of the caller's settings; whole lines (-l), not cut to a
    // terminal's width.
    auto environment = [&](const std::vector<std::string> &locale) {
        std::vector<std::string> changes = {"MANPATH=" + manuals, "MANWIDTH=200",
                                            "MANOPT=", "LANGUAGE="};
        changes.insert(changes.end(), locale.begin(), locale.end());
        return EnvironmentWith(changes);
    };
    // The summary as man shows it: the text of the first section, spaces made single, after
    // the program's name and its dash.
    auto shown_summary = [&](const std::vector<std::string> &locale) {
        const Finished run = RunCommand({"man", "iluminacao"}, environment(locale));
        EXPECT_EQ(run.status, 0) << run.err;
        std::istringstream lines(run.out);
        std::string line, words, word;
        int headings = 0;
        while (std::getline(lines, line) && headings < 3) {
            if (line.empty()) continue;
            if (line[0] != ' ') {
                ++headings;  // the header, the first section's heading, the second's
                continue;
            }
            if (headings != 2) continue;
            std::istringstream split(line);
            while (split >> word) words += (words.empty() ? "" : " ") + word;
        }
        const std::string name = "iluminacao - ";
        EXPECT_EQ(words.rfind(name, 0), 0u) << run.out;
        return words.substr(std::min(words.size(), name.size()));
    };
    struct Case {
        const char *name;
        std::vector<std::string> locale, command;
        bool portuguese;
    };
    const std::vector<std::string> english = {"LC_ALL=C.UTF-8", "LANG=C.UTF-8"};
    const std::vector<std::string> brazilian = LocaleEnvironment("pt_BR.UTF-8");
    const std::vector<Case> cases = {
        {"whatis, English", english, {"whatis", "-l", "iluminacao"}, false},
        {"apropos, English", english, {"apropos", "-l", "lighting"}, false},
        {"whatis, Brazilian Portuguese", brazilian, {"whatis", "-l", "iluminacao"}, true},
        // A word of the summary with accented letters, as a Brazilian reader types it.
        {"apropos, Brazilian Portuguese", brazilian, {"apropos", "-l", "iluminação"}, true},
    };
    std::string summaries[2];
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string summary = shown_summary(c.locale);
        ASSERT_FALSE(summary.empty());
        summaries[c.portuguese ? 1 : 0] = summary;
        // One line: the page, its section, then its summary after a dash.
        const Finished run = RunCommand(c.command, environment(c.locale));
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        const std::string page = "iluminacao (1) ", dash = " - ";
        EXPECT_EQ(run.out.rfind(page, 0), 0u) << run.out;
        const size_t after = run.out.find(dash);
        ASSERT_NE(after, std::string::npos) << run.out;
        EXPECT_EQ(run.out.substr(after + dash.size()), summary + "\n");
    }
    EXPECT_NE(summaries[1], summaries[0]) << "the Portuguese summary is the English one";
}

}  // namespace
