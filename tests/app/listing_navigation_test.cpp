/*
 * Checks how keys and the popup menu find their way in a font listing: jumps to marked lines, the
 * charstring line for a character code, word steps of the code caret, popup entries for a line,
 * and the cycle through accented letters. The functions get a FontModel built by hand, where the
 * listing's texts and the line indexes are set separately and have to agree. No font file is read,
 * so the expected numbers follow from the order in which lines are added.
 */
#include "app/listing_navigation.h"

#include <gtest/gtest.h>

#include <string>

#include "app/key_table.h"
#include "core/font_model.h"

namespace vorn {
namespace {

namespace lc = listing_command;

// A small listing: 3 header lines, Subrs with 30 subroutines, CharStrings
// with 4 charstrings, 3 trailing lines.
FontModel SmallFont() {
  // The indexes set at the end count the add calls: Subrs at 3, its 30 entries at 4 to 33,
  // CharStrings at 34, its names at 35 to 38. A line put in between shifts the later indexes and
  // the numbers the tests expect.
  FontModel font;
  auto add = [&](std::string text) { font.FontListing.push_back({std::move(text)}); };
  add("%!PS-AdobeFont-1.0: Test 001.000");  // 0
  add("/FontName /Test def");               // 1
  add("/Encoding StandardEncoding def");    // 2
  add("/Subrs 30 array");                   // 3
  for (int i = 0; i < 30; ++i) add(std::to_string(i));  // 4..33
  add("2 index /CharStrings 4 dict dup begin");  // 34
  for (const char* name : {"/.notdef", "/A", "/B", "/Aacute"}) add(name);  // 35..38
  add("end");                 // 39
  add("mark currentfile closefile");  // 40
  add("cleartomark");         // 41
  font.FontNameLine = 1;
  font.EncodingLine = 2;
  font.SubrsLine = 3;
  font.LastSubrLine = 33;
  font.CharStringsLine = 34;
  font.LastCharStringLine = 38;
  font.SubrCount = 30;
  font.CharStringCount = 4;
  for (auto& e : font.EncodingVector) e = "/.notdef";
  font.EncodingVector[65] = "/A";
  font.EncodingVector[66] = "/B";
  font.EncodingVector[67] = "/C";  // no such charstring
  return font;
}

TEST(ListingNavigation, FunctionKeys) {
  FontModel font = SmallFont();
  EXPECT_EQ(JumpFor(font, lc::FontNameLine), (ListingJump{1, 0}));
  EXPECT_EQ(JumpFor(font, lc::EncodingLine), (ListingJump{2, 0}));
  // F7 and F8 make their line the 19th visible one.
  EXPECT_EQ(JumpFor(font, lc::SubrsLine), (ListingJump{3, 0}));
  EXPECT_EQ(JumpFor(font, lc::CharStringsLine), (ListingJump{34, 34 - 18}));
  font.ReturnLine = 36;
  EXPECT_EQ(JumpFor(font, lc::PreviousLine), (ListingJump{36, -1}));
  // The listing has 42 lines, 0 to 41, so 42 is the first index past its end.
  font.ReturnLine = 42;  // no longer within the listing
  EXPECT_FALSE(JumpFor(font, lc::PreviousLine).has_value());
  font.EncodingLine = -1;
  EXPECT_FALSE(JumpFor(font, lc::EncodingLine).has_value());
  EXPECT_FALSE(JumpFor(FontModel{}, lc::FontNameLine).has_value());
}

TEST(ListingNavigation, CharacterKeysFollowTheEncoding) {
  const FontModel font = SmallFont();
  EXPECT_EQ(CharStringLineForCode(font, 'A'), 36);
  EXPECT_EQ(CharStringLineForCode(font, 'B'), 37);
  EXPECT_EQ(CharStringLineForCode(font, 'C'), -1);
  // An unassigned code names /.notdef, which this font has.
  EXPECT_EQ(CharStringLineForCode(font, 'D'), 35);
  EXPECT_EQ(CharStringLineForCode(font, 300), -1);
}

TEST(ListingNavigation, CodeCursorSteps) {
  // The words start at 0, 3, 6, 14 and 17, and the text is 25 long. From inside rmoveto (8) a step
  // back reaches its own start, 6; from the last word a step forward stays at 17.
  const std::string text = "10 20 rmoveto 30 hlineto ";
  struct Case {
    int caret;
    int back;
    int forward;
  } cases[] = {
      {0, 0, 3}, {3, 0, 6}, {6, 3, 14}, {8, 6, 14}, {14, 6, 17}, {17, 14, 17}, {25, 17, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caret);
    EXPECT_EQ(PreviousWordStart(text, c.caret), c.back);
    EXPECT_EQ(NextWordStart(text, c.caret), c.forward);
  }
  EXPECT_EQ(NextWordStart("", 0), 0);
  EXPECT_EQ(PreviousWordStart("", 5), 0);
}

TEST(ListingNavigation, PopupRules) {
  const FontModel font = SmallFont();
  // Header lines 1 to the Subrs line, and from two after the last charstring.
  for (int line : {1, 2, 3, 40, 41}) {
    const PopupState s = PopupStateFor(font, line, false);
    EXPECT_TRUE(s.InsertTextLine) << line;
    EXPECT_FALSE(s.Rename) << line;
  }
  for (int line : {0, 4, 34, 36, 39}) {
    const PopupState s = PopupStateFor(font, line, false);
    EXPECT_FALSE(s.InsertTextLine) << line;
    EXPECT_TRUE(s.Rename) << line;
  }
  EXPECT_TRUE(PopupStateFor(font, 10, false).CopyUnbound);  // a subroutine
  EXPECT_TRUE(PopupStateFor(font, 10, false).ExpoundSubrs);
  EXPECT_FALSE(PopupStateFor(font, 10, false).Decompose);
  // A seac composite offers Decompose and not Expound.
  const PopupState seac = PopupStateFor(font, 38, true);
  EXPECT_TRUE(seac.Decompose);
  EXPECT_FALSE(seac.ExpoundSubrs);
  EXPECT_FALSE(seac.CopyUnbound);
  const PopupState plain = PopupStateFor(font, 36, false);
  EXPECT_FALSE(plain.Decompose);
  EXPECT_TRUE(plain.ExpoundSubrs);
  // Text lines offer neither.
  EXPECT_FALSE(PopupStateFor(font, 2, false).CopyUnbound);
  // The seac flag is true here, yet the line lies outside the charstrings, so the flag alone does
  // not bring up Decompose.
  EXPECT_FALSE(PopupStateFor(font, 39, true).Decompose);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

TEST(ListingNavigation, AccentShortcutsCycleThroughExistingLetters) {
  FontModel font;
  auto add = [&](std::string text) { font.FontListing.push_back({std::move(text)}); };
  add("/Subrs 0 array");                      // 0
  add("2 index /CharStrings 5 dict dup begin");  // 1
  for (const char* name : {"/o", "/otilde", "/ocircumflex", "/Ohungarumlaut", "/ucircumflex"}) add(name);  // 2..6
  add("end");
  font.SubrsLine = 0;
  font.LastSubrLine = 0;
  font.CharStringsLine = 1;
  font.LastCharStringLine = 6;
  // o: hungarumlaut is missing, so tilde then circumflex, round again.
  EXPECT_EQ(NextAccentLine(font, 'o', 2), 3);
  EXPECT_EQ(NextAccentLine(font, 'o', 3), 4);
  EXPECT_EQ(NextAccentLine(font, 'o', 4), 3);
  EXPECT_EQ(NextAccentLine(font, 'O', 2), 5);
  // With a single accented O in the font the cycle comes back to the line it started from.
  EXPECT_EQ(NextAccentLine(font, 'O', 5), 5);
  EXPECT_EQ(NextAccentLine(font, 'u', 0), 6);
  // The font has /ucircumflex but no accented capital U, so the case of the letter counts.
  EXPECT_EQ(NextAccentLine(font, 'U', 0), -1);
  EXPECT_EQ(NextAccentLine(font, 'x', 0), -1);
}

}  // namespace
}  // namespace vorn
