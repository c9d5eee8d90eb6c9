// The packer's indexed core against the plain one: byte-identical records,
// messages, status texts and observer calls on small fonts and on subsets
// of real fonts in every SubrStart mode, with several ShortestMatch values,
// subroutines kept and expanded; the limits (subroutines, match table,
// ranking list) on records made for them; Esc at every kind of step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/font_model.h"
#include "pack/pack_conversion.h"
#include "pack/pack_core.h"
#include "pack/pack_core_input.h"
#include "pack/pack_core_reference.h"
#include "pack/pack_limits.h"
#include "pack/pack_observer.h"
#include "pack/pack_record_file.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/pack/pack_test_fonts.h"
#include "tests/pack/record_texts.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"
#include "tests/pack/token_strings.h"

namespace vorn {
namespace {

using test::ScriptedHost;
using test::StandardTokens;
using test::Tokens;
namespace lim = pack_limits;

const std::vector<std::string>& Standard = test::StandardSubrs;

// Every observer call as a line of text.
class RecordingObserver : public PackObserver {
 public:
  void ShowRanking() override { calls.push_back("show"); }
  void HideRanking() override { calls.push_back("hide"); }
  void RankingChanged(const std::vector<std::string>& texts) override {
    std::string line = "ranking";
    for (const std::string& t : texts) line += " " + t;
    calls.push_back(line);
    rankings.push_back(texts);
  }
  void Progress(const PackProgress& p) override {
    calls.push_back("progress " + p.Stage + " " + std::to_string(p.Done) + "/" + std::to_string(p.Total) + " L" +
                    std::to_string(p.RoundLength) + " m" + std::to_string(p.Matches) + " s" + std::to_string(p.Subrs));
    if (p.Matches > mostMatches) mostMatches = p.Matches;
  }
  std::vector<std::string> calls;
  std::vector<std::vector<std::string>> rankings;
  int mostMatches = 0;
};

// Requests an abort (Esc) at the first poll that finds the status line
// showing trigger; records the status at every poll.
class EscHost : public ScriptedHost {
 public:
  bool DoEvents() override {
    polled.push_back(status);
    if (!fired && !trigger.empty() && status == trigger) {
      fired = true;
      SetAbortRequested(true);
    }
    return ScriptedHost::DoEvents();
  }
  std::string trigger;
  bool fired = false;
  std::vector<std::string> polled;
};

using Core = PackCoreResult (*)(const PackCoreInput&, Host&, PackStatusFlag&);

struct CoreRun {
  PackCoreResult Result;
  std::vector<std::string> Messages;
  std::vector<std::string> Polled;  // the status line at each poll
  std::string LastStatus;
  RecordingObserver Observer;
  bool Fired = false;
  bool AbortLeft = false;
};

CoreRun RunCore(Core core, PackCoreInput input, const std::string& trigger = {}) {
  CoreRun run;
  EscHost host;
  host.trigger = trigger;
  input.Observer = &run.Observer;
  PackStatusFlag status(host);
  run.Result = core(input, host, status);
  run.Messages = host.MessageTexts();
  run.Polled = host.polled;
  run.LastStatus = host.status;
  run.Fired = host.fired;
  run.AbortLeft = host.AbortRequested();
  return run;
}

// What the two cores must agree on, with the first difference named.
std::string Differences(const CoreRun& fast, const CoreRun& reference) {
  if (fast.Result.Written != reference.Result.Written) return "written";
  if (fast.Result.SubrCount != reference.Result.SubrCount)
    return "subroutines " + std::to_string(fast.Result.SubrCount) + " against " +
           std::to_string(reference.Result.SubrCount);
  if (fast.Result.Records != reference.Result.Records) {
    std::size_t at = 0;
    while (at < fast.Result.Records.size() && at < reference.Result.Records.size() &&
           fast.Result.Records[at] == reference.Result.Records[at])
      ++at;
    return "records differ at byte " + std::to_string(at);
  }
  if (fast.Result.Rounds != reference.Result.Rounds) return "rounds";
  if (fast.Result.Finished != reference.Result.Finished) return "finished";
  if (fast.Messages != reference.Messages) return "messages";
  if (fast.LastStatus.rfind("Time elapsed: ", 0) != 0 || reference.LastStatus.rfind("Time elapsed: ", 0) != 0)
    if (fast.LastStatus != reference.LastStatus) return "last status: " + fast.LastStatus + " | " + reference.LastStatus;
  if (fast.Observer.calls != reference.Observer.calls) {
    std::size_t k = 0;
    while (k < fast.Observer.calls.size() && k < reference.Observer.calls.size() &&
           fast.Observer.calls[k] == reference.Observer.calls[k])
      ++k;
    return "observer call " + std::to_string(k) + ": " +
           (k < fast.Observer.calls.size() ? fast.Observer.calls[k] : "(none)") + " | " +
           (k < reference.Observer.calls.size() ? reference.Observer.calls[k] : "(none)");
  }
  // The indexed core shows a match's text only when the window is let
  // process its events; the reference shows each at once and also polls
  // inside its cross searches. What each poll of the indexed core showed,
  // a poll of the reference showed too, in the same order.
  std::size_t seen = 0;
  for (const std::string& status : fast.Polled) {
    while (seen < reference.Polled.size() && reference.Polled[seen] != status) ++seen;
    if (seen == reference.Polled.size()) return "status at a poll: " + status;
    ++seen;
  }
  if (fast.Fired != reference.Fired) return "Esc fired in one only";
  if (fast.AbortLeft || reference.AbortLeft) return "abort request left set";
  return {};
}

// The core's input for a font, converted as the pack command does.
struct FontInput {
  std::string Records;
  PackCoreInput Input;
};

FontInput InputOf(const FontModel& font, PackCoreSettings settings) {
  FontInput in;
  ScriptedHost host;
  host.answers.assign(4, answer::Ok);
  PackStatusFlag status(host);
  const PackConversion conversion = ConvertForPacking(font, host, status, settings.Keep);
  in.Records = conversion.Records;
  in.Input = vorn::PackCoreInputFor(font, conversion, settings);
  in.Input.Records = {};  // each run views in.Records: the conversion's bytes go with it
  return in;
}

struct Compared {
  std::string Differences;
  PackCoreResult Reference;
};

Compared Compare(const FontModel& font, PackCoreSettings settings) {
  FontInput in = InputOf(font, settings);
  in.Input.Records = in.Records;
  const CoreRun reference = RunCore(RunPackCoreReference, in.Input);
  const CoreRun fast = RunCore(RunPackCore, in.Input);
  return {Differences(fast, reference), reference.Result};
}

// Records made directly: subroutine bodies, then charstrings /c0, /c1, ...
struct MadeRecords {
  std::string Records;
  PackCoreInput Input;
};

MadeRecords Made(const std::vector<TokenString>& subrs, const std::vector<TokenString>& chars, PackCoreSettings settings) {
  MadeRecords made;
  for (std::size_t k = 0; k < subrs.size(); ++k) AppendPackRecord(made.Records, SubrRecordName(static_cast<int>(k)), subrs[k]);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const std::string text = "/c" + std::to_string(i);
    AppendPackRecord(made.Records, CharStringRecordName16(text), chars[i]);
    made.Input.CharStringTexts.push_back(text);
  }
  EndPackRecords(made.Records);
  made.Input.SubrCount = static_cast<int>(subrs.size());
  made.Input.Settings = settings;
  return made;
}

// ---------------------------------------------------------------------------
// Small fonts, every mode.

FontModel RepeatingFont() {
  std::vector<std::string> subrs = Standard;
  subrs.push_back("100 20 hstem return");
  subrs.push_back("100 200 rlineto 50 0 rlineto return");
  subrs.push_back("return");
  return test::BuildFont(
      subrs,
      {{"/A", "20 600 hsbw 0 10 hstem 100 200 rmoveto 100 200 rlineto 50 0 rlineto 30 40 rlineto closepath "
              "5 1 3 callothersubr pop callsubr 300 0 rmoveto 100 200 rlineto 50 0 rlineto 30 40 rlineto closepath "
              "7 1 3 callothersubr pop callsubr 5 1 3 callothersubr pop callsubr endchar"},
       {"/B", "30 700 hsbw 50 60 rmoveto 6 callsubr 30 40 rlineto closepath "
              "10 20 30 40 50 60 rrcurveto 70 80 90 100 110 120 rrcurveto closepath 5 1 3 callothersubr pop callsubr "
              "endchar"},
       {"/C", "40 800 hsbw 5 5 rmoveto 10 20 30 40 50 60 rrcurveto 70 80 90 100 110 120 rrcurveto closepath "
              "100 200 rlineto 50 0 rlineto 30 40 rlineto closepath 10 20 30 40 50 60 rrcurveto endchar"},
       {"/D", "0 500 hsbw 1 2 3 4 5 6 7 8 9 10 1 2 3 4 5 6 7 8 9 10 1 2 3 4 5 6 7 8 9 10 1 2 3 4 5 6 "
              "rrcurveto rrcurveto rrcurveto rrcurveto rrcurveto rrcurveto endchar"},
       {"/E", "0 500 hsbw endchar"}});
}

class SmallFontModes : public ::testing::TestWithParam<std::tuple<int, int, bool>> {};

TEST_P(SmallFontModes, FastCoreWritesTheReferenceRecords) {
  const auto [subrStart, shortest, keep] = GetParam();
  const Compared compared = Compare(RepeatingFont(), PackCoreSettings{shortest, subrStart, keep});
  EXPECT_EQ(compared.Differences, "");
  EXPECT_TRUE(compared.Reference.Written);
  EXPECT_TRUE(compared.Reference.Finished);
  EXPECT_GT(compared.Reference.SubrCount, 6);
}

INSTANTIATE_TEST_SUITE_P(Modes, SmallFontModes,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Values(4, 5, 8, 16),
                                            ::testing::Bool()));

