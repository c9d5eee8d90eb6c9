// ResolveHintBlocks: each rule on small fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/charstring_codec.h"
#include "pack/hint_blocks.h"
#include "pack/standard_subrs.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/pack/conversion_fixture.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {
namespace {

// Runs ResolveHintBlocks on short texts against a built font of thirteen subroutines, so that the
// expected numbers are easy to follow: an existing hint set is 12 and the first new subroutine is
// 13. A test that needs other subroutines edits the list from Standard() and rebuilds the font
// before it calls Resolve. Resolve returns the text and keeps the whole outcome in result, while
// font and host show what was added and reported. The last test needs no font and checks the
// standard bodies themselves.
class HintBlocksTest : public ::testing::Test {
 protected:
  // The standard subroutines, then 5 .. 11 as fillers and 12 a hint set.
  HintBlocksTest() { Subrs(Standard()); }

  static std::vector<std::string> Standard() {
    std::vector<std::string> subrs = StandardSubrs;
    // Each filler starts with its own number, so no two bodies are equal and a search for a
    // block's code cannot hit a filler by accident.
    for (int i = 5; i < 12; ++i) subrs.push_back(std::to_string(i) + " 0 hmoveto return");
    subrs.push_back("10 20 hstem return");
    return subrs;
  }
  // The single charstring only completes the font; the texts under test go straight to Resolve.
  void Subrs(const std::vector<std::string>& texts) { font = BuildFont(texts, {{"/A", "0 500 hsbw endchar"}}); }

  std::string Resolve(std::string_view text, const BindFunction& bind = {}) {
    result = ResolveHintBlocks(font, host, text, bind);
    return result.Text;
  }

