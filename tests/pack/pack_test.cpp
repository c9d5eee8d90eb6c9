// The packer on small fonts: the record file's layout, the core's rules
// (hint blocks, SubrStart, ShortestMatch, kept subroutines, the subroutine
// limit) and whole packs whose every glyph our interpreter draws as before.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "glyph/charstring_display.h"
#include "pack/pack_conversion.h"
#include "pack/pack_core_input.h"
#include "pack/pack_core_reference.h"
#include "pack/pack_font.h"
#include "pack/pack_limits.h"
#include "pack/pack_record_file.h"
#include "pack/standard_subrs.h"
#include "tests/glyph/freetype_outline.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/pack/conversion_fixture.h"
#include "tests/pack/record_texts.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"
#include "tests/pack/token_strings.h"

namespace vorn {
namespace {

using test::ScriptedHost;
using test::Tokens;

// Bodies of subroutines 0 to 4. A font built from this list numbers the first subroutine added
// after it 5, which is why the tests below look at index 5.
const std::vector<std::string>& Standard = test::StandardSubrs;

TEST(PackRecordFile, RecordsAreMultiplesOfSixteenWithTheirFillerAndReadBack) {
  std::string file;
  std::vector<TokenString> strings;
  for (int n = 0; n < 40; ++n) {
    TokenString s;
    for (int k = 0; k < n; ++k) s += TokenChar(static_cast<PackToken>(k * 7 - 100));
    strings.push_back(s);
    const std::size_t before = file.size();
    AppendPackRecord(file, SubrRecordName(n), s);
    const std::size_t length = file.size() - before;
    EXPECT_EQ(length % 16, 0u) << n;
    // A record is a 16-byte name, two bytes a token, a two-byte end mark and the filler. No tokens
    // give a filler of 30 and a length of 48; seven tokens (14 bytes) give 16 and again 48; eight
    // start over with 30 and a length of 64.
    const std::size_t filler = length - 16 - 2 * s.size() - 2;
    EXPECT_GE(filler, 16u);
    EXPECT_LE(filler, 30u);
    EXPECT_EQ(filler, 30 - (2 * s.size()) % 16);
    EXPECT_EQ(file.substr(file.size() - filler), std::string(filler, static_cast<char>(250)));
  }
  // The closing "/" stands where the next name would begin. The last record needs it, because a
  // record whose filler is not followed by "/" is not found.
  EndPackRecords(file);
  EXPECT_EQ(file.back(), '/');
  EXPECT_EQ(SubrRecordName(5), "/#5             ");
  // A name field is 16 characters: short names are padded with spaces and longer ones cut, so two
  // names alike in their first 16 characters get the same field.
  EXPECT_EQ(CharStringRecordName16("/A"), "/A              ");
  EXPECT_EQ(CharStringRecordName16("/averyveryverylongname"), "/averyveryverylo");
  // The token bytes: low byte first, EndToken after them.
  std::string one;
  AppendPackRecord(one, SubrRecordName(0), Tokens({1, -32766}));
  // The substring starts behind the name. The length 6 is given because the bytes hold a zero, at
  // which a plain literal would end: 1 is 01 00, -32766 is 02 80, and the end mark is 1E 80.
  EXPECT_EQ(one.substr(16, 6), std::string("\x01\x00\x02\x80\x1E\x80", 6));

  PackRecordReader reader(file);
  for (int n = 0; n < 40; ++n) {
    ASSERT_TRUE(reader.TakeName(SubrRecordName(n))) << n;
    const PackRecordReader::Record r = reader.TakeRecord();
    EXPECT_TRUE(r.Found);
    EXPECT_EQ(r.Tokens, strings[n]) << n;
  }
  EXPECT_EQ(reader.PeekName(), "/");
}

// A record's end is looked for at token starts only: byte runs that look like
// the end across two tokens, or like the filler and the next record's "/",
// are code and read back with the rest.
TEST(PackRecordFile, EveryTokenValueReadsBackWholeWhereverItsBytesLookLikeAnEnd) {
  const PackToken end = token::EndToken;
  std::string file;
  std::vector<TokenString> strings;
  for (int value = 0; value <= 0xFFFF; ++value) {
    const PackToken v = CharToken(static_cast<char16_t>(value));
    if (v == end) continue;
    // 7700 -1408 250: the bytes 1E 80 FA FA at an odd offset; eight -1286
    // and 47: sixteen bytes 250 and "/".
    TokenString s = Tokens({v, 7700, v, -1408, 250, v});
    s += TokenString(8, TokenChar(-1286));
    s += TokenChar(47);
    s += TokenChar(v);
    s += Tokens({7700, -1408, 250});
    // Cuts of 0 to 16 tokens put the real end mark after each of the first 16 tokens in turn. A
    // cut of 0 is an empty record, and one of 14 ends in sixteen bytes 250 just before the mark.
    strings.push_back(s.substr(0, static_cast<std::size_t>(value % 17)));
    strings.push_back(s);
  }
  for (std::size_t k = 0; k < strings.size(); ++k) AppendPackRecord(file, SubrRecordName(static_cast<int>(k)), strings[k]);
  EndPackRecords(file);
  PackRecordReader reader(file);
  for (std::size_t k = 0; k < strings.size(); ++k) {
    ASSERT_TRUE(reader.TakeName(SubrRecordName(static_cast<int>(k)))) << k;
    const PackRecordReader::Record r = reader.TakeRecord();
    ASSERT_TRUE(r.Found) << k;
    ASSERT_EQ(r.Tokens, strings[k]) << k;
  }
  EXPECT_EQ(reader.PeekName(), "/");
}

TEST(PackRecordFile, ARecordWithoutItsEndWithinTheChunkIsNotFound) {
  struct Case {
    const char* What;
    std::string Record;
  };
  std::string whole;
  AppendPackRecord(whole, SubrRecordName(0), Tokens({7700, -1408, 250, 10}));
  const std::string body = whole.substr(16);
  std::string shortFiller = body;
  // Four tokens take 8 bytes, so the filler is 22. With 21 the record is refused although 21 lies
  // between 16 and 30: the length must be the exact one for that many tokens.
  shortFiller.erase(shortFiller.size() - 1);
  // Tokens of two bytes use up the chunk, so the end mark first appears behind it. The mark and
  // filler are borrowed from an empty record with its name cut off.
  std::string longRecord = TokenBytes(TokenString(pack_limits::RecordChunk / 2, TokenChar(3)));
  std::string tail;
  AppendPackRecord(tail, SubrRecordName(0), TokenString());
  longRecord += tail.substr(16);
  // In the last case 1E 80 starts at the odd offset 1. Read in pairs the bytes are 14 1E, 80 FA,
  // FA FA and so on, so no token equals the end mark.
  const std::vector<Case> cases = {
      {"no next record", body},
      {"filler one byte short", shortFiller + "/"},
      {"end beyond the chunk", longRecord + "/"},
      {"odd end only", std::string("\x14\x1E\x80\xFA\xFA\xFA", 6) + std::string(30, static_cast<char>(250)) + "/"},
  };
  for (const Case& c : cases) {
    PackRecordReader reader(c.Record);
    EXPECT_FALSE(reader.TakeRecord().Found) << c.What;
  }
  const std::string ended = body + "/";
  PackRecordReader reader(ended);
  const PackRecordReader::Record r = reader.TakeRecord();
  EXPECT_TRUE(r.Found);
  EXPECT_EQ(r.Tokens, Tokens({7700, -1408, 250, 10}));
  EXPECT_EQ(reader.PeekName(), "/");
}

// Our interpreter's outline and width of every charstring.
std::vector<test::OutlineSummary> Outlines(const FontModel& font) {
  std::vector<test::OutlineSummary> all;
  for (int k = 0; k < font.CharStringCount; ++k) {
    ScriptedHost host;
    CharStringDisplay display(font, host);
    test::SummarySink sink;
    sink.summary.Width = display.ShowCharstring(k, false, sink).AdvanceWidth;
    test::NormalizeContours(sink.summary.Contours);
    all.push_back(sink.summary);
  }
  return all;
}

// Names the first difference, or returns an empty string when there is none, so a failed
// comparison says which charstring is off. Charstrings are matched by position, and sizes are
// compared before anything is indexed.
std::string Same(const std::vector<test::OutlineSummary>& a, const std::vector<test::OutlineSummary>& b) {
  if (a.size() != b.size()) return "count";
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k].Width != b[k].Width) return "width of " + std::to_string(k);
    if (a[k].Contours.size() != b[k].Contours.size()) return "contours of " + std::to_string(k);
    for (std::size_t c = 0; c < a[k].Contours.size(); ++c)
      if (a[k].Contours[c] != b[k].Contours[c]) return "contour " + std::to_string(c) + " of " + std::to_string(k);
  }
  return {};
}