// ---------------------------------------------------------------------------
// Subsets of real fonts, small enough for the reference.

struct Subset {
  std::string File;  // in the fetched folder, else the system's
  std::set<std::string> Names;
};

const std::vector<Subset>& Subsets() {
  static const std::vector<Subset> subsets = {
      {"NimbusSans-Regular.pfb",
       {"A", "Aacute", "Agrave", "Adieresis", "Aring", "E", "Eacute", "O", "Oacute", "Odieresis", "a", "aacute",
        "agrave", "adieresis", "o", "oacute", "odieresis", "e", "eacute", "n", "ntilde", "h", "b", "d", "p", "q"}},
      {"NimbusRoman-Italic.pfb", {"a", "aacute", "b", "d", "o", "oacute", "p", "q", "n", "m", "h", "u", "uacute"}},
      {"lmr10.pfb", {"a", "b", "d", "o", "p", "q", "B", "R", "ffi", "fi", "ff", "e", "c", "n", "m", "h", "u"}},
  };
  return subsets;
}

// The font with only these charstrings (and .notdef) left; false when it
// cannot be read.
bool ReadSubset(const Subset& subset, FontModel& font) {
  const std::string path = test::FetchedOrSystemFont(subset.File);
  if (path.empty()) return false;
  ScriptedHost host;
  if (!test::ReadRealFont(path, font, host)) return false;
  for (int k = font.CharStringCount - 1; k >= 0; --k) {
    const std::string text = font.LineText(font.CharStringsLine + 1 + k);
    if (text != "/.notdef" && subset.Names.count(text.substr(1)) == 0) font.RemoveCharString(k);
  }
  return font.CharStringCount > 1;
}

