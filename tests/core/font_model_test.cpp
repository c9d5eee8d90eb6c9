/*
 * Exercises the font model, which keeps a font program as a listing of text lines beside the line
 * numbers of its landmarks. Tests start from a small hand-built listing or a bare model, change a
 * line or a landmark, then compare the text, the numbers and the cached header values. The numbers
 * and the listing are separate state, so an edit has to update both. Parsers that can complain get
 * a scripted host, whose recorded messages are checked afterwards. The number parsers are also run
 * under a locale with a decimal comma.
 */
#include "core/font_model.h"

#include <gtest/gtest.h>

#include "tests/support/comma_locale.h"
#include "tests/support/scripted_host.h"

namespace vorn {
namespace {

// A small font program listing: header, private dict, 3 subrs, 2 charstrings.
FontModel SmallFont() {
  FontModel m;
  const char* lines[] = {
      "%!PS-AdobeFont-1.0: Test-Font 001.000",  // 0
      "/FontName /Test-Font def",               // 1
      "/version (001.000) readonly def",        // 2
      "/FullName (Test Font) readonly def",     // 3
      "/FontBBox {-10 -20 900 1000} readonly def",  // 4
      "/Encoding StandardEncoding def",         // 5
      "currentfile eexec",                      // 6
      "dup /Private 8 dict dup begin",          // 7
      "/ND{noaccess def}executeonly def",       // 8
      "/Subrs 3 array",                         // 9
      "0", "1", "2",                            // 10..12
      "ND",                                     // 13
      "2 index /CharStrings 2 dict dup begin",  // 14
      "/A", "/B",                               // 15, 16
      "end",                                    // 17
  };
  // Lines are pushed straight into the listing, so the header caches stay unset until a test calls
  // SetHeaderLine. The caption test depends on this.
  for (const char* l : lines) m.FontListing.push_back({l});
  // Landmarks are indexes into the listing above. Adding or removing a line there means
  // renumbering every later landmark, and the literal indexes used in the tests.
  m.FontNameLine = 1;
  m.VersionLine = 2;
  m.FullNameLine = 3;
  m.FontBBoxLine = 4;
  m.EncodingLine = 5;
  m.SubrsLine = 9;
  m.LastSubrLine = 12;
  m.CharStringsLine = 14;
  m.LastCharStringLine = 16;
  m.ReturnLine = 15;
  m.RecountFromLandmarks();
  m.SizeSubrArrays(3);
  m.SizeCharStringArrays(2);
  m.SubrBodies[1] = "\x8b\x0b";
  m.CharStringBodies[1] = "\x8b\xf8\x88\x0d\x0e";
  return m;
}

TEST(ShiftLandmarks, RefusesDeletingLandmarkLines) {
  // Besides the landmarks themselves the list holds 13, the line right after the last subroutine.
  // A return of 0 means the deletion was refused, and then no landmark may have moved.
  for (int index : {1, 2, 3, 4, 5, 9, 13, 14}) {
    // A fresh model for each index keeps a wrong shift in one round from hiding or causing a
    // failure in the next.
    FontModel m = SmallFont();
    EXPECT_EQ(m.ShiftLandmarks(index, -1), 0) << index;
    EXPECT_EQ(m.FontBBoxLine, 4);
    EXPECT_EQ(m.SubrsLine, 9);
    EXPECT_EQ(m.CharStringsLine, 14);
  }
}

TEST(ShiftLandmarks, InsertBelowEveryLandmarkMovesPresentOnesOnly) {
  // Only the landmarks set below are present; the others keep their defaults, which are -1 for
  // EncodingLine and 0 for the version and name lines. Shifting such a default would turn "absent"
  // into a real line number.
  FontModel m;
  for (int i = 0; i < 20; ++i) m.FontListing.push_back({"x"});
  m.FontBBoxLine = 5;
  m.SubrsLine = 8;
  m.LastSubrLine = 10;
  m.CharStringsLine = 12;
  m.LastCharStringLine = 14;
  m.ReturnLine = 13;
  // Index 2 lies before every landmark that is set, so each of them grows by one, such as 5 to 6.
  // The return value is the shift that was applied.
  EXPECT_EQ(m.ShiftLandmarks(2, +1), 1);
  EXPECT_EQ(m.EncodingLine, -1);
  EXPECT_EQ(m.VersionLine, 0);
  EXPECT_EQ(m.FontNameLine, 0);
  EXPECT_EQ(m.FullNameLine, 0);
  EXPECT_EQ(m.FontBBoxLine, 6);
  EXPECT_EQ(m.SubrsLine, 9);
  EXPECT_EQ(m.LastSubrLine, 11);
  EXPECT_EQ(m.CharStringsLine, 13);
  EXPECT_EQ(m.LastCharStringLine, 15);
  EXPECT_EQ(m.ReturnLine, 14);
}

TEST(ShiftLandmarks, DeletingBetweenArraysMovesOnlyLaterLandmarks) {
  FontModel m = SmallFont();
  // The test inserts the line itself and ShiftLandmarks then corrects the numbers. Afterwards 12
  // is still the last subroutine, 13 the comment, 14 the old "ND" line and 15 the /CharStrings
  // line.
  m.FontListing.insert(m.FontListing.begin() + 13, ListingLine{"% comment"});
  m.ShiftLandmarks(13, +1);
  EXPECT_EQ(m.CharStringsLine, 15);
  EXPECT_EQ(m.ShiftLandmarks(13, -1), 0);   // the line right after the last subroutine stays
  EXPECT_EQ(m.ShiftLandmarks(14, -1), -1);  // the line after it may go
  EXPECT_EQ(m.SubrsLine, 9);
  EXPECT_EQ(m.LastSubrLine, 12);
  // Only the accepted deletion counts: 14 became 15 on the insert and returns to 14, while the
  // subroutine landmarks before the edit keep their numbers.
  EXPECT_EQ(m.CharStringsLine, 14);
}

TEST(UpdateDeclaredCount, RewritesTheCountOrReports) {
  test::ScriptedHost host;
  FontModel m;
  m.FontListing = {{"/Subrs 43 array"}, {"/Subrs 12 array"}, {"2 index /CharStrings 315 dict dup begin"}};
  // The arguments are the line, the count expected there and the count to write. The old count is
  // looked up in the line's text and just that number is replaced, so the words around it survive.
  m.UpdateDeclaredCount(0, 43, 44, 1, host);
  EXPECT_EQ(m.LineText(0), "/Subrs 44 array");
  EXPECT_TRUE(host.messages.empty());
  m.UpdateDeclaredCount(1, 43, 44, 1, host);
  EXPECT_EQ(m.LineText(1), "/Subrs 12 array");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Update failed\n\n43 not found in /Subrs 12 array");
  // The mask singles out the icon bits, so the check holds whatever other style bits the message
  // carries.
  EXPECT_EQ(host.messages[0].style & mb::IconMask, mb::IconExclamation);
  m.UpdateDeclaredCount(2, 315, 316, 4, host);
  EXPECT_EQ(m.LineText(2), "2 index /CharStrings 316 dict dup begin");
}

TEST(FindDefinition, FindsTheProcedureName) {
  FontModel m = SmallFont();
  // The search goes by the procedure's body and returns the name without its slash. Fonts choose
  // these names freely, so "ND" here may be "|-" elsewhere. The name ends at the brace even with
  // no space before it, as in "/ND{noaccess def}".
  EXPECT_EQ(m.FindDefinition(0, "{noaccess def}"), "ND");
  EXPECT_EQ(m.FindDefinition(0, "{noaccess put}"), "");
  m.FontListing.push_back({"/-| {string currentfile exch readstring pop} executeonly def"});
  EXPECT_EQ(m.FindDefinition(0, "{string currentfile exch readstring pop}"), "-|");
  EXPECT_EQ(m.FindDefinition(9, "{noaccess def}"), "");  // searching starts at the given line
}

TEST(FindLines, ByNameAndNumber) {
  FontModel m = SmallFont();
  EXPECT_EQ(m.FindCharStringLine("/B"), 16);
  EXPECT_EQ(m.FindCharStringLine("/C"), 0);
  EXPECT_EQ(m.FindSubrLine(2), 12);
  EXPECT_EQ(m.FindSubrLine(3), 0);
  ASSERT_NE(m.BodyOfLine(16), nullptr);
  EXPECT_EQ(*m.BodyOfLine(16), "\x8b\xf8\x88\x0d\x0e");
  ASSERT_NE(m.BodyOfLine(11), nullptr);
  EXPECT_EQ(*m.BodyOfLine(11), "\x8b\x0b");
  EXPECT_EQ(m.BodyOfLine(13), nullptr);
  EXPECT_EQ(m.BodyOfLine(9), nullptr);
}

// Blanks between tokens shrink to one, blanks at the ends go, and a missing one is added around a
// string, a procedure or a name. Text in parentheses keeps its spacing, nested pairs included,
// because there blanks are part of the value. "//y" stays one token, and an unmatched brace passes
// through unchanged.
TEST(NormalizeLineSpacing, Table) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/version(001.000)readonly def", "/version (001.000) readonly def"},
      {"/FontName/Times-Roman def", "/FontName /Times-Roman def"},
      {"  /a   b  ", "/a b"},
      {"/Notice (a  (nested)  b)readonly def", "/Notice (a  (nested)  b) readonly def"},
      {"/FontBBox{-10 -20 900 1000}readonly def", "/FontBBox {-10 -20 900 1000} readonly def"},
      {"/x //y def", "/x //y def"},
      {"/x ()def", "/x () def"},
      {"}unbalanced", "}unbalanced"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeLineSpacing(c.in), c.out) << c.in;
}

TEST(HeaderCaches, RenameKeepsVersionInFirstLine) {
  FontModel m = SmallFont();
  EXPECT_TRUE(m.SetHeaderLine(1, HeaderKey::FontName, "/FontName /Test-Font def"));
  EXPECT_TRUE(m.SetHeaderLine(2, HeaderKey::Version, "/version(001.000)readonly def"));
  EXPECT_EQ(m.LineText(2), "/version (001.000) readonly def");
  std::string renamedFrom;
  // The last argument is optional and receives the previous name, here "Test-Font", without the
  // slash.
  EXPECT_TRUE(m.SetHeaderLine(1, HeaderKey::FontName, "/FontName /Other-Font def", &renamedFrom));
  EXPECT_EQ(renamedFrom, "Test-Font");
  EXPECT_EQ(m.FontNameText, "Other-Font");
  EXPECT_EQ(m.LineText(0), "%!PS-AdobeFont-1.0: Other-Font 001.000");
  EXPECT_TRUE(m.SetHeaderLine(2, HeaderKey::Version, "/version (002.000) readonly def"));
  EXPECT_EQ(m.LineText(0), "%!PS-AdobeFont-1.0: Other-Font 002.000");
}

TEST(HeaderCaches, FirstLineRebuiltWhenOldValueMissing) {
  FontModel m = SmallFont();
  m.SetHeaderLine(1, HeaderKey::FontName, "/FontName /Test-Font def");
  m.SetHeaderLine(2, HeaderKey::Version, "/version (001.000) readonly def");
  m.FontListing[0].Text = "%!FontType1-1.0: Something";
  m.SetHeaderLine(1, HeaderKey::FontName, "/FontName /New def");
  EXPECT_EQ(m.LineText(0), "%!PS-AdobeFont-1.0: New 001.000");
}

TEST(HeaderCaches, OddLinesDoNotFail) {
  FontModel m = SmallFont();
  // The string has no closing parenthesis, so the value runs to the end of the line. Likewise the
  // name below ends with the line, having no "def" after it.
  EXPECT_TRUE(m.SetHeaderLine(2, HeaderKey::Version, "/version (1.0"));
  EXPECT_EQ(m.VersionText, "1.0");
  EXPECT_TRUE(m.SetHeaderLine(1, HeaderKey::FontName, "/FontName /Ends"));
  EXPECT_EQ(m.FontNameText, "Ends");
  // A line that doesn't hold the expected key is reported with false.
  EXPECT_FALSE(m.SetHeaderLine(3, HeaderKey::FullName, "/Notice (x) def"));
}

TEST(HeaderCaches, FullNameGivesTheCaption) {
  FontModel m = SmallFont();
  EXPECT_EQ(FontCaption(m), "Vorn(TM)");  // no FullName line set yet
  // The value ends at the parenthesis matching the first one, not at the first closing one, so
  // "(Bold)" stays in the name.
  EXPECT_TRUE(m.SetHeaderLine(3, HeaderKey::FullName, "/FullName (Test (Bold)) readonly def"));
  EXPECT_EQ(m.FullNameText, "Test (Bold)");
  EXPECT_EQ(FontCaption(m), "Vorn(TM) - Test (Bold)");
  m.FontFolder = "/fonts";
  m.DisplayName = "test.pfb";
  m.SetHeaderLine(3, HeaderKey::FullName, "/FullName (Test) readonly def");
  // The path appears once a file name is known, joined from folder and name and set off by two
  // spaces.
  EXPECT_EQ(FontCaption(m), "Vorn(TM) - Test  (/fonts/test.pfb)");
  m.FontFolder.clear();  // a font not saved yet
  EXPECT_EQ(FontCaption(m), "Vorn(TM) - Test  (test.pfb)");
  m.FontFolder = "/fonts";
  // A line without the key leaves the cache; a read starts without one.
  EXPECT_FALSE(m.SetHeaderLine(3, HeaderKey::FullName, "/Notice (x) def"));
  EXPECT_EQ(m.FullNameText, "Test");
  m.ResetForRead();
  EXPECT_EQ(m.FullNameText, std::nullopt);
}

TEST(FontBBox, ParsesFourNumbers) {
  FontModel m = SmallFont();
  m.ParseFontBBox();
  EXPECT_EQ(m.FontBBox, (std::array<int16_t, 4>{-10, -20, 900, 1000}));
  m.FontListing[4].Text = "/FontBBox{-168\t-218 1000\r898.5}readonly def";
  m.ParseFontBBox();
  // Tab and carriage return separate numbers as a space does. The numbers are rounded to whole
  // ones, and a half goes to the even neighbour: 898.5 gives 898.
  EXPECT_EQ(m.FontBBox, (std::array<int16_t, 4>{-168, -218, 1000, 898}));
}

TEST(WeightVector, MasterCounts) {
  // Masters and axes go together as 2 to 1, 4 to 2 and 8 to 3. A firstPosition of -1 means the
  // position isn't checked in that row.
  struct Case {
    const char* line;
    int masters, axes, firstPosition;
    bool message;
  } cases[] = {
      {"/WeightVector [0.25 0.75 ] def", 2, 1, 75, false},
      {"/WeightVector [0.25 0.25 0.25 0.25] def", 4, 2, 0, false},
      {"/WeightVector [1 0 0 0 0 0 0 0] def", 8, 3, -1, false},
      {"/WeightVector [0.5 0.3 0.2] def", 0, 0, -1, true},
      // Weights far beyond 1 keep the position within its 16 bits.
      {"/WeightVector [0 4482] def", 2, 1, 32767, false},
      {"/WeightVector [0 99999999999999999999999999999999999999999999] def", 2, 1, 32767, false},
  };
  for (const auto& c : cases) {
    FontModel m = SmallFont();
    // Cleared first, so a position left from before can't pass for a parsed one. With two masters
    // the position is the second weight in hundredths: 0.75 gives 75.
    m.AxisPositions = {};
    m.FontListing[7].Text = c.line;
    // A new host for each row makes the message count below that of a single parse.
    test::ScriptedHost host;
    m.ParseWeightVector(host);
    EXPECT_EQ(m.MasterCount, c.masters) << c.line;
    EXPECT_EQ(m.AxisCount, c.axes) << c.line;
    if (c.firstPosition >= 0) {
      EXPECT_EQ(m.AxisPositions[0], c.firstPosition) << c.line;
    }
    EXPECT_EQ(host.messages.size(), c.message ? 1u : 0u) << c.line;
    if (c.message) {
      EXPECT_EQ(host.messages[0].text, "Incorrect number of values in /WeightVector");
    }
  }
}

TEST(FontBBox, ANanIsNoNumber) {
  FontModel m = SmallFont();
  m.FontListing[4].Text = "/FontBBox {-10 nan 900 1000} readonly def";
  m.ParseFontBBox();
  // Parsing stops at the first word that is no number. The -10 before it is kept and the rest
  // become 0, even though 900 and 1000 follow.
  EXPECT_EQ(m.FontBBox, (std::array<int16_t, 4>{-10, 0, 0, 0}));
}

// The window runs in the user's locale: a German one must read the font's
// fractions as every other does.
TEST(FontNumbers, FractionsReadAlikeInALocaleWithADecimalComma) {
  test::CommaDecimalLocale locale;
  if (!locale.Active()) GTEST_SKIP() << test::CommaDecimalLocale::Name << " is not available";
  FontModel m = SmallFont();
  m.FontListing[4].Text = "/FontBBox {-168.5 -218.7 1000.2 898.6} readonly def";
  m.ParseFontBBox();
  // -168.5 is a tie and goes to the even -168, while -218.7 and 898.6 go to the nearer number. A
  // reader that stopped at the point would give -218 and 898 instead.
  EXPECT_EQ(m.FontBBox, (std::array<int16_t, 4>{-168, -219, 1000, 899}));
  m.AxisPositions = {};
  m.FontListing[7].Text = "/WeightVector [0.25 0.75 ] def";
  test::ScriptedHost host;
  m.ParseWeightVector(host);
  ASSERT_EQ(m.MasterCount, 2);
  // Both weights have exact float values, so comparing them for equality is sound.
  EXPECT_EQ(m.WeightVector, (std::vector<float>{0.25f, 0.75f}));
  EXPECT_EQ(m.AxisPositions[0], 75);
}

TEST(BodyArrays, ResizeKeepsContents) {
  FontModel m = SmallFont();
  m.SizeSubrArrays(20);
  // Sizing for 20 entries gives 30, so ten are spare.
  EXPECT_EQ(m.SubrBodies.size(), 30u);
  EXPECT_EQ(m.SubrBodies[1], "\x8b\x0b");
  m.SubrBodies[25] = "x";
  m.SizeSubrArrays(3);
  // Sizing for 3 would leave 13 entries and cut off entry 25. The array shrinks just down to the
  // last entry with content, hence 26.
  EXPECT_EQ(m.SubrBodies.size(), 26u);
}

}  // namespace
}  // namespace vorn