// The decoded text has a space after each token, the last included, so expected texts must end in
// one.
std::string Text(const FontModel& font, int ordinal) { return DecodeCharString(font.CharStringBodies[ordinal]); }
std::string SubrText(const FontModel& font, int n) { return DecodeCharString(font.SubrBodies[n]); }

// A font with code repeated across and inside charstrings, a hint
// replacement (subroutine 5) and a flex.
FontModel RepeatingFont() {
  std::vector<std::string> subrs = Standard;
  subrs.push_back("100 20 hstem return");
  // The lines from 100 200 rlineto to closepath occur twice in /A and once each in /B and /C. The
  // two curves are in both /B and /C, after the lines in one and before them in the other. /D
  // draws nothing.
  return test::BuildFont(
      subrs,
      {{"/A", "20 600 hsbw 0 10 hstem 100 200 rmoveto 100 200 rlineto 50 0 rlineto 30 40 rlineto closepath "
              "5 1 3 callothersubr pop callsubr 300 0 rmoveto 100 200 rlineto 50 0 rlineto 30 40 rlineto closepath "
              "endchar"},
       {"/B", "30 700 hsbw 50 60 rmoveto 100 200 rlineto 50 0 rlineto 30 40 rlineto closepath "
              "10 20 30 40 50 60 rrcurveto 70 80 90 100 110 120 rrcurveto closepath endchar"},
       {"/C", "40 800 hsbw 5 5 rmoveto 10 20 30 40 50 60 rrcurveto 70 80 90 100 110 120 rrcurveto closepath "
              "100 200 rlineto 50 0 rlineto 30 40 rlineto closepath endchar"},
       {"/D", "0 500 hsbw endchar"}});
}