class RealFontSubsets : public ::testing::TestWithParam<std::tuple<int, int, bool, int>> {};

TEST_P(RealFontSubsets, FastCoreWritesTheReferenceRecords) {
  const auto [subrStart, shortest, keep, which] = GetParam();
  const Subset& subset = Subsets()[static_cast<std::size_t>(which)];
  FontModel font;
  if (!ReadSubset(subset, font)) GTEST_SKIP() << subset.File << " not installed";
  const Compared compared = Compare(font, PackCoreSettings{shortest, subrStart, keep});
  EXPECT_EQ(compared.Differences, "");
  EXPECT_TRUE(compared.Reference.Written);
  EXPECT_TRUE(compared.Reference.Finished);
  std::printf("%s SubrStart %d ShortestMatch %d keep %d: %d subroutines, %d rounds\n", subset.File.c_str(), subrStart,
              shortest, keep ? 1 : 0, compared.Reference.SubrCount, compared.Reference.Rounds);
}

INSTANTIATE_TEST_SUITE_P(Modes, RealFontSubsets,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Values(4, 8, 16, 32, 64),
                                            ::testing::Bool(), ::testing::Values(0, 1, 2)));

// ---------------------------------------------------------------------------
// The limits, on records made for them.

// Sequence j: four tokens that occur nowhere else.
TokenString Sequence(int j) { return Tokens({1000 + j, 7, 8, token::RLineTo}); }

