/*
 * Turns the words of a command line into values stored straight into the command's own variables.
 * ParseWords offers each word to TakeOption, which finds the option by its spelling, runs its take
 * function and moves the index past any value used; words that no option claims fill the operands
 * in order. Errors travel back as text, and ParseArguments prints them through UsageError. The
 * take functions hold references, so the variables must outlive the option table. Values are
 * stored as they are met, so a command line refused later may already have changed some of them.
 */
#include "cli/cli_args.h"

#include "cli/cli_output.h"

namespace vorn::cli {

int UsageError(std::string_view text) {
  Err({"vorn-cli: ", text, "\n"});
  return ExitUsage;
}

namespace {

std::string NeedsText(std::string_view command, std::string_view what) {
  const std::string name(command);
  return name + " needs " + std::string(what) + " (vorn-cli " + name + " --help)";
}

}  // namespace

int NeedsError(std::string_view command, std::string_view what) { return UsageError(NeedsText(command, what)); }

CliOption::CliOption(std::string_view names, bool& target) : CliOption(names, target, true) {}

CliOption::CliOption(std::string_view names, std::string& target, std::string_view needs)
    : names(names), kind(Kind::Value), needs(needs), take([&target](const std::string& value) {
        target = value;
        return true;
      }) {}

CliOption::CliOption(std::string_view names, std::optional<std::string>& target, std::string_view needs)
    : names(names), kind(Kind::Value), needs(needs), take([&target](const std::string& value) {
        // Assignment gives the optional a value even for an empty string, so "--name=" differs
        // from leaving the option out.
        target = value;
        return true;
      }) {}

CliOption::CliOption(std::string_view names, std::vector<std::string>& target, std::string_view needs)
    : names(names), kind(Kind::Value), needs(needs), take([&target](const std::string& value) {
        target.push_back(value);
        return true;
      }) {}

CliOption::CliOption(std::string_view names, int& target,
                     std::initializer_list<std::pair<std::string_view, int>> choices)
    : names(names), kind(Kind::Value) {
  std::vector<std::pair<std::string_view, int>> table(choices);
  for (std::size_t i = 0; i < table.size(); ++i) {
    // The last word is joined with "or", the earlier ones with commas: for three words, i = 1 adds
    // ", " and i = 2 adds " or ", as in "listing, alpha or list".
    if (i > 0) needs += i + 1 == table.size() ? " or " : ", ";
    needs += table[i].first;
  }
  // The closure owns the table because the initializer list's array is gone once the constructor
  // call ends. The words themselves are still views, so they must outlive the option, as literals
  // do. An unknown word leaves target as it was.
  take = [&target, table = std::move(table)](const std::string& value) {
    for (const auto& [word, number] : table) {
      if (word == value) {
        target = number;
        return true;
      }
    }
    return false;
  };
}

// A named function and not a constructor, since its parameters are the same as those of the
// constructor that collects single values into a list.
CliOption CliOption::Rest(std::string_view names, std::vector<std::string>& target, std::string_view needs) {
  CliOption option;
  option.names = names;
  option.kind = Kind::Rest;
  option.needs = needs;
  option.take = [&target](const std::string& value) {
    target.push_back(value);
    return true;
  };
  return option;
}

// Compares whole spellings, so a shortened name does not match. For "-o|--output" the bar is at 2:
// "-o" is compared first, then three characters are dropped and "--output" is compared; the last
// spelling has no bar and ends the search.
bool CliOption::Named(std::string_view name) const {
  for (std::string_view rest = names;;) {
    const auto bar = rest.find('|');
    if (rest.substr(0, bar) == name) return true;
    if (bar == std::string_view::npos) return false;
    rest.remove_prefix(bar + 1);
  }
}

CliOption OutputOption(std::string& file) { return CliOption("-o|--output", file, "a file name"); }

CliTake TakeOption(std::span<const CliOption> options, const std::vector<std::string>& words, std::size_t& at,
                   std::string_view prefix, std::string& error) {
  const std::string& word = words[at];
  std::string_view name = word;
  std::optional<std::string> joined;  // "--name=value"
  // Only long names are split, at the first '=': "--name=a=b" gives the value "a=b", while "-o=x"
  // stays whole and does not match "-o".
  if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string_view::npos) {
    joined = std::string(name.substr(eq + 1));
    name = name.substr(0, eq);
  }
  const CliOption* option = nullptr;
  for (const CliOption& o : options) {
    if (o.Named(name)) {
      option = &o;
      break;
    }
  }
  // A flag with a joined value is no spelling of the flag.
  if (!option || (joined && option->kind == CliOption::Kind::Flag)) return CliTake::NotOurs;