struct PackCase {
  int SubrStart;
  int ShortestMatch;
  bool Keep;
};

class PackSmallFont : public ::testing::TestWithParam<std::tuple<int, int, bool>> {};

TEST_P(PackSmallFont, DrawsEveryGlyphAsBefore) {
  // The tuple holds SubrStart before ShortestMatch, while PackCoreSettings takes ShortestMatch
  // first. Both are ints, so a swap would compile and quietly run other modes than the ones
  // listed.
  const auto [subrStart, shortest, keep] = GetParam();
  FontModel font = RepeatingFont();
  // PackFont rewrites the font in place, so the outlines must be taken first.
  const auto before = Outlines(font);
  test::TempDir dir;
  ScriptedHost host;
  const PackFontOutcome outcome = PackFont(font, host, PackCoreSettings{shortest, subrStart, keep}, dir.path(), "VORNTM1.TXT");
  ASSERT_TRUE(outcome.Imported) << (host.messages.empty() ? "" : host.MessageTexts()[0]);
  // A streamed message is evaluated only when the check fails, so MessageTexts()[0] exists here.
  // The assertion above can fail with no message, hence its test for an empty list.
  EXPECT_TRUE(host.messages.empty()) << host.MessageTexts()[0];
  EXPECT_TRUE(outcome.Core.Finished);
  EXPECT_EQ(Same(Outlines(font), before), "");
  for (int k = 0; k < StandardSubrCount; ++k) EXPECT_TRUE(IsStandardSubr(k, font.SubrBodies[k])) << k;
  EXPECT_GT(font.SubrCount, 5);
  EXPECT_FALSE(host.AbortRequested());
  EXPECT_FALSE(host.Busy());
}

