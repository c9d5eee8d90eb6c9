// How vorn-cli reads a command line. A command declares its options and
// operands in two small tables and makes one call:
//
//   std::string font, out;
//   bool all = false;
//   const CliOption options[] = {OutputOption(out), {"--all", all}};
//   const CliOperand operands[] = {{font, "a font file"}};
//   if (!ParseArguments(context, options, operands)) return ExitUsage;
//
// A wrong command line gets one message on stderr in a fixed form:
//   vorn-cli: CMD: unknown option -x
//   vorn-cli: CMD: -o needs a file name
//   vorn-cli: CMD: --order takes listing, alpha or list, not up
//   vorn-cli: CMD: unexpected argument X
//   vorn-cli: CMD needs a font file (vorn-cli CMD --help)
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn::cli {

// Exit codes: 0 done, 1 the command stopped with a message, 2 usage error.
inline constexpr int ExitDone = 0;
inline constexpr int ExitStopped = 1;
inline constexpr int ExitUsage = 2;

// Prints "vorn-cli: " + text on stderr and returns ExitUsage.
int UsageError(std::string_view text);
// "vorn-cli: COMMAND needs WHAT (vorn-cli COMMAND --help)"; ExitUsage.
int NeedsError(std::string_view command, std::string_view what);

// One option of a command: its spellings, separated by '|' ("-o|--output"),
// and what it does with its value. A long option's value may also be joined
// to it with '=' ("--order=alpha").
struct CliOption {
  enum class Kind {
    Flag,   // no value
    Value,  // the next word
    Rest,   // every word after it, whatever they begin with
  };

  // A flag that sets target.
  CliOption(std::string_view names, bool& target);
  template <class T>
  CliOption(std::string_view names, T& target, T value)
      : names(names), kind(Kind::Flag), take([&target, value](const std::string&) {
          target = value;
          return true;
        }) {}
  // An option with a value; needs says what it is, for "OPT needs NEEDS".
  // The last one given counts.
  CliOption(std::string_view names, std::string& target, std::string_view needs);
  // The same, telling "given empty" from "not given".
  CliOption(std::string_view names, std::optional<std::string>& target, std::string_view needs);
  // Every value given, in order.
  CliOption(std::string_view names, std::vector<std::string>& target, std::string_view needs);
  // One word of a fixed set ("--order listing|alpha|list"), stored as its number.
  CliOption(std::string_view names, int& target, std::initializer_list<std::pair<std::string_view, int>> choices);
  // The words after the option, at least one (charstring --encode 0 -107 rmoveto).
  static CliOption Rest(std::string_view names, std::vector<std::string>& target, std::string_view needs);

  bool Named(std::string_view name) const;

  std::string_view names;
  Kind kind = Kind::Flag;
  std::string needs;
  // Stores one value; false when the value is refused ("OPT takes NEEDS, not VALUE").
  std::function<bool(const std::string&)> take;

 private:
  CliOption() = default;
};

// "-o FILE" and "--output FILE": the file a command writes.
CliOption OutputOption(std::string& file);

// An operand: a word that is not an option, taken in the order the operands
// are declared. A string takes one word and is required when needs is not
// empty ("CMD needs NEEDS"); a list takes every further word.
struct CliOperand {
  CliOperand(std::string& target, std::string_view needs = {}) : one(&target), needs(needs) {}
  CliOperand(std::vector<std::string>& target) : many(&target) {}

  std::string* one = nullptr;
  std::vector<std::string>* many = nullptr;
  std::string_view needs;
};

// Which words are options: every word beginning with "-" except "-" itself,
// or, for commands whose operands may begin with "-" (charstring names,
// negative numbers), only words beginning with "--".
enum class CliWords { Dash, DoubleDash };

enum class CliTake {
  NotOurs,  // words[at] is none of the options
  Taken,    // stored; at is on the last word used
  Refused,  // a value is missing or refused; error says so
};

// Takes words[at] when it is one of options. Messages begin with prefix
// (empty, or "CMD: ").
CliTake TakeOption(std::span<const CliOption> options, const std::vector<std::string>& words, std::size_t& at,
                   std::string_view prefix, std::string& error);

// Parses words as command's options and operands. Empty when the command line
// is right, else the message (without "vorn-cli: ").
std::string ParseWords(std::string_view command, const std::vector<std::string>& words,
                       std::span<const CliOption> options, std::span<const CliOperand> operands = {},
                       CliWords optionWords = CliWords::Dash);

// ParseWords, the message on stderr; false when the command line is wrong.
bool ParseArguments(std::string_view command, const std::vector<std::string>& words,
                    std::span<const CliOption> options, std::span<const CliOperand> operands = {},
                    CliWords optionWords = CliWords::Dash);

}  // namespace vorn::cli
