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

}  // namespace