INSTANTIATE_TEST_SUITE_P(Modes, PackSmallFont,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Values(4, 5, 6, 8),
                                            ::testing::Bool()));

// The core's records for a set of charstrings given as token texts.
PackCoreResult Core(const std::vector<std::string>& texts, int subrStart, int shortest, ScriptedHost& host) {
  // Runs the chain only as far as the core: the font is converted to tokens, the conversion and
  // settings become the core's input, and the core packs that. Nothing is imported back into a
  // font, so callers examine the raw records.
  std::vector<std::pair<std::string, std::string>> chars;
  for (std::size_t i = 0; i < texts.size(); ++i) chars.push_back({"/c" + std::to_string(i), texts[i]});
  const FontModel font = test::BuildFont(Standard, chars);
  PackStatusFlag status(host);
  const PackConversion conversion = ConvertForPacking(font, host, status, false);
  const PackCoreInput input = PackCoreInputFor(font, conversion, PackCoreSettings{shortest, subrStart, false});
  return RunPackCoreReference(input, host, status);
}

TEST(PackCore, SubrStartDecidesWhereANewSubroutineBeginsAndEnds) {
  // The 1 2 and 3 4 before rmoveto differ, and so do the 7 and 9 after the lone 30, which is only
  // the first operand of the next rlineto. That leaves eight shared tokens. Modes 1 and 0 trim
  // rmoveto and 30 away, and the remaining six still reach the ShortestMatch of 4.
  const std::string run = "100 200 rlineto 50 0 rlineto 30 ";
  const std::vector<std::string> texts = {"0 500 hsbw 1 2 rmoveto " + run + "7 rlineto endchar",
                                          "0 500 hsbw 3 4 rmoveto " + run + "9 rlineto endchar"};
  struct Case {
    int SubrStart;
    std::string NewSubr;
  };
  // The shared run is "rmoveto 100 200 rlineto 50 0 rlineto 30": taken
  // as found with 3 and 2, from its first number to its last command with
  // 1 and 0.
  const std::vector<Case> cases = {
      {3, "rmoveto 100 200 rlineto 50 0 rlineto 30 return "},
      {2, "rmoveto 100 200 rlineto 50 0 rlineto 30 return "},
      {1, "100 200 rlineto 50 0 rlineto return "},
      {0, "100 200 rlineto 50 0 rlineto return "},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    const PackCoreResult result = Core(texts, c.SubrStart, 4, host);
    ASSERT_TRUE(result.Written);
    const std::vector<std::string> records = test::RecordTexts(result.Records);
    ASSERT_GE(result.SubrCount, 6) << c.SubrStart;
    EXPECT_EQ(records[5], c.NewSubr) << c.SubrStart;
  }
}

TEST(PackCore, FullOperandModeDoesNotStartInsideAnOperandList) {
  // The repeat begins with the second operand of rmoveto.
  const std::vector<std::string> texts = {"0 500 hsbw 1 2 rmoveto 10 20 rlineto 30 40 rlineto 50 60 rlineto endchar",
                                          "0 500 hsbw 9 2 rmoveto 10 20 rlineto 30 40 rlineto 50 60 rlineto endchar"};
  ScriptedHost host;
  const std::vector<std::string> full = test::RecordTexts(Core(texts, 0, 4, host).Records);
  // The common run starts at the 2 before rmoveto, in the middle of its two operands. Mode 0 moves
  // the start to the 10 behind rmoveto; mode 3, below, keeps 2 rmoveto. The return is appended
  // even after endchar.
  EXPECT_EQ(full[5], "10 20 rlineto 30 40 rlineto 50 60 rlineto endchar return ");
  const std::vector<std::string> any = test::RecordTexts(Core(texts, 3, 4, host).Records);
  EXPECT_EQ(any[5], "2 rmoveto 10 20 rlineto 30 40 rlineto 50 60 rlineto endchar return ");
}