// Two charstrings holding sequences 0 .. count - 1 between separators of
// their own, so that each sequence is one match of four tokens.
std::vector<TokenString> TwoWithSequences(int count) {
  TokenString c0, c1;
  for (int j = 0; j < count; ++j) {
    c0 += Tokens({5000 + j}) + Sequence(j);
    c1 += Tokens({6000 + j}) + Sequence(j);
  }
  c0 += Tokens({token::EndChar});
  c1 += Tokens({token::EndChar});
  return {c0, c1};
}

std::vector<TokenString> BareSubrs(int count) { return std::vector<TokenString>(static_cast<std::size_t>(count), Tokens({token::Return})); }

int Count(const std::string& text, const std::string& word) {
  int n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

TEST(PackCoreLimits, NoSubroutineBeyondTheLimitAndTheSearchEndsAsFinished) {
  const int kept = lim::MaxSubrs - 10;
  const MadeRecords made = Made(BareSubrs(kept), TwoWithSequences(20), PackCoreSettings{4, 3, true});
  PackCoreInput input = made.Input;
  input.Records = made.Records;
  const CoreRun reference = RunCore(RunPackCoreReference, input);
  const CoreRun fast = RunCore(RunPackCore, input);
  EXPECT_EQ(Differences(fast, reference), "");
  EXPECT_EQ(fast.Result.SubrCount, lim::MaxSubrs);
  EXPECT_TRUE(fast.Result.Finished);
  EXPECT_EQ(fast.LastStatus.rfind("Time elapsed: ", 0), 0u) << fast.LastStatus;
  const std::vector<std::string> texts = test::RecordTexts(fast.Result.Records);
  ASSERT_EQ(texts.size(), static_cast<std::size_t>(lim::MaxSubrs + 2));
  // Ten sequences became calls, ten are still inline.
  EXPECT_EQ(Count(texts[lim::MaxSubrs], " callsubr"), 10);
  EXPECT_EQ(Count(texts[lim::MaxSubrs], " rlineto"), 10);
}

TEST(PackCoreLimits, AHintBlockBeyondTheLimitStaysAsItIs) {
  const TokenString c0 = Tokens({0, 500, token::Hsbw, token::NewHints, 10, 20, token::HStem, token::EndHints, 1, 2,
                                 token::RMoveTo, token::NewHints, 30, 40, token::HStem, token::EndHints, token::EndChar});
  for (const bool fast : {false, true}) {
    const MadeRecords made = Made(BareSubrs(lim::MaxSubrs - 1), {c0}, PackCoreSettings{4, 2, true});
    PackCoreInput input = made.Input;
    input.Records = made.Records;
    const CoreRun run = RunCore(fast ? RunPackCore : RunPackCoreReference, input);
    ASSERT_TRUE(run.Result.Written) << fast;
    EXPECT_EQ(run.Result.SubrCount, lim::MaxSubrs) << fast;
    const std::vector<std::string> texts = test::RecordTexts(run.Result.Records);
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(lim::MaxSubrs + 1));
    EXPECT_EQ(texts[lim::MaxSubrs - 1], "10 20 hstem return ");
    EXPECT_EQ(texts[lim::MaxSubrs], "0 500 hsbw " + std::to_string(lim::MaxSubrs - 1) +
                                        " 4 callsubr 1 2 rmoveto newhints 30 40 hstem endhints endchar ")
        << fast;
    // The table being full, the search does not start.
    EXPECT_FALSE(run.Result.Finished);
    EXPECT_EQ(run.Result.Rounds, 0);
    EXPECT_FALSE(run.AbortLeft);
  }
}

