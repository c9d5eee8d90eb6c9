/*
 * Runs argument lists through ParseCommandLine and checks the job, the two file slots and the
 * collected notices. The bulk is a table in which each row becomes a test of its own, named by its
 * label. Expected usage notices are built with UsageText itself, so the table shows when and how
 * often the usage appears, while a separate test pins the shape of that text. A last test checks
 * which jobs count as dialogs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dlgprx32/bridge_job.h"

namespace vorn::bridge {
namespace {

const std::string Self = "/opt/vorn/dlgprx32";
// Built from Self, so it has to stay below it: constants in one source file are initialised in the
// order they are written.
const std::string Usage = UsageText(Self);

struct ParseCase {
  // Becomes part of the test's name, so it must be unique and hold nothing but letters, digits and
  // underscores.
  const char* label;
  std::vector<std::string> arguments;
  Job job;
  // Unset means no such argument was given, while an empty string means one was given but is
  // empty; EmptyFileArgument depends on the difference.
  std::optional<std::string> file;
  std::optional<std::string> target;
  std::string notices;
};

class ParseCommandLineTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTest, ReadsJobArgumentsAndNotices) {
  const ParseCase& c = GetParam();
  const CommandLine line = ParseCommandLine(Self, c.arguments);
  EXPECT_EQ(line.job, c.job);
  EXPECT_EQ(line.File, c.file);
  EXPECT_EQ(line.Target, c.target);
  EXPECT_EQ(line.Notices, c.notices);
}

// Options and files may be mixed: the first two arguments that are not options fill File and
// Target in order, and a third is dropped. The last job option wins, so -o -c -s ends as
// SaveFontDialog, and without one the job stays NameQuery.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLineTest,
    testing::Values(
        ParseCase{"NameQuery", {"/fonts/a b.pfb"}, Job::NameQuery, "/fonts/a b.pfb", std::nullopt, ""},
        ParseCase{"EmptyFileArgument", {""}, Job::NameQuery, "", std::nullopt, ""},
        ParseCase{"CopyFirst", {"-c", "/a", "/b"}, Job::Copy, "/a", "/b", ""},
        ParseCase{"CopyAnyOrder", {"/a", "-c", "/b"}, Job::Copy, "/a", "/b", ""},
        ParseCase{"CopyLast", {"/a", "/b", "-c"}, Job::Copy, "/a", "/b", ""},
        ParseCase{"ThirdFileIgnored", {"-c", "/a", "/b", "/c"}, Job::Copy, "/a", "/b", ""},
        ParseCase{"Open", {"-o", "/fonts"}, Job::OpenDialog, "/fonts", std::nullopt, ""},
        ParseCase{"OpenWithoutFolder", {"-o"}, Job::OpenDialog, std::nullopt, std::nullopt, ""},
        ParseCase{"SaveFont", {"-s", "/f/x.pfb"}, Job::SaveFontDialog, "/f/x.pfb", std::nullopt, ""},
        ParseCase{"SaveMetric", {"/f/x.pfm", "-m"}, Job::SaveMetricDialog, "/f/x.pfm", std::nullopt, ""},
        ParseCase{"LastJobCounts", {"-o", "-c", "-s"}, Job::SaveFontDialog, std::nullopt, std::nullopt, ""},
        ParseCase{"UnknownOption", {"-x"}, Job::NameQuery, std::nullopt, std::nullopt, "unknown option -x\n"},
        ParseCase{"UnknownKeepsFullText", {"-open", "/f"}, Job::NameQuery, "/f", std::nullopt,
                  "unknown option -open\n"},
        ParseCase{"OptionsAreCaseSensitive", {"-C", "-O"}, Job::NameQuery, std::nullopt, std::nullopt,
                  "unknown option -C\nunknown option -O\n"},
        ParseCase{"BareDash", {"-"}, Job::NameQuery, std::nullopt, std::nullopt, "unknown option -\n"},
        ParseCase{"QuestionMark", {"-?"}, Job::NameQuery, std::nullopt, std::nullopt, Usage},
        ParseCase{"HelpIgnoresCase", {"-HeLp", "-help"}, Job::NameQuery, std::nullopt, std::nullopt, Usage + Usage},
        ParseCase{"DoubleDashHelp", {"--help"}, Job::NameQuery, std::nullopt, std::nullopt, Usage},
        ParseCase{"UsageDoesNotStopTheJob", {"-?", "-o", "/f"}, Job::OpenDialog, "/f", std::nullopt, Usage},
        ParseCase{"NoticesInArgumentOrder", {"-y", "-?", "-z"}, Job::NameQuery, std::nullopt, std::nullopt,
                  "unknown option -y\n" + Usage + "unknown option -z\n"},
        // An absolute path is a file argument, never an option.
        ParseCase{"SlashIsAPath", {"/c", "/o"}, Job::NameQuery, "/c", "/o", ""}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.label); });

// Searching backwards from position 0 can match nowhere but at the start, which makes rfind a
// prefix test. The first line feed being the last character proves there is just one.
TEST(UsageText, IsThePathTheSentenceAndALineFeed) {
  const std::string text = UsageText("./dlgprx32");
  EXPECT_EQ(text.rfind("./dlgprx32 ", 0), 0u);
  EXPECT_NE(text.find("Vorn(TM)"), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\n'), text.size() - 1);
}

TEST(IsDialogJob, OnlyTheThreeDialogs) {
  EXPECT_FALSE(IsDialogJob(Job::NameQuery));
  EXPECT_FALSE(IsDialogJob(Job::Copy));
  EXPECT_TRUE(IsDialogJob(Job::OpenDialog));
  EXPECT_TRUE(IsDialogJob(Job::SaveFontDialog));
  EXPECT_TRUE(IsDialogJob(Job::SaveMetricDialog));
}

}  // namespace
}  // namespace vorn::bridge