TEST(PackCore, ARepeatEndingWithReturnLosesItAndTooShortOnesAreNotTaken) {
  ScriptedHost host;
  // Seven tokens in common (hsbw ... endchar): with ShortestMatch 8 nothing is taken.
  const std::vector<std::string> texts = {"0 500 hsbw 1 2 3 4 rrcurveto endchar", "0 600 hsbw 1 2 3 4 rrcurveto endchar"};
  const PackCoreResult five = Core(texts, 3, 8, host);
  EXPECT_EQ(five.SubrCount, 5);
  EXPECT_TRUE(five.Finished);
  // A match exactly as long as ShortestMatch is taken: the seven shared tokens become subroutine
  // 5, which makes six in all.
  const PackCoreResult four = Core(texts, 3, 7, host);
  EXPECT_EQ(four.SubrCount, 6);
}

TEST(PackCore, HintReplacementBlocksBecomeSubroutinesAndAnEmptyOneCallsTheBareReturn) {
  std::vector<std::string> subrs = Standard;
  subrs.push_back("10 20 hstem 30 40 vstem return");
  subrs.push_back("return");
  FontModel font = test::BuildFont(subrs, {{"/A", "0 500 hsbw 5 1 3 callothersubr pop callsubr 10 10 rmoveto "
                                                  "6 1 3 callothersubr pop callsubr 20 20 rlineto closepath endchar"}});
  const auto before = Outlines(font);
  test::TempDir dir;
  ScriptedHost host;
  const PackFontOutcome outcome = PackFont(font, host, PackCoreSettings{32, 2, false}, dir.path(), "VORNTM1.TXT");
  ASSERT_TRUE(outcome.Imported);
  EXPECT_EQ(font.SubrCount, 6);
  EXPECT_EQ(SubrText(font, 5), "10 20 hstem 30 40 vstem return ");
  // Subroutine 4 does the hint replacement with the number pushed before it, so 5 4 callsubr
  // stands for the longer callothersubr sequence. The empty block gets 3, the bare return, and the
  // old subroutine 6 is gone, which leaves six.
  EXPECT_EQ(Text(font, 0), "0 500 hsbw 5 4 callsubr 10 10 rmoveto 3 4 callsubr 20 20 rlineto closepath endchar ");
  EXPECT_EQ(Same(Outlines(font), before), "");
}

TEST(PackCore, KeptSubroutinesStayAndAreCalledWhereTheirCodeWasInline) {
  std::vector<std::string> subrs = Standard;
  subrs.push_back("100 200 rlineto 300 400 rlineto return");
  FontModel font = test::BuildFont(
      subrs, {{"/A", "0 500 hsbw 1 1 rmoveto 5 callsubr closepath endchar"},
              {"/B", "0 500 hsbw 2 2 rmoveto 100 200 rlineto 300 400 rlineto closepath endchar"}});
  const auto before = Outlines(font);
  test::TempDir dir;
  ScriptedHost host;
  // The kept body is six tokens long and ShortestMatch is 32, yet the inline copy in /B becomes a
  // call: the limit does not hold back matches with kept subroutines.
  const PackFontOutcome outcome = PackFont(font, host, PackCoreSettings{32, 2, true}, dir.path(), "VORNTM1.TXT");
  ASSERT_TRUE(outcome.Imported);
  EXPECT_EQ(SubrText(font, 5), "100 200 rlineto 300 400 rlineto return ");
  EXPECT_EQ(Text(font, 0), "0 500 hsbw 1 1 rmoveto 5 callsubr closepath endchar ");
  EXPECT_EQ(Text(font, 1), "0 500 hsbw 2 2 rmoveto 5 callsubr closepath endchar ");
  EXPECT_EQ(Same(Outlines(font), before), "");
}