// count charstrings, each the eight tokens X, then (its number mod kinds)
// tokens 77, then a number of its own: two of them share X and as many 77s
// as the one with fewer holds.
std::vector<TokenString> SharedPrefixes(int count, int kinds) {
  std::vector<TokenString> chars;
  for (int c = 0; c < count; ++c) {
    TokenString s = Tokens({1, 2, 3, 4, 5, 6, 7, token::RLineTo});
    s.append(static_cast<std::size_t>(c % kinds), TokenChar(77));
    s += Tokens({10000 + c, token::EndChar});
    chars.push_back(s);
  }
  return chars;
}

// The lengths of the cross matches of the first round that finds them, in
// the order the round records them.
std::vector<int> PairLengths(int count, int kinds) {
  std::vector<int> lengths;
  for (int a = 0; a < count; ++a)
    for (int b = a + 1; b < count; ++b) lengths.push_back(2 * (8 + std::min(a % kinds, b % kinds)));
  return lengths;
}

TEST(PackCoreLimits, ShorterMatchesAreRefusedOnceTheTableHoldsMoreThanItsSoftLimit) {
  const int count = 250, kinds = 2;
  // Recorded unless the table holds more than the limit and the match is
  // shorter than the last one recorded.
  int expected = 0, last = 0;
  for (const int n : PairLengths(count, kinds)) {
    if (expected > lim::MatchTableSoftLimit && n < last) continue;
    ++expected;
    last = n;
  }
  ASSERT_GT(static_cast<int>(PairLengths(count, kinds).size()), expected);
  const MadeRecords made = Made(StandardTokens(), SharedPrefixes(count, kinds), PackCoreSettings{4, 3, false});
  PackCoreInput input = made.Input;
  input.Records = made.Records;
  const CoreRun reference = RunCore(RunPackCoreReference, input);
  const CoreRun fast = RunCore(RunPackCore, input);
  EXPECT_EQ(Differences(fast, reference), "");
  EXPECT_EQ(fast.Observer.mostMatches, expected);
  EXPECT_TRUE(fast.Result.Finished);
}

TEST(PackCoreLimits, TheRankingListKeepsTheLongestCandidates) {
  const int count = 150, kinds = 3;
  // An entry is ranked when it is longer than the one recorded before it;
  // a full list gives up its shortest.
  std::vector<int> ranking;
  int last = 0;
  for (const int n : PairLengths(count, kinds)) {
    if (n > last) {
      if (static_cast<int>(ranking.size()) >= lim::RankingListSize) ranking.erase(ranking.begin());
      ranking.insert(std::upper_bound(ranking.begin(), ranking.end(), n), n);
    }
    last = n;
  }
  ASSERT_EQ(static_cast<int>(ranking.size()), lim::RankingListSize);
  std::vector<std::string> expected;
  for (const int n : ranking) {
    char text[8];
    std::snprintf(text, sizeof text, "%05d", n);
    expected.push_back(text);
  }
  const MadeRecords made = Made(StandardTokens(), SharedPrefixes(count, kinds), PackCoreSettings{4, 3, false});
  PackCoreInput input = made.Input;
  input.Records = made.Records;
  const CoreRun reference = RunCore(RunPackCoreReference, input);
  const CoreRun fast = RunCore(RunPackCore, input);
  EXPECT_EQ(Differences(fast, reference), "");
  // The list as the first round's search left it: the last one sent before
  // it was emptied.
  const std::vector<std::vector<std::string>>& sent = fast.Observer.rankings;
  std::size_t end = 0;
  while (end < sent.size() && !sent[end].empty()) ++end;
  ASSERT_GT(end, 0u);
  EXPECT_EQ(sent[end - 1], expected);
  for (const auto& texts : sent) {
    EXPECT_LE(static_cast<int>(texts.size()), lim::RankingListSize);
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
  }
}

TEST(PackCoreReplacement, CodeThatAReplacementMakesAgainIsReplacedAgain) {
  // The repeat 11 12 13 5 becomes subroutine 5; in /c2 its replacement
  // ends in 11 12 13 5 callsubr, which holds it again.
  const std::vector<TokenString> chars = {Tokens({901, 11, 12, 13, 5, 902, token::EndChar}),
                                          Tokens({903, 11, 12, 13, 5, 904, token::EndChar}),
                                          Tokens({905, 11, 12, 13, 11, 12, 13, 5, 906, token::EndChar})};
  const MadeRecords made = Made(StandardTokens(), chars, PackCoreSettings{4, 3, false});
  PackCoreInput input = made.Input;
  input.Records = made.Records;
  const CoreRun reference = RunCore(RunPackCoreReference, input);
  const CoreRun fast = RunCore(RunPackCore, input);
  EXPECT_EQ(Differences(fast, reference), "");
  const std::vector<std::string> texts = test::RecordTexts(fast.Result.Records);
  ASSERT_EQ(texts.size(), 9u);
  EXPECT_EQ(texts[5], "11 12 13 5 return ");
  EXPECT_EQ(texts[8], "905 5 callsubr callsubr 906 endchar ");
}

