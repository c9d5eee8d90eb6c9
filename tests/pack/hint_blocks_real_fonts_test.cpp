// ResolveHintBlocks on a font with hint replacement (Latin Modern: "N 4
// callsubr" through the standard subroutine 4): each rule on the blocks the
// expansion of its charstrings writes, with every glyph drawn as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/charstring_codec.h"
#include "glyph/charstring_display.h"
#include "pack/hint_blocks.h"
#include "pack/standard_subrs.h"
#include "pack/token_conversion.h"
#include "tests/glyph/freetype_outline.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {
namespace {

// Reads lmr10.pfb afresh for each test, expands its charstrings to text and passes those texts to
// ResolveHintBlocks with work, a copy of the font whose subroutines a test may alter first. The
// resolved texts are encoded back into work, and both fonts are drawn, so a rule holds only if the
// texts contain the expected calls and the outlines still agree. The tests alter only work, which
// leaves font as the reference. The new subroutine numbers of all glyphs gather in added, while
// messages and status gather in host.
class HintReplacementFont : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = FetchedFontFolder() + "/lmr10.pfb";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path << " (scripts/fetch-test-fonts.sh)";
    ASSERT_TRUE(ReadRealFont(path, font, host));
    // The rules depend on whether subroutines 3 and 4 have their standard bodies. The font must
    // start with both, so that a test replacing one of them in its copy changes just that
    // condition.
    ASSERT_TRUE(IsStandardSubr(3, font.SubrBodies[3]));
    ASSERT_TRUE(IsStandardSubr(4, font.SubrBodies[4]));
  }

  // The expansion of every charstring, by ordinal.
  std::vector<std::string> Expansions() {
    TokenConversion conversion(font, host);
    std::vector<std::string> texts;
    for (const std::string& body : font.CharStringBodies) {
      // One conversion serves all charstrings, so its stacks are cleared and writing goes back to
      // position 1. Otherwise the text of one glyph could carry over into the next.
      conversion.Stacks.Clear();
      conversion.Buffer.SetWritePosition(1);
      EXPECT_TRUE(ConvertToTokens(conversion, body, false, false));
      texts.push_back(TokensToText(conversion.Buffer.WrittenTokens()));
    }
    return texts;
  }

  // Resolves every expansion into work and checks that each glyph draws as
  // in the font read; returns the resolved texts.
  std::vector<std::string> ResolveAndDraw(FontModel& work, const std::vector<std::string>& texts) {
    std::vector<std::string> resolved;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // The same work goes into each call, so a subroutine added for one glyph can be found again
      // by the glyphs after it.
      HintBlockResolution r = ResolveHintBlocks(work, host, texts[i]);
      EXPECT_TRUE(r.Complete);
      added.insert(added.end(), r.AddedSubrs.begin(), r.AddedSubrs.end());
      // The encoder gets a copy, because r.Text is still needed for the failure message and for
      // the returned list.
      std::string code = r.Text;
      const CharStringEncoding encoded = EncodeCharString(code, 0, 0, host);
      EXPECT_TRUE(encoded.Ok) << r.Text;
      // The body goes back under its own ordinal, since the drawing loop below pairs the glyphs of
      // both fonts by index.
      work.CharStringBodies[i] = encoded.Body;
      resolved.push_back(r.Text);
    }
    DisplayOptions options;
    options.Subroutines = false;
    CharStringDisplay before(font, host, options), after(work, host, options);
    int differing = 0;
    for (int i = 0; i < font.CharStringCount; ++i) {
      SummarySink a, b;
      a.summary.Width = before.ShowCharstring(i, true, a).AdvanceWidth;
      b.summary.Width = after.ShowCharstring(i, true, b).AdvanceWidth;
      NormalizeContours(a.summary.Contours);
      NormalizeContours(b.summary.Contours);
      if (a.summary.Width != b.summary.Width || a.summary.Contours != b.summary.Contours) {
        ADD_FAILURE() << font.LineText(font.CharStringsLine + 1 + i) << " draws differently";
        // Five differing glyphs are enough to show a general failure without filling the log.
        if (++differing == 5) break;
      }
    }
    return resolved;
  }

  // Counts plain substrings, not whole tokens. The blank in front of " 4 callsubr" therefore
  // matters: "14 4 callsubr" counts, but "14 callsubr" does not.
  static int Count(const std::vector<std::string>& texts, std::string_view word) {
    int n = 0;
    for (const std::string& t : texts)
      for (std::size_t at = t.find(word); at != std::string::npos; at = t.find(word, at + 1)) ++n;
    return n;
  }

  FontModel font;
  ScriptedHost host;
  std::vector<int> added;
};

