// The argument parser every vorn-cli command declares its options to.
#include "cli/cli_args.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorn::cli {
namespace {

// A command with one of every kind of option and operand.
struct Parsed {
  // Parse points its option table at these fields, so a field whose option is absent keeps the
  // value given here.
  bool all = false;
  // Two options share this flag: --bbox stores true and --outline stores false, so the one further
  // right decides.
  bool bbox = false;
  std::string out;
  // Stays nullopt until --decode is seen, which keeps an empty value apart from a missing option.
  std::optional<std::string> hex;
  // -1 lies outside the choice values 0 to 2, so it can only mean that --order was not given.
  int order = -1;
  std::vector<std::string> sets;
  std::vector<std::string> words;
  std::string font;
  std::vector<std::string> names;

  // Returns the error message, empty on success; the parsed values land in the fields. A second
  // call on the same object starts from what the first one left there.
  std::string Parse(const std::vector<std::string>& args, CliWords optionWords = CliWords::Dash) {
    const CliOption options[] = {
        {"--all", all},
        {"--outline", bbox, false},
        {"--bbox", bbox, true},
        OutputOption(out),
        {"--decode", hex, "HEX"},
        {"--order", order, {{"listing", 0}, {"alpha", 1}, {"list", 2}}},
        {"--set", sets, "Section.Key=Value"},
        CliOption::Rest("--encode", words, "TEXT"),
    };
    // The string operand takes one word and the vector takes the rest: F A B gives font F and
    // names A and B. Only the described operand is required, so F alone is accepted.
    const CliOperand operands[] = {{font, "a font file"}, {names}};
    return ParseWords("cmd", args, options, operands, optionWords);
  }
};

struct Case {
  std::vector<std::string> args;
  std::string error;  // empty: accepted
};

TEST(CliArgs, WrongCommandLinesGetOneMessageEach) {
  // "needs" means that no value followed the option, "takes" that the value is not one of the
  // choices. --order= has a value, the empty one, so its message ends in "not " with nothing after
  // it. An empty word does not fill the font operand.
  const Case cases[] = {
      {{}, "cmd needs a font file (vorn-cli cmd --help)"},
      {{"-x", "F"}, "cmd: unknown option -x"},
      {{"F", "--bogus"}, "cmd: unknown option --bogus"},
      {{"F", "--all=1"}, "cmd: unknown option --all=1"},  // a flag takes no value
      {{"F", "-o"}, "cmd: -o needs a file name"},
      {{"F", "--output"}, "cmd: --output needs a file name"},
      {{"F", "--order"}, "cmd: --order needs listing, alpha or list"},
      {{"F", "--order", "up"}, "cmd: --order takes listing, alpha or list, not up"},
      {{"F", "--order="}, "cmd: --order takes listing, alpha or list, not "},
      {{"F", "--encode"}, "cmd: --encode needs TEXT"},
      {{"--all"}, "cmd needs a font file (vorn-cli cmd --help)"},
      {{""}, "cmd needs a font file (vorn-cli cmd --help)"},
      {{"F"}, ""},
      {{"-"}, ""},  // a file named "-"
  };
  // A new Parsed for each case keeps the values of one command line out of the next.
  for (const Case& c : cases) {
    Parsed parsed;
    EXPECT_EQ(parsed.Parse(c.args), c.error) << ::testing::PrintToString(c.args);
  }
}

TEST(CliArgs, ValuesFlagsAndOperandsAreStored) {
  Parsed p;
  // Operands may stand between options: F, A and B are collected in order around them. The ""
  // after --decode is a word of its own and becomes its value.
  ASSERT_EQ(p.Parse({"--bbox", "-o", "a", "F", "--order=alpha", "A", "--output", "-b", "--set", "X.Y=1", "B",
                     "--set=Z.W=2", "--outline", "--decode", ""}),
            "");
  EXPECT_FALSE(p.all);
  EXPECT_FALSE(p.bbox);      // the last of --bbox/--outline counts
  EXPECT_EQ(p.out, "-b");    // the last value counts, whatever it begins with
  EXPECT_EQ(p.order, 1);
  EXPECT_EQ(p.sets, (std::vector<std::string>{"X.Y=1", "Z.W=2"}));
  EXPECT_EQ(p.font, "F");
  EXPECT_EQ(p.names, (std::vector<std::string>{"A", "B"}));
  ASSERT_TRUE(p.hex.has_value());  // given, if empty
  EXPECT_EQ(*p.hex, "");

  // Without options, the fields must still hold their initial values.
  Parsed none;
  ASSERT_EQ(none.Parse({"F"}), "");
  EXPECT_FALSE(none.hex.has_value());
  EXPECT_EQ(none.order, -1);
}

TEST(CliArgs, RestTakesEveryFollowingWord) {
  // After --encode even the declared --all is plain text, so the flag stays false, and -107 is not
  // refused as an unknown option.
  Parsed p;
  ASSERT_EQ(p.Parse({"F", "--encode", "0", "-107", "--all", "rmoveto"}), "");
  EXPECT_EQ(p.words, (std::vector<std::string>{"0", "-107", "--all", "rmoveto"}));
  EXPECT_FALSE(p.all);
  // With the = form the joined part becomes the first word and the following words are added after
  // it.
  Parsed joined;
  ASSERT_EQ(joined.Parse({"F", "--encode=1", "2"}), "");
  EXPECT_EQ(joined.words, (std::vector<std::string>{"1", "2"}));
}

TEST(CliArgs, WithDoubleDashOnlyLongWordsAreOptions) {
  // Here -F and -x are undeclared but have a single dash, so they fill the operands instead of
  // being refused as in Dash mode.
  Parsed p;
  ASSERT_EQ(p.Parse({"-F", "-x", "-", "-o", "out"}, CliWords::DoubleDash), "");
  EXPECT_EQ(p.font, "-F");
  EXPECT_EQ(p.names, (std::vector<std::string>{"-x", "-"}));
  EXPECT_EQ(p.out, "out");  // declared short options still count
  // Only the messages matter here, so one object serves both calls. A bare -- is refused like an
  // unknown long option and does not end the options.
  Parsed q;
  EXPECT_EQ(q.Parse({"F", "--x"}, CliWords::DoubleDash), "cmd: unknown option --x");
  EXPECT_EQ(q.Parse({"F", "--"}, CliWords::DoubleDash), "cmd: unknown option --");
}

TEST(CliArgs, WithoutListOperandAnExtraWordIsUnexpected) {
  std::string font;
  // The one operand takes A, so B is the first word with no place to go. With no operands declared
  // even the first word is unexpected, and an empty command line is accepted.
  const CliOperand operands[] = {{font, "a font file"}};
  EXPECT_EQ(ParseWords("dump", {"A", "B"}, {}, operands), "dump: unexpected argument B");
  EXPECT_EQ(ParseWords("settings", {"x"}, {}), "settings: unexpected argument x");
  EXPECT_EQ(ParseWords("settings", {}, {}), "");
}

TEST(CliArgs, TakeOptionLeavesOtherWords) {
  bool yes = false;
  std::vector<std::string> sets;
  const CliOption options[] = {{"--yes", yes}, {"--set", sets, "Section.Key=Value"}};
  const std::vector<std::string> words = {"dump", "--set", "A.B=1", "--yes=1", "--set"};
  std::string error;
  // The index is moved by TakeOption only when it takes a value from the next word. It then rests
  // on that value: --set at 1 with A.B=1 at 2 leaves 2, so the next word to look at is at + 1.
  std::size_t at = 0;
  EXPECT_EQ(TakeOption(options, words, at, {}, error), CliTake::NotOurs);
  EXPECT_EQ(at, 0u);
  at = 1;
  EXPECT_EQ(TakeOption(options, words, at, {}, error), CliTake::Taken);
  EXPECT_EQ(at, 2u);
  EXPECT_EQ(sets, (std::vector<std::string>{"A.B=1"}));
  // A flag with a value does not match its option, so the word is left for others and the flag is
  // unchanged.
  at = 3;
  EXPECT_EQ(TakeOption(options, words, at, {}, error), CliTake::NotOurs);
  EXPECT_FALSE(yes);
  // --set is now the last word and has no value. The message has no command name in front, unlike
  // those of ParseWords.
  at = 4;
  EXPECT_EQ(TakeOption(options, words, at, {}, error), CliTake::Refused);
  EXPECT_EQ(error, "--set needs Section.Key=Value");
}

}  // namespace
}  // namespace vorn::cli