// ---------------------------------------------------------------------------
// The observer.

TEST(PackCoreObserver, TheRankingListIsShownFirstAndHiddenLastAndSentOnlyWhenItChanged) {
  for (const auto& settings : {PackCoreSettings{4, 3, false}, PackCoreSettings{5, 0, true}}) {
    FontInput in = InputOf(RepeatingFont(), settings);
    in.Input.Records = in.Records;
    const CoreRun run = RunCore(RunPackCore, in.Input);
    const std::vector<std::string>& calls = run.Observer.calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "show");
    EXPECT_EQ(calls.back(), "hide");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "show"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "hide"), 1);
    // Stages in the core's order; never two rankings without a poll between.
    const std::vector<std::string> stages = {"progress existing subroutines", "progress hint replacements",
                                             "progress searching"};
    std::size_t stage = 0;
    bool rankingSincePoll = false;
    for (const std::string& call : calls) {
      if (call.rfind("ranking", 0) == 0) {
        EXPECT_FALSE(rankingSincePoll);
        rankingSincePoll = true;
      }
      if (call.rfind("progress", 0) != 0) continue;
      rankingSincePoll = false;
      while (stage < stages.size() && call.rfind(stages[stage], 0) != 0) ++stage;
      ASSERT_LT(stage, stages.size()) << call;
    }
    EXPECT_EQ(stage, 2u);
    const auto& rankings = run.Observer.rankings;
    ASSERT_FALSE(rankings.empty());
    for (std::size_t k = 0; k < rankings.size(); ++k) {
      EXPECT_TRUE(std::is_sorted(rankings[k].begin(), rankings[k].end()));
      if (k > 0) {
        EXPECT_NE(rankings[k], rankings[k - 1]);
      }
    }
    EXPECT_TRUE(rankings.back().empty());  // emptied before it is hidden
  }
}

// The round empties the list as it orders its matches, before any code is
// replaced: the window is told so at the first poll after it, in both cores.
TEST(PackCoreObserver, TheListIsEmptyWhileARoundReplacesCode) {
  // The list and the status line as each poll found them.
  class Watcher : public PackObserver {
   public:
    explicit Watcher(const ScriptedHost& host) : host_(host) {}
    void RankingChanged(const std::vector<std::string>& texts) override { list = texts; }
    void Progress(const PackProgress&) override { seen.push_back({host_.status, list.size()}); }
    std::vector<std::string> list;
    std::vector<std::pair<std::string, std::size_t>> seen;

   private:
    const ScriptedHost& host_;
  };
  for (const auto& settings : {PackCoreSettings{4, 3, false}, PackCoreSettings{5, 0, true}, PackCoreSettings{8, 2, false}}) {
    FontInput in = InputOf(RepeatingFont(), settings);
    in.Input.Records = in.Records;
    std::vector<std::vector<std::pair<std::string, std::size_t>>> runs;
    for (const Core core : {RunPackCore, RunPackCoreReference}) {
      ScriptedHost host;
      Watcher watcher(host);
      PackCoreInput input = in.Input;
      input.Observer = &watcher;
      PackStatusFlag status(host);
      ASSERT_TRUE(core(input, host, status).Written);
      int replacing = 0;
      bool listed = false;
      for (const auto& [text, entries] : watcher.seen) {
        if (entries > 0) listed = true;
        if (text.rfind("Replacing code to subr call", 0) != 0) continue;
        ++replacing;
        EXPECT_EQ(entries, 0u) << text;
      }
      EXPECT_TRUE(listed);
      EXPECT_GT(replacing, 0);
      runs.push_back(watcher.seen);
    }
    EXPECT_EQ(runs[0], runs[1]);
  }
}