TEST_F(HintReplacementFont, EveryBlockCallsItsOwnSubroutineAgainThroughSubroutine4) {
  const std::vector<std::string> texts = Expansions();
  const int blocks = Count(texts, "newhints");
  // Without a good number of blocks the equal counts below would prove little, as zero equals
  // zero.
  ASSERT_GT(blocks, 50);
  EXPECT_EQ(Count(texts, "endhints"), blocks);
  FontModel work = font;
  const std::vector<std::string> resolved = ResolveAndDraw(work, texts);
  EXPECT_EQ(Count(resolved, "newhints"), 0);
  EXPECT_EQ(Count(resolved, " 4 callsubr"), blocks);
  // The font's own hint subroutines are found again: none is added.
  EXPECT_TRUE(added.empty());
  EXPECT_EQ(work.SubrCount, font.SubrCount);
  EXPECT_EQ(work.FontChanged, 0);
  EXPECT_TRUE(host.MessageTexts().empty());
}

TEST_F(HintReplacementFont, WithoutAStandardSubroutine4TheCallsAreWrittenOut) {
  const std::vector<std::string> texts = Expansions();
  const int blocks = Count(texts, "newhints");
  FontModel work = font;
  // The missing return at the end is enough to make this body differ from the standard one.
  work.SubrBodies[4] = Body("1 3 callothersubr pop callsubr");
  const std::vector<std::string> resolved = ResolveAndDraw(work, texts);
  EXPECT_EQ(Count(resolved, " 1 3 callothersubr pop callsubr"), blocks);
  EXPECT_EQ(Count(resolved, " 4 callsubr"), 0);
  EXPECT_TRUE(added.empty());
}

TEST_F(HintReplacementFont, WithoutAStandardSubroutine3EveryBlockIsDropped) {
  const std::vector<std::string> texts = Expansions();
  FontModel work = font;
  // Hints do not belong to the path, so dropping all blocks must still leave each outline as it
  // was. ResolveAndDraw checks that here too.
  work.SubrBodies[3] = Body("0 hmoveto return");
  const std::vector<std::string> resolved = ResolveAndDraw(work, texts);
  EXPECT_EQ(Count(resolved, "newhints"), 0);
  // Looks for the written-out form of the call; the next line looks for the short form through
  // subroutine 4.
  EXPECT_EQ(Count(resolved, "callothersubr pop callsubr"), 0);
  EXPECT_EQ(Count(resolved, " 4 callsubr"), 0);
  EXPECT_TRUE(added.empty());
  EXPECT_EQ(work.SubrCount, font.SubrCount);
}

TEST_F(HintReplacementFont, ABlockWhoseSubroutineWentGetsOneNewSubroutineThatTheOthersReuse) {
  const std::vector<std::string> texts = Expansions();
  // The hint subroutine most blocks use, emptied as junk removal would.
  std::map<int, int> uses;
  for (const std::string& body : font.CharStringBodies) {
    const std::string code = DecodeCharString(body);
    for (std::size_t at = code.find(" 4 callsubr"); at != std::string::npos; at = code.find(" 4 callsubr", at + 1)) {
      // Steps back from the match to the number before it. In "500 hsbw 12 4 callsubr" the match
      // is at 11 and the blank before the number at 8, so start is 9 and two characters give 12.
      // If no blank is found, npos + 1 wraps to 0, the start of the text.
      const std::size_t start = code.rfind(' ', at - 1) + 1;
      ++uses[std::stoi(code.substr(start, at - start))];
    }
  }
  ASSERT_FALSE(uses.empty());
  auto most = uses.begin();
  for (auto it = uses.begin(); it != uses.end(); ++it)
    if (it->second > most->second) most = it;
  // One use would show that a subroutine is added, but not that later blocks reuse it.
  ASSERT_GT(most->second, 1);
  const int gone = most->first;
  FontModel work = font;
  const std::string body = work.SubrBodies[static_cast<std::size_t>(gone)];
  // Another subroutine of the same code would be found instead.
  for (int i = 0; i < work.SubrCount; ++i) ASSERT_TRUE(i == gone || work.SubrBodies[static_cast<std::size_t>(i)] != body);
  work.SubrBodies[static_cast<std::size_t>(gone)].clear();

  ResolveAndDraw(work, texts);
  // Numbers start at 0, so the old count is the next free number. A second entry in added would
  // mean that a later block failed to find the new subroutine.
  ASSERT_EQ(added, (std::vector<int>{font.SubrCount}));
  EXPECT_EQ(work.SubrCount, font.SubrCount + 1);
  EXPECT_EQ(work.SubrBodies[static_cast<std::size_t>(font.SubrCount)], body);
  EXPECT_EQ(work.FontChanged, 1);
  EXPECT_EQ(host.status, " 1 subroutine(s) added (" + std::to_string(font.SubrCount) + ")");
}

}  // namespace
}  // namespace vorn::test