  // The name without its joined value, so that "--order=up" is reported as "--order takes ...".
  const std::string spelling(name);
  const auto refuse = [&](const std::string& text) {
    error = std::string(prefix) + spelling + " " + text;
    return CliTake::Refused;
  };
  switch (option->kind) {
    case CliOption::Kind::Flag:
      option->take(word);
      return CliTake::Taken;
    case CliOption::Kind::Value: {
      if (!joined && at + 1 >= words.size()) return refuse("needs " + option->needs);
      // The range check above must come before ++at. The next word is the value whatever it begins
      // with: "-o --all" stores "--all".
      const std::string& value = joined ? *joined : words[++at];
      if (!option->take(value)) return refuse("takes " + option->needs + ", not " + value);
      return CliTake::Taken;
    }
    case CliOption::Kind::Rest:
      if (joined) option->take(*joined);
      // A joined value already meets the demand for at least one word. The loop below leaves at on
      // the last word, so ParseWords ends there.
      if (!joined && at + 1 >= words.size()) return refuse("needs " + option->needs);
      while (at + 1 < words.size()) option->take(words[++at]);
      return CliTake::Taken;
  }
  return CliTake::NotOurs;
}

std::string ParseWords(std::string_view command, const std::vector<std::string>& words,
                       std::span<const CliOption> options, std::span<const CliOperand> operands,
                       CliWords optionWords) {
  const std::string prefix = std::string(command) + ": ";
  std::size_t operand = 0;
  for (std::size_t at = 0; at < words.size(); ++at) {
    const std::string& word = words[at];
    // Consulted only after TakeOption has declined the word, so a declared "-o" works under
    // DoubleDash too. The size test lets a lone "-" through as an operand; under DoubleDash "-107"
    // is one as well.
    const bool optionLike = optionWords == CliWords::Dash ? word.size() > 1 && word[0] == '-'
                                                          : word.rfind("--", 0) == 0;
    std::string error;
    switch (TakeOption(options, words, at, prefix, error)) {
      case CliTake::Taken:
        continue;
      case CliTake::Refused:
        return error;
      case CliTake::NotOurs:
        break;
    }
    if (optionLike) return prefix + "unknown option " + word;
    if (operand >= operands.size()) return prefix + "unexpected argument " + word;
    // A list does not advance operand, so it keeps taking words to the end and has to be declared
    // last.
    if (operands[operand].many) {
      operands[operand].many->push_back(word);
    } else {
      *operands[operand].one = word;
      ++operand;
    }
  }
  // Required operands are judged by being empty once all words are read, so an explicit "" counts
  // as not given. Lists are not checked here; a command that needs a word in one tests that
  // itself.
  for (const CliOperand& o : operands) {
    if (o.one && o.one->empty() && !o.needs.empty()) return NeedsText(command, o.needs);
  }
  return {};
}

bool ParseArguments(std::string_view command, const std::vector<std::string>& words,
                    std::span<const CliOption> options, std::span<const CliOperand> operands,
                    CliWords optionWords) {
  const std::string error = ParseWords(command, words, options, operands, optionWords);
  if (error.empty()) return true;
  UsageError(error);
  return false;
}

}  // namespace vorn::cli
