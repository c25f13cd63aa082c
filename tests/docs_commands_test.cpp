// The docs' commands' checker (scripts/lib/docs-commands), run on a folder of small docs and a
// .ci/run of their own: each way a command can be accounted for passes, and each way it can be
// left unaccounted for, in a code block and inline, fails naming it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/process.h"

namespace {

using ::testing::HasSubstr;

// What CI runs in every case, and a script of the project's own for the inline commands.
const char kCiRun[] =
    "#!/usr/bin/env bash\n"
    "set -euo pipefail\n"
    "# a comment, not a command\n"
    "scripts/tool --quick\n"
    "scripts/tool   --also\n";

struct DocsCase {
    std::string name;
    std::string docs;     // docs/page.md
    bool accepted;        // the checker passes
    std::string message;  // what its output says: the count, or the command it names
};

void PrintTo(const DocsCase &c, std::ostream *os) { *os << c.name; }

void Write(const std::string &path, const std::string &text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

class DocsCommands : public ::testing::TestWithParam<DocsCase> {};

TEST_P(DocsCommands, AcceptsOnlyCommandsRunByCiOrMarkedWithAReason) {
    const std::string folder = TemporaryDirectory();
    Write(folder + "/.ci/run", kCiRun);
    Write(folder + "/scripts/tool", "#!/bin/sh\n");
    chmod((folder + "/scripts/tool").c_str(), 0755);
    Write(folder + "/README.md", "# A project\n\nRun `scripts/tool --quick`.\n");
    Write(folder + "/README.pt-BR.md", "# Um projeto\n");
    Write(folder + "/docs/page.md", GetParam().docs);

    const Finished run = RunCommand({SOURCE_DIRECTORY "/scripts/lib/docs-commands", folder});
    std::filesystem::remove_all(folder);
    EXPECT_EQ(run.status, GetParam().accepted ? 0 : 1) << run.out << run.err;
    EXPECT_THAT(run.out + run.err, HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    , DocsCommands,
    ::testing::Values(
        DocsCase{"EachKindAccountedFor",
                 "# Page\n\n"
                 "    scripts/tool --quick\n"
                 "    scripts/tool --slow   # by hand: it takes hours\n\n"
                 "```sh\n"
                 "# à mão: precisa de root\n"
                 "sudo scripts/tool --root\n"
                 "```\n\n"
                 "```text\n"
                 "scripts/tool --in-a-formula\n"
                 "```\n\n"
                 "Inline, `scripts/tool --also` runs in CI, and `scripts/tool` alone names the\n"
                 "script.\n\n"
                 "`scripts/tool --serve 8080` serves until stopped, and `ctest -L\n"
                 "frames` runs a group.\n"
                 "<!-- by hand: they run until stopped, or by hand -->\n",
                 true, "3 run by CI, 4 marked as run by hand"},
        DocsCase{"UnmarkedCommandInABlock", "# Page\n\n    scripts/tool --slow\n", false,
                 "docs/page.md:3: scripts/tool --slow"},
        DocsCase{"UnmarkedCommandInline", "# Page\n\nRun `scripts/tool --slow` at night.\n", false,
                 "docs/page.md:3: scripts/tool --slow"},
        DocsCase{"UnmarkedCommandInlineAcrossALine",
                 "# Page\n\nFirst line, then `sudo apt-get\nremove tool` to end.\n", false,
                 "docs/page.md:3: sudo apt-get remove tool"},
        DocsCase{"MarkInABlockOnACommandCiRuns",
                 "# Page\n\n    scripts/tool --quick   # by hand: it is slow\n", false,
                 "docs/page.md:3: scripts/tool --quick"},
        DocsCase{"MarkInAParagraphOnACommandCiRuns",
                 "# Page\n\nRun `scripts/tool --quick`.\n<!-- by hand: it is slow -->\n", false,
                 "docs/page.md:3: scripts/tool --quick"},
        DocsCase{"MarkInABlockWithNoReason", "# Page\n\n    scripts/tool --slow   # by hand:\n",
                 false, "docs/page.md:3: scripts/tool --slow"},
        DocsCase{"MarkInAParagraphWithNoReason",
                 "# Page\n\nRun `scripts/tool --slow`.\n<!-- by hand: -->\n", false,
                 "docs/page.md:3: scripts/tool --slow"}),
    [](const ::testing::TestParamInfo<DocsCase> &info) { return info.param.name; });

}  // namespace