TEST(PackCoreObserver, AnAbandonedCoreHidesTheListItShowed) {
  std::string records;
  for (int k = 0; k < 5; ++k) AppendPackRecord(records, SubrRecordName(k), Tokens({token::Return}));
  AppendPackRecord(records, CharStringRecordName16("/A"), TokenString());
  EndPackRecords(records);
  PackCoreInput input;
  input.Records = records;
  input.CharStringTexts = {"/A"};
  for (const Core core : {RunPackCore, RunPackCoreReference}) {
    const CoreRun run = RunCore(core, input);
    EXPECT_FALSE(run.Result.Written);
    EXPECT_EQ(run.Messages, std::vector<std::string>{"Empty charstring found: /A"});
    EXPECT_EQ(run.Observer.calls, (std::vector<std::string>{"show", "hide"}));
  }
}

// ---------------------------------------------------------------------------
// Esc: the step it reaches ends, what was done is written back, and both
// cores agree on what that is.

void ExpectEscAgreesAt(const PackCoreInput& input, const std::vector<std::string>& triggers) {
  for (const std::string& trigger : triggers) {
    const CoreRun reference = RunCore(RunPackCoreReference, input, trigger);
    const CoreRun fast = RunCore(RunPackCore, input, trigger);
    EXPECT_TRUE(fast.Fired) << trigger;
    EXPECT_EQ(Differences(fast, reference), "") << trigger;
    EXPECT_TRUE(fast.Result.Written) << trigger;
    EXPECT_FALSE(fast.Result.Finished) << trigger;
  }
}

// Statuses a poll of the indexed core saw, spread over the whole run: the
// first of every kind and every step-th of the rest.
std::vector<std::string> Triggers(const PackCoreInput& input, std::size_t step) {
  const CoreRun run = RunCore(RunPackCore, input);
  std::vector<std::string> distinct;
  for (const std::string& s : run.Polled)
    if (std::find(distinct.begin(), distinct.end(), s) == distinct.end()) distinct.push_back(s);
  std::vector<std::string> triggers;
  std::set<std::string> kinds;
  for (std::size_t k = 0; k < distinct.size(); ++k) {
    const std::string kind = distinct[k].substr(0, 20);
    if (kinds.insert(kind).second || k % step == 0) triggers.push_back(distinct[k]);
  }
  return triggers;
}

TEST(PackCoreEsc, EndsTheStepItReachesAsTheReferenceDoes) {
  FontInput in = InputOf(RepeatingFont(), PackCoreSettings{4, 3, true});
  in.Input.Records = in.Records;
  const std::vector<std::string> triggers = Triggers(in.Input, 3);
  ASSERT_GT(triggers.size(), 8u);
  for (const std::string start : {"Subroutinizing existing", "Subroutinizing hint", "Searching for matches...   Shortest",
                                  "Replacing code"})
    EXPECT_TRUE(std::any_of(triggers.begin(), triggers.end(), [&](const std::string& t) { return t.rfind(start, 0) == 0; }))
        << start;
  ExpectEscAgreesAt(in.Input, triggers);
}

TEST(PackCoreEsc, EndsTheExistingSubroutineStepBetweenSubroutinesAndSkipsTheRestToTheWriteBack) {
  FontInput in = InputOf(RepeatingFont(), PackCoreSettings{4, 3, true});
  in.Input.Records = in.Records;
  for (const Core core : {RunPackCore, RunPackCoreReference}) {
    const CoreRun run = RunCore(core, in.Input, "Subroutinizing existing subroutines...   2");
    ASSERT_TRUE(run.Fired);
    EXPECT_TRUE(run.Result.Written);
    EXPECT_EQ(run.Result.Rounds, 0);
    EXPECT_EQ(run.Polled.back(), "Subroutinizing existing subroutines...   2");
    EXPECT_FALSE(run.AbortLeft);
  }
}

TEST(PackCoreEsc, OnARealFontSubset) {
  FontModel font;
  if (!ReadSubset(Subsets()[2], font)) GTEST_SKIP() << Subsets()[2].File << " not there";
  FontInput in = InputOf(font, PackCoreSettings{8, 2, false});
  in.Input.Records = in.Records;
  ExpectEscAgreesAt(in.Input, Triggers(in.Input, 25));
}

}  // namespace
}  // namespace vorn
