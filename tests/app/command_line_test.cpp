/*
 * Checks how the program's start is decided in three stages. FindInfoOption looks at the separate
 * arguments for a help or version request. CommandTail joins the arguments into one string, and
 * ParseCommandLine splits that into a font name and the metrics switch. ResolveCommandLine then
 * turns the name into an action: show the about window, open a font, or report that it is not
 * found. The resolving tests run in a temporary folder with a scripted host that collects the
 * messages, so both the action and the user's message can be compared.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/app_title.h"
#include "core/host.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

TEST(FindInfoOption, OnlyTheExactWordsAskForHelpOrTheVersion) {
  using Args = std::vector<std::string>;
  // When both words are given the earlier one decides, as in the row with --version ahead of
  // --help. Letter case, a path in front or quotes around the word make it an ordinary argument.
  const std::pair<Args, InfoOption> cases[] = {
      {{}, InfoOption::None},
      {{"--help"}, InfoOption::Help},
      {{"Font.pfb", "--help"}, InfoOption::Help},
      {{"--version"}, InfoOption::Version},
      {{"-K", "--version", "--help"}, InfoOption::Version},
      {{"./--help"}, InfoOption::None},
      {{"--HELP"}, InfoOption::None},
      {{"-K", "Font.pfb"}, InfoOption::None},
      {{"\"--help\""}, InfoOption::None},
  };
  for (const auto& [args, option] : cases) EXPECT_EQ(FindInfoOption(args), option) << CommandTail(args);
}

TEST(FindInfoOption, TheTextsSayWhatTheyAreFor) {
  const std::string help = EditorHelpText();
  for (const char* word : {"Usage: vorn", "-K", "--render", "--help", "--version", ".pfa", ".pfm", ".dmf"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
  EXPECT_EQ(help.back(), '\n');
  EXPECT_EQ(EditorVersionText(), std::string("vorn ") + ProgramVersion + "\n");
}

struct ParseCase {
  const char* tail;
  const char* name;
  bool metrics;
};

TEST(ParseCommandLine, FramesTrimsAndUnquotes) {
  // The tail is treated as if it had a blank at each end, so that a switch at either edge is found
  // as " -K ". For "-K -K" that gives " -K -K "; taking out the first " -K " leaves "-K ", which
  // trims to the name "-K".
  const ParseCase cases[] = {
      {"", "", false},
      {"   ", "", false},
      {"-K", "", true},
      {"-k", "", true},
      {"Font.pfb", "Font.pfb", false},
      {"-K Font.pfb", "Font.pfb", true},
      {"Font.pfb -k", "Font.pfb", true},
      {"\"My Font.pfb\"", "My Font.pfb", false},
      {"  \"My Font.pfb\"  -K", "My Font.pfb", true},
      {"-K \"/fonts/with blanks/A.pfb\"", "/fonts/with blanks/A.pfb", true},
      // Only one pair of quotes is removed, and only an enclosing one.
      {"\"\"A.pfb\"\"", "\"A.pfb\"", false},
      {"\"unclosed.pfb", "\"unclosed.pfb", false},
      // -K must stand alone between blanks.
      {"Font-K.pfb", "Font-K.pfb", false},
      {"-Kfont.pfb", "-Kfont.pfb", false},
      // Only the first " -K " is taken out.
      {"-K -K", "-K", true},
      // The name keeps its case: file systems here tell case apart.
      {"MixedCase.PfB", "MixedCase.PfB", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    const CommandLine line = ParseCommandLine(c.tail);
    EXPECT_EQ(line.Name, c.name);
    EXPECT_EQ(line.MetricsEditor, c.metrics);
  }
}

TEST(CommandTail, JoinsArgumentsWithBlanks) {
  // CommandTail adds no quotes around an argument with blanks. The name still survives because
  // ParseCommandLine does not split at blanks.
  EXPECT_EQ(CommandTail({}), "");
  EXPECT_EQ(CommandTail({"-K", "My Font.pfb"}), "-K My Font.pfb");
  // A name with blanks in one argument still reads as one name.
  EXPECT_EQ(ParseCommandLine(CommandTail({"-K", "My Font.pfb"})).Name, "My Font.pfb");
}

class ResolveCommandLineTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::ScriptedHost host;

  // Goes past ParseCommandLine, so name reaches the resolver exactly as given, and the temporary
  // folder stands for the current one.
  StartRequest Resolve(const std::string& name, bool onWin31 = false) {
    CommandLine line;
    line.Name = name;
    return ResolveCommandLine(line, onWin31, dir.path(), host);
  }

  // Expects exactly one message in the host, so a test that calls this repeatedly must clear
  // host.messages in between. The failed ASSERT leaves only this helper; the calling test goes on.
  void ExpectNotFound(const StartRequest& request, const std::string& name) {
    EXPECT_EQ(request.Action, StartAction::NotFound);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "File '" + name + "' not found in\n" + dir.path());
    EXPECT_EQ(host.messages[0].style, mb::Ok | mb::IconExclamation);
    EXPECT_EQ(host.messages[0].title, AppTitle);
  }
};

TEST_F(ResolveCommandLineTest, NoNameShowsTheAboutWindow) {
  EXPECT_EQ(Resolve("").Action, StartAction::ShowAbout);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ResolveCommandLineTest, OpensAFileWithContent) {
  // Two bytes are enough to be opened: resolving asks only for content and does not check that it
  // is a font.
  dir.Write("My Font.pfb", "\x80\x01");
  const StartRequest relative = Resolve("My Font.pfb");
  EXPECT_EQ(relative.Action, StartAction::OpenFont);
  EXPECT_EQ(relative.Path, dir.File("My Font.pfb"));

  const StartRequest absolute = Resolve(dir.File("My Font.pfb"));
  EXPECT_EQ(absolute.Action, StartAction::OpenFont);
  EXPECT_EQ(absolute.Path, dir.File("My Font.pfb"));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ResolveCommandLineTest, AnEmptyFileCountsAsNotFound) {
  dir.Write("Empty.pfb", "");
  ExpectNotFound(Resolve("Empty.pfb"), "Empty.pfb");
}

TEST_F(ResolveCommandLineTest, AMissingFileShowsTheMessage) {
  ExpectNotFound(Resolve("Missing Font.pfb"), "Missing Font.pfb");
}

TEST_F(ResolveCommandLineTest, AFolderIsNoFont) {
  std::filesystem::create_directory(dir.File("Fonts.pfb"));
  ExpectNotFound(Resolve("Fonts.pfb"), "Fonts.pfb");
}

TEST_F(ResolveCommandLineTest, WildcardsAndWindows31AreNotFoundWithoutTheBridge) {
  ExpectNotFound(Resolve("*.pfb"), "*.pfb");
  host.messages.clear();
  ExpectNotFound(Resolve("Fon?.pfb"), "Fon?.pfb");
  host.messages.clear();
  ExpectNotFound(Resolve("Long name.pfb", /*onWin31=*/true), "Long name.pfb");
}

TEST(FileHasContent, OnlyRegularFilesWithBytes) {
  test::TempDir dir;
  dir.Write("one", "x");
  dir.Write("none", "");
  EXPECT_TRUE(FileHasContent(dir.File("one")));
  EXPECT_FALSE(FileHasContent(dir.File("none")));
  EXPECT_FALSE(FileHasContent(dir.File("missing")));
  // A folder exists but is not a regular file, so it has no content in this sense.
  EXPECT_FALSE(FileHasContent(dir.path()));
  EXPECT_FALSE(FileHasContent(""));
}

}  // namespace
}  // namespace vorn