  ScriptedHost host;
  FontModel font;
  HintBlockResolution result;
};

TEST_F(HintBlocksTest, TextWithoutBlocksStaysAsItIs) {
  EXPECT_EQ(Resolve("0 500 hsbw endchar "), "0 500 hsbw endchar ");
  EXPECT_TRUE(result.Complete);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(host.statusHistory.empty());
}

TEST_F(HintBlocksTest, AnEmptyBlockBecomesABlank) {
  EXPECT_EQ(Resolve("newhints endhints"), " ");
  // Only the block itself turns into a blank. The blanks on either side stay, which makes three in
  // a row.
  EXPECT_EQ(Resolve("1 2 rmoveto newhints  endhints 3 hlineto "), "1 2 rmoveto   3 hlineto ");
  EXPECT_TRUE(result.AddedSubrs.empty());
}

TEST_F(HintBlocksTest, ABlockEqualToASubroutineCallsItThroughSubroutine4) {
  // The block has no return of its own; one is added before the comparison. "10 20 hstem" thus
  // matches subroutine 12, whose body ends in return.
  EXPECT_EQ(Resolve("0 500 hsbw newhints 10 20 hstem endhints endchar "), "0 500 hsbw 12 4 callsubr endchar ");
  EXPECT_TRUE(result.AddedSubrs.empty());
  EXPECT_EQ(font.SubrCount, 13);
  EXPECT_EQ(font.FontChanged, 0);
}

TEST_F(HintBlocksTest, WithoutAStandardSubroutine4TheCallIsWrittenOut) {
  std::vector<std::string> subrs = Standard();
  subrs[4] = "1 3 callothersubr pop callsubr";  // no return: not the standard body
  Subrs(subrs);
  // 12 is the one argument of othersubr 3, and pop fetches the number that callsubr then calls.
  EXPECT_EQ(Resolve("newhints 10 20 hstem endhints"), "12 1 3 callothersubr pop callsubr");
}

TEST_F(HintBlocksTest, TheFirstEqualSubroutineIsUsed) {
  std::vector<std::string> subrs = Standard();
  // Now 7 and 12 have the same body, and the lower number must win.
  subrs[7] = "10 20 hstem return";
  Subrs(subrs);
  EXPECT_EQ(Resolve("newhints 10 20 hstem endhints"), "7 4 callsubr");
}

TEST_F(HintBlocksTest, ABlockThatOnlyCallsOneSubroutineCallsThatOne) {
  // Treated like other code, this block would become a new subroutine 13 that merely calls 7. The
  // number is taken over directly instead.
  EXPECT_EQ(Resolve("newhints 7 callsubr endhints"), "7 4 callsubr");
  EXPECT_TRUE(result.AddedSubrs.empty());
  EXPECT_EQ(font.SubrCount, 13);
}

TEST_F(HintBlocksTest, ANewBlockBecomesANewLastSubroutine) {
  // Taken before the call to show that the array line keeps its place while its count goes from 13
  // to 14.
  const int subrsLine = font.SubrsLine;
  EXPECT_EQ(Resolve("0 500 hsbw newhints 30 40 vstem endhints endchar "), "0 500 hsbw 13 4 callsubr endchar ");
  ASSERT_EQ(result.AddedSubrs, (std::vector<int>{13}));
  EXPECT_EQ(font.SubrCount, 14);
  EXPECT_EQ(font.SubrBodies[13], Body("30 40 vstem return"));
  EXPECT_EQ(font.LineText(font.LastSubrLine), "13");
  EXPECT_EQ(font.LineText(subrsLine), "/Subrs 14 array");
  EXPECT_EQ(font.FontChanged, 1);
  ASSERT_EQ(result.LineChanges.size(), 1u);
  // The change is reported at the line of the new subroutine, with one line inserted there.
  EXPECT_EQ(result.LineChanges[0].At, font.LastSubrLine);
  EXPECT_EQ(result.LineChanges[0].Inserted, 1);
  EXPECT_EQ(host.status, " 1 subroutine(s) added (13)");
}

TEST_F(HintBlocksTest, AddedSubroutinesAreReusedAndListed) {
  // The first two blocks add 13 and 14; the third equals the first and finds 13 again. FontChanged
  // therefore rises by two, not three.
  EXPECT_EQ(Resolve("newhints 30 40 vstem endhints 1 hlineto newhints 50 60 vstem endhints "
                    "newhints 30 40 vstem endhints"),
            "13 4 callsubr 1 hlineto 14 4 callsubr 13 4 callsubr");
  EXPECT_EQ(result.AddedSubrs, (std::vector<int>{13, 14}));
  EXPECT_EQ(host.status, " 2 subroutine(s) added (13, 14)");
  EXPECT_EQ(font.FontChanged, 2);
}

TEST_F(HintBlocksTest, WithoutAStandardSubroutine3EveryBlockIsDropped) {
  std::vector<std::string> subrs = Standard();
  // An interpreter without hint replacement gets 3 back from the othersubr and calls subroutine 3,
  // so the calls depend on that one doing nothing but return.
  subrs[3] = "0 hmoveto return";
  Subrs(subrs);
  EXPECT_EQ(Resolve("a newhints 10 20 hstem endhints b newhints 30 40 vstem endhints c"), "a   b   c");
  // Nothing is added for a block that is dropped.
  EXPECT_TRUE(result.AddedSubrs.empty());
  EXPECT_EQ(font.SubrCount, 13);
  EXPECT_TRUE(host.statusHistory.empty());
}

TEST_F(HintBlocksTest, AFontWithoutSubroutine3DropsEveryBlock) {
  // This font has subroutine 0 alone, so number 3 lies past the end and must count as not
  // standard.
  Subrs({"return"});
  EXPECT_EQ(Resolve("newhints 10 20 hstem endhints"), " ");
  EXPECT_EQ(font.SubrCount, 1);
}

TEST_F(HintBlocksTest, NewhintsWithoutEndhintsLeavesTheRest) {
  // The complete block is still resolved. From the open newhints on, the text stays as it was.
  EXPECT_EQ(Resolve("newhints 10 20 hstem endhints 1 hlineto newhints 30 40 vstem 2 vlineto "),
            "12 4 callsubr 1 hlineto newhints 30 40 vstem 2 vlineto ");
  EXPECT_FALSE(result.Complete);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Error: newhints without endhints");
  EXPECT_EQ(font.SubrCount, 13);
}

TEST_F(HintBlocksTest, ABlockThatDoesNotEncodeMatchesNoEmptySubroutine) {
  std::vector<std::string> subrs = Standard();
  // A failed encoding that yields an empty body would equal this subroutine, so the failure has to
  // stop the block before any search.
  subrs[9] = "";  // an emptied subroutine
  Subrs(subrs);
  EXPECT_EQ(Resolve("1 hlineto newhints 10 bogus hstem endhints"), "1 hlineto newhints 10 bogus hstem endhints");
  EXPECT_FALSE(result.Complete);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Unknown charstring command: 'bogus'");
  EXPECT_EQ(font.SubrCount, 13);
}

TEST_F(HintBlocksTest, BindMayTurnABlockIntoOneCall) {
  std::string seen;
  const BindFunction bind = [&](std::string_view text) {
    seen = std::string(text);
    // The blanks around the code must not hide that it is a single call followed by return.
    return std::string(" 11 callsubr return  ");
  };
  EXPECT_EQ(Resolve("newhints 11 0 hmoveto 1 2 rlineto endhints", bind), "11 4 callsubr");
  // The binder sees the block with "return " already added, so it works on a complete subroutine
  // text.
  EXPECT_EQ(seen, "11 0 hmoveto 1 2 rlineto return ");
  EXPECT_TRUE(result.AddedSubrs.empty());
}

TEST_F(HintBlocksTest, ABoundBlockBecomesTheNewSubroutinesCode) {
  // More than one call is left here, so a new subroutine is needed, and it must hold the bound
  // code rather than the block's own.
  const BindFunction bind = [](std::string_view) { return std::string("11 callsubr 1 2 rlineto return "); };
  EXPECT_EQ(Resolve("newhints 11 0 hmoveto 1 2 rlineto endhints", bind), "13 4 callsubr");
  EXPECT_EQ(font.SubrBodies[13], Body("11 callsubr 1 2 rlineto return"));
}

TEST(StandardSubrs, BodiesAreTheTextsEncoded) {
  for (int i = 0; i < StandardSubrCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(StandardSubrBody(i), Body(std::string(StandardSubrTexts[static_cast<std::size_t>(i)])));
    EXPECT_EQ(DecodeCharString(StandardSubrBody(i)), StandardSubrTexts[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(IsStandardSubr(i, StandardSubrBody(i)));
  }
  // return is the single byte 11.
  EXPECT_EQ(StandardSubrBody(3), "\x0B");
  EXPECT_TRUE(StandardSubrBody(5).empty());
  // A number past the table yields an empty body, yet an empty body under that number must not
  // pass as standard.
  EXPECT_FALSE(IsStandardSubr(5, ""));
  EXPECT_FALSE(IsStandardSubr(1, StandardSubrBody(2)));
}

}  // namespace
}  // namespace vorn::test