// Code whose bytes hold a record's end mark off the token grid goes through
// the core and the rendering whole, in every mode.
TEST(PackFontCommand, CodeThatLooksLikeARecordEndIsPackedWhole) {
  const std::string code = "0 500 hsbw 7700 -1408 250 10 20 rlineto endchar ";
  const std::string marks =
      "0 600 hsbw 1 1 rmoveto -1286 -1286 -1286 -1286 -1286 -1286 -1286 -1286 47 7700 -1408 250 rrcurveto "
      "closepath endchar ";
  for (const int subrStart : {0, 1, 2, 3}) {
    FontModel font = test::BuildFont(Standard, {{"/A", code}, {"/B", marks}});
    test::TempDir dir;
    ScriptedHost host;
    // Nothing repeats at 32 tokens: the code comes back as it went in.
    const PackFontOutcome outcome = PackFont(font, host, PackCoreSettings{32, subrStart, false}, dir.path(), "VORNTM1.TXT");
    ASSERT_TRUE(outcome.Imported) << subrStart;
    EXPECT_EQ(Text(font, 0), code) << subrStart;
    EXPECT_EQ(Text(font, 1), marks) << subrStart;
  }
}

TEST(PackFontCommand, NonStandardSubroutinesAskAndCancelLeavesTheFontAlone) {
  FontModel font = test::BuildFont({"return"}, {{"/A", "0 500 hsbw endchar"}});
  // Both blocks below use the same font. The cancelled pack has to come first, since it must leave
  // the font equal to this copy, while the accepted one rewrites it.
  const FontModel was = font;
  test::TempDir dir;
  {
    ScriptedHost host;
    host.answers.push_back(answer::Cancel);
    const PackFontOutcome outcome = PackFont(font, host, PackCoreSettings{32, 2, true}, dir.path(), "VORNTM1.TXT");
    EXPECT_FALSE(outcome.Imported);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Subroutines 0 to 4 are non-standard, all subroutines will be expounded first.\n\nPack font anyway?");
    EXPECT_EQ(font.SubrBodies, was.SubrBodies);
    EXPECT_EQ(font.CharStringBodies, was.CharStringBodies);
    EXPECT_FALSE(host.AbortRequested());
  }
  {
    ScriptedHost host;
    host.answers.push_back(answer::Ok);
    // Keep is set here too, but after the Ok the old subroutine 0 does not survive: the packed
    // font has exactly the five standard ones, though it started with a single subroutine.
    const PackFontOutcome outcome = PackFont(font, host, PackCoreSettings{32, 2, true}, dir.path(), "VORNTM1.TXT");
    EXPECT_TRUE(outcome.Imported);
    EXPECT_EQ(font.SubrCount, 5);
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(IsStandardSubr(k, font.SubrBodies[k])) << k;
  }
}

TEST(PackCore, AnEmptyCharstringRecordAbortsWithoutWriting) {
  std::string records;
  // The records are built by hand, without ConvertForPacking. Each subroutine gets one token, so
  // the charstring is the only empty record.
  for (int k = 0; k < 5; ++k) AppendPackRecord(records, SubrRecordName(k), Tokens({-32766}));
  AppendPackRecord(records, CharStringRecordName16("/A"), TokenString());
  EndPackRecords(records);
  ScriptedHost host;
  PackStatusFlag status(host);
  PackCoreInput input;
  input.Records = records;
  input.CharStringTexts = {"/A"};
  const PackCoreResult result = RunPackCoreReference(input, host, status);
  EXPECT_FALSE(result.Written);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Empty charstring found: /A");
}

}  // namespace
}  // namespace vorn
