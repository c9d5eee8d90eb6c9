// The PFB reader on fonts built from text: the listing, its landmarks, the
// bodies, the tokens, every message and repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/app_title.h"
#include "fontfile/fontfile_messages.h"
#include "fontfile/pfb_writer.h"
#include "fontfile/vorndll_binding.h"
#include "tests/fontfile/reader_test_support.h"

namespace vorn::test {
namespace {

using pfbfix::BuildPfb;
using pfbfix::FontSpec;
using pfbfix::ListingTexts;
using pfbfix::ReadBytes;
using pfbfix::ReadPath;
using pfbfix::SmallFont;

namespace msg = fontfile_msg;

// Looks for an entry equal to the whole text; an entry that merely contains it doesn't count.
bool Has(const std::vector<std::string>& texts, std::string_view text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// FixAnswer decides what happens when the declared charstring count is wrong: 2 asks, 1 corrects
// the line without asking, 0 leaves it without asking.
ReaderSettings WithFixAnswer(int fixAnswer) {
  ReaderSettings settings;
  settings.FixAnswer = fixAnswer;
  return settings;
}

// Model and host live for the whole test, so a second Read goes into the model the first one
// filled, and messages, beeps and status texts add up. Tests that need clean counts make a fresh
// host.
class PfbReaderTest : public ::testing::Test {
 protected:
  // Builds the font and reads it under the name test.pfb, which is the name expected in captions
  // and messages.
  ReadOutcome Read(const FontSpec& fontSpec, const ReaderSettings& settings = {}) {
    return ReadBytes(dir, "test.pfb", BuildPfb(fontSpec), model, host, settings);
  }
  ReadOutcome ReadRaw(const std::string& bytes, const ReaderSettings& settings = {}) {
    return ReadBytes(dir, "test.pfb", bytes, model, host, settings);
  }
  TempDir dir;
  FontModel model;
  ScriptedHost host;
};

TEST_F(PfbReaderTest, SmallFontGivesListingLandmarksBodiesAndTokens) {
  // Values other than zero, so that the checks further down show that a finished reading resets
  // them.
  model.FontChanged = 4;
  model.EncodingChanged = 1;
  model.CharStringOrder = 2;
  const FontSpec fontSpec = SmallFont();
  const ReadOutcome outcome = Read(fontSpec);
  ASSERT_EQ(outcome.kind, ReadOutcome::Done) << testing::PrintToString(host.MessageTexts());
  EXPECT_TRUE(host.messages.empty()) << testing::PrintToString(host.MessageTexts());

  // The complete listing in file order: clear text, private lines, subroutines, charstrings,
  // closing lines, trailer. Comparing it whole also catches lines that are extra or out of place.
  std::vector<std::string> expected = fontSpec.ClearText;
  for (const auto& l : fontSpec.PrivateLines) expected.push_back(l);
  // A subroutine is listed by its number alone and a charstring by its name alone; their binary
  // bodies go to separate arrays.
  for (const auto& l : {"0", "1", "2", "ND", "2 index /CharStrings 3 dict dup begin", "/.notdef", "/A", "/B", "end",
                        "end", "readonly put", "noaccess put", "dup /FontName get exch definefont pop",
                        "mark currentfile closefile"})
    expected.push_back(l);
  for (const auto& l : fontSpec.Trailer) expected.push_back(l);
  EXPECT_EQ(ListingTexts(model), expected);

  EXPECT_EQ(model.EncodingLine, 9);
  EXPECT_EQ(model.VersionLine, 4);
  EXPECT_EQ(model.FullNameLine, 5);
  EXPECT_EQ(model.FontNameLine, 8);
  EXPECT_EQ(model.FontBBoxLine, 17);
  EXPECT_EQ(model.SubrsLine, 27);
  EXPECT_EQ(model.SubrCount, 3);
  EXPECT_EQ(model.LastSubrLine, 30);
  EXPECT_EQ(model.CharStringsLine, 32);
  EXPECT_EQ(model.CharStringCount, 3);
  EXPECT_EQ(model.LastCharStringLine, 35);

  // Subroutine bodies are indexed by subroutine number, charstring bodies by position in the file.
  for (const auto& s : fontSpec.Subrs) EXPECT_EQ(model.SubrBodies.at(static_cast<std::size_t>(s.Number)), s.Body);
  for (std::size_t k = 0; k < fontSpec.Glyphs.size(); ++k) EXPECT_EQ(model.CharStringBodies.at(k), fontSpec.Glyphs[k].Body);
  // The arrays have room beyond what was read: at least 13 slots for three entries.
  EXPECT_GE(model.SubrBodies.size(), 13u);
  EXPECT_GE(model.CharStringBodies.size(), 13u);

  EXPECT_EQ(model.RdToken, "RD");
  EXPECT_EQ(model.NdToken, "ND");
  EXPECT_EQ(model.NpToken, "NP");
  EXPECT_EQ(model.FontNameText, "VornTest-Small");
  EXPECT_EQ(model.VersionText, "001.000");
  EXPECT_EQ(model.FontBBox, (std::array<int16_t, 4>{-10, -20, 900, 800}));
  EXPECT_EQ(model.EncodingVector[65], "/A");
  EXPECT_EQ(model.EncodingVector[66], "/B");
  // A code that the font doesn't assign still has an entry, /.notdef.
  EXPECT_EQ(model.EncodingVector[67], "/.notdef");
  EXPECT_EQ(model.MasterCount, 0);

  // Set to 4, 1 and 2 before the reading; a font just read counts as unchanged.
  EXPECT_EQ(model.FontChanged, 0);
  EXPECT_EQ(model.EncodingChanged, 0);
  EXPECT_EQ(model.CharStringOrder, 0);
  EXPECT_EQ(model.FullNameText, "Vorn Test Small");
  EXPECT_EQ(outcome.selectLine, model.LineCount() - 1);
  EXPECT_EQ(model.DisplayName, "test.pfb");
  EXPECT_EQ(host.caption, std::string(AppTitle) + " - Vorn Test Small  (" + dir.path() + "/test.pfb)");
  EXPECT_EQ(host.taskTitle, std::string(AppTitle) + " - test.pfb");
  EXPECT_EQ(host.status, "");
  EXPECT_FALSE(host.progressVisible);
  EXPECT_FALSE(host.Busy());
  EXPECT_TRUE(Has(host.statusHistory, "Reading font dictionaries"));
  EXPECT_TRUE(Has(host.statusHistory, "Reading 3 subroutines"));
  EXPECT_TRUE(Has(host.statusHistory, "Reading 3 charstrings"));
  EXPECT_TRUE(Has(host.statusHistory, "Almost done, just a moment yet..."));
  EXPECT_TRUE(Has(host.progressSteps, "Parsing test.pfb"));
}

TEST_F(PfbReaderTest, ReadingAgainReplacesThePreviousFont) {
  ASSERT_EQ(Read(SmallFont()).kind, ReadOutcome::Done);
  FontSpec other = SmallFont();
  // Removes /B and lowers the declared count with it, so that the second font is consistent in
  // itself.
  other.Glyphs.pop_back();
  other.CharStringsLine = "2 index /CharStrings 2 dict dup begin";
  ASSERT_EQ(Read(other).kind, ReadOutcome::Done);
  EXPECT_EQ(model.CharStringCount, 2);
  EXPECT_EQ(model.LineText(model.LastCharStringLine), "/A");
  // Slot 2 held the body of /B from the first font. It has to be emptied, or an old body would
  // linger behind the new count.
  EXPECT_TRUE(model.CharStringBodies.at(2).empty());
}

// Line ends: the clear text and the encrypted part each with LF, CR or CR LF.
struct LineEndCase {
  const char* name;
  const char* clear;
  const char* eexec;
};
// Takes its fixture from PfbReaderTest and its line ends from the parameter, so the same checks
// run for each combination.
class LineEnds : public PfbReaderTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(LineEnds, EveryLineEndReadsTheSameProgram) {
  FontSpec fontSpec = SmallFont();
  fontSpec.ClearLineEnd = GetParam().clear;
  fontSpec.EexecLineEnd = GetParam().eexec;
  fontSpec.TrailerLineEnd = GetParam().clear;
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done) << testing::PrintToString(host.MessageTexts());
  EXPECT_TRUE(host.messages.empty()) << testing::PrintToString(host.MessageTexts());

  const bool clearCrLf = std::string(GetParam().clear) == "\r\n";
  // CR LF gives an empty line after each clear-text line (not after the
  // eexec line, which ends the segment).
  const int step = clearCrLf ? 2 : 1;
  for (std::size_t i = 0; i < fontSpec.ClearText.size(); ++i) {
    EXPECT_EQ(model.LineText(static_cast<int>(i) * step), fontSpec.ClearText[i]);
    if (clearCrLf && i + 1 < fontSpec.ClearText.size()) {
      EXPECT_EQ(model.LineText(static_cast<int>(i) * 2 + 1), "");
    }
  }
  EXPECT_EQ(model.VersionLine, 4 * step);
  EXPECT_EQ(model.FontNameLine, 8 * step);
  EXPECT_EQ(model.EncodingLine, 9 * step);
  // From here on positions are taken relative to the landmarks, because the empty lines of the
  // clear text shift the encrypted part.
  EXPECT_EQ(model.LineText(model.SubrsLine), "/Subrs 3 array");
  EXPECT_EQ(model.LastSubrLine, model.SubrsLine + 3);
  // The numbers must follow each other directly, even where the encrypted part ends its lines with
  // CR LF: no empty lines appear between subroutines.
  for (int n = 0; n < 3; ++n) EXPECT_EQ(model.LineText(model.SubrsLine + 1 + n), std::to_string(n));
  EXPECT_EQ(model.LineText(model.CharStringsLine), fontSpec.CharStringsLine);
  EXPECT_EQ(model.LineText(model.LastCharStringLine), "/B");
  for (std::size_t k = 0; k < fontSpec.Glyphs.size(); ++k) EXPECT_EQ(model.CharStringBodies.at(k), fontSpec.Glyphs[k].Body);
  EXPECT_EQ(model.SubrBodies.at(0), fontSpec.Subrs[0].Body);
  EXPECT_EQ(model.RdToken, "RD");
  // A CR LF pair after cleartomark gives the empty line after it, too.
  EXPECT_EQ(model.LineText(model.LineCount() - (clearCrLf ? 2 : 1)), "cleartomark");
}

INSTANTIATE_TEST_SUITE_P(PfbReader, LineEnds,
                         ::testing::Values(LineEndCase{"Lf", "\n", "\n"}, LineEndCase{"Cr", "\r", "\r"},
                                           LineEndCase{"ClearCrLf", "\r\n", "\n"},
                                           LineEndCase{"AllCrLf", "\r\n", "\r\n"},
                                           LineEndCase{"EexecCr", "\n", "\r"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PfbReaderTest, UndefinedSubroutineGetsItsLineBeforeTheClosingLine) {
  FontSpec fontSpec = SmallFont();
  // The last private line is the /Subrs line, so replacing it changes the declared count. Here
  // five are declared and number 3 is never defined.
  fontSpec.PrivateLines.back() = "/Subrs 5 array";
  fontSpec.Subrs = {{0, "\x0B"}, {1, "\x8B\x0B"}, {2, "\x8C\x0B"}, {4, "\x8D\x0B"}};
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done);
  EXPECT_EQ(model.SubrCount, 5);
  EXPECT_EQ(model.LastSubrLine, model.SubrsLine + 5);
  const std::vector<std::string> all = ListingTexts(model);
  // The six lines after /Subrs: five subroutines and the closing line.
  const std::vector<std::string> lines(all.begin() + model.SubrsLine + 1, all.begin() + model.SubrsLine + 7);
  // The missing number is added after those read, so the order of the lines isn't the order of the
  // numbers. Use FindSubrLine to get from a number to its line.
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "1", "2", "4", "3", "ND"}));
  EXPECT_TRUE(model.SubrBodies.at(3).empty());
  EXPECT_EQ(model.SubrBodies.at(4), "\x8D\x0B");
  EXPECT_TRUE(Has(host.statusHistory, msg::EmptySubrsFound));
  EXPECT_GE(host.beeps, 1);
}

TEST_F(PfbReaderTest, UndefinedLastSubroutineWithoutClosingLine) {
  FontSpec fontSpec = SmallFont();
  fontSpec.PrivateLines.back() = "/Subrs 4 array";
  // Without the ND line, the line for subroutine 3 has to go directly before the /CharStrings
  // line.
  fontSpec.SubrsClose.clear();
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done);
  EXPECT_EQ(model.LastSubrLine, model.SubrsLine + 4);
  EXPECT_EQ(model.CharStringsLine, model.LastSubrLine + 1);
  // FindSubrLine gives 0 when a number has no line.
  EXPECT_NE(model.FindSubrLine(3), 0);
}

TEST_F(PfbReaderTest, SubroutinesBeyondTheDeclaredCountStayInsideTheArray) {
  FontSpec fontSpec = SmallFont();
  // Two are declared but the highest number defined is 4, so the count becomes 5. Four subroutines
  // are read, number 3 gets an empty one, and the /Subrs line is rewritten to match.
  fontSpec.PrivateLines.back() = "/Subrs 2 array";
  fontSpec.Subrs = {{0, "\x0B"}, {1, "\x8B\x0B"}, {2, "\x8C\x0B"}, {4, "\x8D\x0B"}};
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done);
  EXPECT_EQ(model.SubrCount, 5);
  EXPECT_EQ(model.LastSubrLine, model.SubrsLine + 5);
  EXPECT_EQ(model.LineText(model.SubrsLine), "/Subrs 5 array");
  for (int n = 0; n < 5; ++n) EXPECT_NE(model.FindSubrLine(n), 0) << n;
  EXPECT_EQ(model.LineText(model.LastSubrLine + 1), "ND");
}

TEST_F(PfbReaderTest, BodyLengthIsTheDeclaredNumberLessTheLeadIn) {
  FontSpec fontSpec = SmallFont();
  // The font declares 12 for this entry: 8 bytes of code after a lead-in of 4. The reader must
  // drop the lead-in and keep exactly 8.
  fontSpec.Glyphs[1].Body = std::string("\x8B\xF8\x88\x0D\x8B\x8B\x15\x0E", 8);  // 12 encrypted bytes
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done);
  EXPECT_EQ(model.CharStringBodies.at(1).size(), 8u);
  EXPECT_EQ(model.CharStringBodies.at(1), fontSpec.Glyphs[1].Body);
}

TEST_F(PfbReaderTest, ShortDeclaredLengthsGiveEmptyBodies) {
  FontSpec fontSpec = SmallFont();
  fontSpec.Glyphs[1].Body.clear();  // the lead-in alone
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done);
  EXPECT_TRUE(model.CharStringBodies.at(1).empty());
  // The next body shows that the reader, after an entry of nothing but lead-in, still starts the
  // following one at the right byte.
  EXPECT_EQ(model.CharStringBodies.at(2), fontSpec.Glyphs[2].Body);
}

// Fonts made by converters often store their bodies with another /lenIV:
// the bodies are read with the font's own lead-in, and the entry becomes the
// four that the writer encrypts them with.
class LeadIn : public PfbReaderTest, public ::testing::WithParamInterface<int> {};

// Checks both halves of the conversion: the bodies in the model are free of the lead-in, and the
// saved file decrypts to the same bodies with the changed /lenIV entry.
TEST_P(LeadIn, BodiesAreReadWithTheFontsLeadInAndSavedWithFour) {
  FontSpec fontSpec = SmallFont();
  fontSpec.LeadIn = GetParam();
  // Goes before the /Subrs line, so the reader knows the lead-in length before it meets the first
  // body.
  fontSpec.PrivateLines.insert(fontSpec.PrivateLines.end() - 1, "/lenIV " + std::to_string(GetParam()) + " def");
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done);
  for (const auto& subr : fontSpec.Subrs) EXPECT_EQ(model.SubrBodies.at(static_cast<std::size_t>(subr.Number)), subr.Body);
  for (std::size_t k = 0; k < fontSpec.Glyphs.size(); ++k)
    EXPECT_EQ(model.CharStringBodies.at(k), fontSpec.Glyphs[k].Body) << fontSpec.Glyphs[k].Name;
  EXPECT_TRUE(Has(ListingTexts(model), "/lenIV 4 def"));

  const std::string saved = dir.File("saved.pfb");
  WriterSettings settings;
  settings.CreateBackup = 0;
  ASSERT_TRUE(WriteFont(model, settings, host, saved));
  // Decrypts the saved bytes with the test support instead of the reader, so an error that reader
  // and writer had in common would still show.
  const pfbfix::Bodies bodies = pfbfix::DecryptBodies(dir.Read("saved.pfb"));
  ASSERT_TRUE(bodies.Ok);
  for (const auto& subr : fontSpec.Subrs) EXPECT_EQ(bodies.Subrs.at(subr.Number), subr.Body);
  ASSERT_EQ(bodies.Glyphs.size(), fontSpec.Glyphs.size());
  for (std::size_t k = 0; k < fontSpec.Glyphs.size(); ++k) EXPECT_EQ(bodies.Glyphs[k].second, fontSpec.Glyphs[k].Body);
}

// A /lenIV of -1 means the bodies aren't encrypted at all. It is named None because a test name
// can't hold a minus sign.
INSTANTIATE_TEST_SUITE_P(PfbReader, LeadIn, ::testing::Values(0, -1, 4, 6),
                         [](const auto& info) { return info.param < 0 ? std::string("None") : "Bytes" + std::to_string(info.param); });

// Declared and found charstring counts, by FixAnswer and the answer.
struct CountCase {
  const char* name;
  int fixAnswer;
  int answer;  // 0: no question expected
  bool lineChanged;
};
class CharStringCount : public PfbReaderTest, public ::testing::WithParamInterface<CountCase> {};

// The font declares three charstrings and holds four. The count in the model becomes 4 in each
// case; the setting and the answer decide just whether the /CharStrings line is rewritten.
TEST_P(CharStringCount, CountFollowsTheCharStringsReadAndTheLineOnlyOnYes) {
  FontSpec fontSpec = SmallFont();
  fontSpec.Glyphs.push_back({"/C", "\x8B\xF8\x88\x0D\x0E"});
  fontSpec.CharStringsLine = "2 index /CharStrings 3 dict dup begin";
  // An answer is queued only where a question is expected; the empty message list in the other
  // cases proves that nothing was asked.
  if (GetParam().answer != 0) host.answers.push_back(GetParam().answer);
  ASSERT_EQ(Read(fontSpec, WithFixAnswer(GetParam().fixAnswer)).kind, ReadOutcome::Done);
  EXPECT_EQ(model.CharStringCount, 4);
  EXPECT_EQ(model.LastCharStringLine, model.CharStringsLine + 4);
  EXPECT_EQ(model.LineText(model.CharStringsLine),
            GetParam().lineChanged ? "2 index /CharStrings 4 dict dup begin" : "2 index /CharStrings 3 dict dup begin");
  if (GetParam().answer != 0) {
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "CharStrings expected: 3\nFound: 4\n\nDo you want to fix this?");
    EXPECT_EQ(host.messages[0].title, std::string(AppTitle) + " - Error in test.pfb");
    EXPECT_EQ(host.messages[0].style & mb::ButtonMask, mb::YesNo);
  } else {
    EXPECT_TRUE(host.messages.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(PfbReader, CharStringCount,
                         ::testing::Values(CountCase{"AskYes", 2, answer::Yes, true},
                                           CountCase{"AskNo", 2, answer::No, false},
                                           CountCase{"FixWithoutAsking", 1, 0, true},
                                           CountCase{"LeaveWithoutAsking", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PfbReaderTest, MoreCharStringsThanTheArraysHoldAreKept) {
  FontSpec fontSpec = SmallFont();
  // Thirty more make 33, past the room that the declared count of 3 calls for. FixAnswer 0 keeps
  // the wrong count from raising a question.
  for (int i = 0; i < 30; ++i) fontSpec.Glyphs.push_back({"/g" + std::to_string(i), "\x8B\xF8\x88\x0D\x0E"});
  ASSERT_EQ(Read(fontSpec, WithFixAnswer(0)).kind, ReadOutcome::Done);
  EXPECT_EQ(model.CharStringCount, 33);
  EXPECT_EQ(model.LineText(model.LastCharStringLine), "/g29");
  // Goes through the line, so it checks that line and body still belong together after the arrays
  // have grown.
  EXPECT_EQ(*model.BodyOfLine(model.LastCharStringLine), "\x8B\xF8\x88\x0D\x0E");
}

// Short procedure names and their defaults.
struct TokenCase {
  const char* name;
  // Takes the place of the definitions in the private part; an omitted one makes the reader fall
  // back on its default.
  std::vector<std::string> definitions;
  // What the model should hold afterwards. A value with a space, such as "noaccess def", is a
  // default written out in full, not a procedure name.
  std::string rd, nd, np;
  std::string status;  // the NP/ND diagnostics
  int beeps;
};
class Tokens : public PfbReaderTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(Tokens, ProcedureNamesComeFromTheirDefinitions) {
  FontSpec fontSpec = SmallFont();
  fontSpec.PrivateLines.erase(fontSpec.PrivateLines.begin() + 1, fontSpec.PrivateLines.begin() + 4);
  fontSpec.PrivateLines.insert(fontSpec.PrivateLines.begin() + 1, GetParam().definitions.begin(), GetParam().definitions.end());
  fontSpec.Rd = GetParam().rd;
  // When the expected value is a written-out default, the entries of the font still need a
  // one-word token, so they are built with ND or NP.
  fontSpec.Nd = GetParam().nd.find(' ') == std::string::npos ? GetParam().nd : "ND";
  fontSpec.Np = GetParam().np.find(' ') == std::string::npos ? GetParam().np : "NP";
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done) << testing::PrintToString(host.MessageTexts());
  EXPECT_EQ(model.RdToken, GetParam().rd);
  EXPECT_EQ(model.NdToken, GetParam().nd);
  EXPECT_EQ(model.NpToken, GetParam().np);
  // Finds out from the expected text which diagnostics the case is about; with neither, no status
  // may speak of a missing definition.
  const bool np = !GetParam().status.empty() && GetParam().status.find("NP") != std::string::npos;
  const bool nd = GetParam().status.find("ND") != std::string::npos;
  if (np || nd) {
    EXPECT_TRUE(Has(host.statusHistory, GetParam().status)) << testing::PrintToString(host.statusHistory);
  } else {
    for (const auto& s : host.statusHistory) EXPECT_EQ(s.find("definition not found"), std::string::npos) << s;
  }
  EXPECT_EQ(host.beeps, GetParam().beeps);
  // A body is found by the RD token in front of it, so a matching body shows that the token was
  // right in use as well as in the model.
  EXPECT_EQ(model.CharStringBodies.at(1), fontSpec.Glyphs[1].Body);
}

const std::string NpMissing(msg::NpNotFound);
const std::string NdMissing(msg::NdNotFound);

// The NP diagnostic replaces the status text and the ND one is appended to what is there: with
// both, the text is NpMissing + NdMissing; with ND alone it follows "Reading font dictionaries".
// An absent definition beeps once. A definition as plain put or def gives the diagnostic without a
// beep, and its name is kept.
INSTANTIATE_TEST_SUITE_P(
    PfbReader, Tokens,
    ::testing::Values(
        TokenCase{"Bars",
                  {"/-| {string currentfile exch readstring pop} executeonly def", "/|- {noaccess def} executeonly def",
                   "/| {noaccess put} executeonly def"},
                  "-|", "|-", "|", "", 0},
        TokenCase{"SpacedBraces",
                  {"/RD { string currentfile exch readstring pop } executeonly def",
                   "/ND { noaccess def } executeonly def", "/NP { noaccess put } executeonly def"},
                  "RD", "ND", "NP", "", 0},
        TokenCase{"PlainPutAndDef",
                  {"/RD {string currentfile exch readstring pop} executeonly def", "/ND {def} executeonly def",
                   "/NP {put} executeonly def"},
                  "RD", "ND", "NP", NpMissing + NdMissing, 0},
        TokenCase{"NoNpNoNd",
                  {"/RD {string currentfile exch readstring pop} executeonly def"},
                  "RD", "noaccess def", "noaccess put", NpMissing + NdMissing, 2},
        TokenCase{"NoNdOnly",
                  {"/RD {string currentfile exch readstring pop} executeonly def", "/NP {noaccess put} executeonly def"},
                  "RD", "noaccess def", "NP", "Reading font dictionaries" + NdMissing, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PfbReaderTest, SpacedBracesAreNormalisedInTheListing) {
  FontSpec fontSpec = SmallFont();
  fontSpec.PrivateLines[1] = "/RD { string currentfile exch readstring pop } executeonly def";
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done);
  EXPECT_EQ(model.LineText(21), "/RD {string currentfile exch readstring pop} executeonly def");
}

// Programs that lack a part: the message, and what the model keeps.
struct MissingCase {
  const char* name;
  // Edits the small font before it is built, taking out the part that the case is named after.
  std::function<void(FontSpec&)> damage;
  std::string message;
  ReadOutcome::Kind kind;
};
class MissingPart : public PfbReaderTest, public ::testing::WithParamInterface<MissingCase> {};

// A stopped reading leaves the change counters as they were and keeps the lines read so far, with
// the last of them selected. Status and progress display are cleared however the reading ends.
TEST_P(MissingPart, EndsWithItsMessage) {
  FontSpec fontSpec = SmallFont();
  GetParam().damage(fontSpec);
  model.FontChanged = 3;
  const ReadOutcome outcome = Read(fontSpec);
  EXPECT_EQ(outcome.kind, GetParam().kind);
  ASSERT_FALSE(host.messages.empty());
  // Takes the last message, because the damage may lead to others before the one that ends the
  // reading.
  EXPECT_EQ(host.messages.back().text, GetParam().message) << testing::PrintToString(host.MessageTexts());
  EXPECT_EQ(host.messages.back().style, mb::Ok);
  EXPECT_EQ(host.messages.back().title, "");
  EXPECT_EQ(outcome.selectLine, model.LineCount() - 1);
  EXPECT_EQ(host.status, "");
  EXPECT_FALSE(host.progressVisible);
  if (GetParam().kind == ReadOutcome::Stopped) {
    EXPECT_EQ(model.FontChanged, 3);  // the counters keep their values
    EXPECT_GT(model.LineCount(), 0);  // and the listing what was read
  }
}

// The cases follow the order of the parts in the file. A missing cleartomark is the one that gives
// a message and still ends as Done, since by then the whole font has been read.
INSTANTIATE_TEST_SUITE_P(
    PfbReader, MissingPart,
    ::testing::Values(
        MissingCase{"Subrs", [](FontSpec& s) { s.PrivateLines.pop_back(); }, std::string(msg::SubrsNotFound),
                    ReadOutcome::Stopped},
        MissingCase{"SubrsAndCharStrings",
                    [](FontSpec& s) {
                      // With subroutines and charstrings both gone, the message is the one for the
                      // subroutines.
                      s.PrivateLines.pop_back();
                      s.Subrs.clear();
                      s.SubrsClose.clear();
                      s.CharStringsLine = "2 index /Other 3 dict dup begin";
                      s.Glyphs.clear();
                    },
                    std::string(msg::SubrsNotFound), ReadOutcome::Stopped},
        MissingCase{"Rd", [](FontSpec& s) { s.PrivateLines.erase(s.PrivateLines.begin() + 1); },
                    std::string(msg::RdNotFound), ReadOutcome::Stopped},
        MissingCase{"CharStrings",
                    [](FontSpec& s) {
                      // A comment line stands where the dictionary would begin, and nothing after
                      // it looks like a charstring entry.
                      s.CharStringsLine = "% no dictionary";
                      s.Glyphs.clear();
                      s.Closing.clear();
                    },
                    std::string(msg::CharStringsNotFound), ReadOutcome::Stopped},
        MissingCase{"End",
                    [](FontSpec& s) { s.Closing = {"readonly put", "noaccess put", "mark currentfile closefile"}; },
                    std::string(msg::EndNotFound), ReadOutcome::Stopped},
        MissingCase{"Closefile", [](FontSpec& s) { s.Closing.pop_back(); }, std::string(msg::ClosefileNotFound),
                    ReadOutcome::Stopped},
        MissingCase{"Cleartomark", [](FontSpec& s) { s.Trailer.pop_back(); }, std::string(msg::CleartomarkNotFound),
                    ReadOutcome::Done}),
    [](const auto& info) { return std::string(info.param.name); });

// Files that are no PFB, or cut short.
struct BadFileCase {
  const char* name;
  std::function<std::string()> bytes;
  std::string message;  // after the file name
  ReadOutcome::Kind kind;
};
class BadFile : public PfbReaderTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFile, GetsTheProgramsMessage) {
  // The model isn't empty when the reading starts, as when a font is opened after another one.
  model.FontListing.push_back({"previous"});
  const ReadOutcome outcome = ReadRaw(GetParam().bytes());
  EXPECT_EQ(outcome.kind, GetParam().kind);
  // Exactly one message: a bad file must not set off a chain of them.
  ASSERT_EQ(host.messages.size(), 1u) << testing::PrintToString(host.MessageTexts());
  EXPECT_EQ(host.messages[0].text, "test.pfb" + GetParam().message);
  EXPECT_FALSE(host.Busy());
}

// Builds the six bytes that start a PFB segment: the marker 128, the type, and the length with its
// lowest byte first. A length of 1000 (0x3E8) gives E8 03 00 00.
std::string Header(int type, uint32_t length) {
  std::string h = "\x80";
  h += static_cast<char>(type);
  for (int i = 0; i < 4; ++i) h += static_cast<char>((length >> (8 * i)) & 0xFF);
  return h;
}

// Cuts a good font a given number of bytes into its encrypted segment.
std::string CutAfterEncryptedStart(std::size_t keep) {
  const std::string full = BuildPfb(SmallFont());
  // The search for marker and type 2 starts at offset 6, behind the first segment's own header,
  // and stops at the header of the encrypted segment.
  const auto second = full.find(Header(2, 0).substr(0, 2), 6);
  // Adds that header's six bytes to what is kept. Keeping 2 ends inside the four lead-in bytes of
  // the encryption; keeping 20 leaves 16 bytes of private text.
  return full.substr(0, second + 6 + keep);
}

// An empty file is NotRead, as nothing was there to begin with; the others are Stopped. In
// ClearTextWithoutEnd the declared length of 9 is right, so the fault is the missing eexec line
// and not the header.
INSTANTIATE_TEST_SUITE_P(
    PfbReader, BadFile,
    ::testing::Values(
        BadFileCase{"Empty", [] { return std::string(); }, std::string(msg::NullFile), ReadOutcome::NotRead},
        BadFileCase{"OnlyFirstHeader", [] { return Header(1, 1000); }, std::string(msg::NotValidPfb),
                    ReadOutcome::Stopped},
        BadFileCase{"NoMarker", [] { return std::string("%!PS-AdobeFont-1.0: X\n"); }, std::string(msg::NotValidPfb),
                    ReadOutcome::Stopped},
        BadFileCase{"BinaryFirst", [] { return Header(2, 3) + "abc"; }, std::string(msg::NotValidPfb),
                    ReadOutcome::Stopped},
        BadFileCase{"ClearTextWithoutEnd", [] { return Header(1, 9) + "%!PS\nabcd"; }, std::string(msg::NotValidPfb),
                    ReadOutcome::Stopped},
        BadFileCase{"NoSecondHeader",
                    [] {
                      // The clear text is complete up to its eexec line, so the reading gets as
                      // far as the next header and finds "xyz" there.
                      const std::string text = "/Encoding StandardEncoding def\ncurrentfile eexec\n";
                      return Header(1, static_cast<uint32_t>(text.size())) + text + "xyz";
                    },
                    std::string(msg::NotValidPfb),
                    ReadOutcome::Stopped},
        BadFileCase{"EndsInLeadIn", [] { return CutAfterEncryptedStart(2); }, std::string(msg::NotValidPfb),
                    ReadOutcome::Stopped},
        BadFileCase{"EndsInPrivateLine", [] { return CutAfterEncryptedStart(20); }, std::string(msg::NotValidPfb),
                    ReadOutcome::Stopped}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PfbReaderTest, MissingFileIsNotFound) {
  // Uses ReadPath because ReadBytes would first write the file.
  const ReadOutcome outcome = ReadPath(dir.File("absent.pfb"), model, host);
  EXPECT_EQ(outcome.kind, ReadOutcome::NotRead);
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"absent.pfb not found"});
}

// Tries both sides of the limit: 5999 bytes are kept as they are, while 6000 and more are cut to
// 5980.
TEST_F(PfbReaderTest, LongCharStringsAreTruncatedWithEndchars) {
  for (const std::size_t length : {5999u, 6000u, 6500u, 15996u, 20000u, 60000u}) {
    SCOPED_TRACE(length);
    // A new host for each length, since wait time, beeps and status texts would otherwise add up
    // over the loop.
    ScriptedHost fresh;
    FontSpec fontSpec = SmallFont();
    fontSpec.Glyphs[1].Body = pfbfix::CodeBody(length);
    ASSERT_EQ(ReadBytes(dir, "long.pfb", BuildPfb(fontSpec), model, fresh).kind, ReadOutcome::Done);
    const std::string& body = model.CharStringBodies.at(1);
    if (length < 6000) {
      EXPECT_EQ(body, fontSpec.Glyphs[1].Body);
      EXPECT_EQ(fresh.waitedMs, 0);
      continue;
    }
    // The result is 5975 bytes of the original and five endchar bytes (0x0E), so a glyph that was
    // cut still ends properly.
    ASSERT_EQ(body.size(), 5980u);
    EXPECT_EQ(body.substr(0, 5975), fontSpec.Glyphs[1].Body.substr(0, 5975));
    EXPECT_EQ(body.substr(5975), std::string(5, '\x0E'));
    EXPECT_TRUE(Has(fresh.statusHistory,
                    " CharString '/A' is " + std::to_string(length) + " bytes long, it will be truncated"));
    EXPECT_EQ(fresh.waitedMs, 2000);
    EXPECT_EQ(fresh.beeps, 1);
    EXPECT_EQ(model.CharStringBodies.at(2), fontSpec.Glyphs[2].Body);  // the stream stays in step
  }
}

// The limit differs from the one for charstrings: 7000 bytes become 5995 of the original and one
// return (0x0B), 5996 together. The return gives control back to the calling charstring.
TEST_F(PfbReaderTest, LongSubroutineIsCutToItsSlotEndingInReturn) {
  FontSpec fontSpec = SmallFont();
  fontSpec.Subrs[1].Body = pfbfix::CodeBody(7000);
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done);
  const std::string& body = model.SubrBodies.at(1);
  ASSERT_EQ(body.size(), 5996u);
  EXPECT_EQ(body.substr(0, 5995), fontSpec.Subrs[1].Body.substr(0, 5995));
  EXPECT_EQ(body.back(), '\x0B');
  // The next subroutine is intact, so the bytes cut off were still consumed.
  EXPECT_EQ(model.SubrBodies.at(2), fontSpec.Subrs[2].Body);
}

TEST_F(PfbReaderTest, LongClearTextLineIsKeptWhole) {
  FontSpec fontSpec = SmallFont();
  // One long line in the clear text and one in the encrypted part, since the two are read in
  // different ways: the second has to be decrypted too.
  fontSpec.ClearText.insert(fontSpec.ClearText.begin() + 2, "%" + std::string(3000, 'x'));
  fontSpec.PrivateLines.insert(fontSpec.PrivateLines.begin() + 4, "/Junk (" + std::string(2000, 'y') + ") def");
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done);
  // Longer than the 1536-blank line buffer: read again into a buffer of its size.
  EXPECT_EQ(model.LineText(2), "%" + std::string(3000, 'x'));
  // The line after the long one shows that going back to read it again left the file position
  // right.
  EXPECT_EQ(model.LineText(3), fontSpec.ClearText[3]);
  // ClearText already includes the inserted line, so its size is the number of the first private
  // line, and the long entry is the fourth after that.
  EXPECT_EQ(model.LineText(static_cast<int>(fontSpec.ClearText.size()) + 4), "/Junk (" + std::string(2000, 'y') + ") def");
  EXPECT_EQ(model.CharStringBodies.at(2), fontSpec.Glyphs[2].Body);
}

TEST_F(PfbReaderTest, WeightVectorGivesTheMultipleMasterData) {
  FontSpec fontSpec = SmallFont();
  fontSpec.ClearText.insert(fontSpec.ClearText.begin() + 9, "/WeightVector [0.25 0.75] def");
  // Two weights mean two masters, and two masters mean one axis. The position on the axis is the
  // weight of the second master in percent: 0.75 gives 75.
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done);
  EXPECT_EQ(model.MasterCount, 2);
  EXPECT_EQ(model.AxisCount, 1);
  EXPECT_EQ(model.AxisPositions[0], 75);
}

TEST_F(PfbReaderTest, OtildeIsSelectedWithTheHungarumlautSetting) {
  FontSpec fontSpec = SmallFont();
  // Put in second, after /.notdef, so its line is CharStringsLine + 2.
  fontSpec.Glyphs.insert(fontSpec.Glyphs.begin() + 1, {"/Otilde", "\x8B\xF8\x88\x0D\x0E"});
  fontSpec.CharStringsLine = "2 index /CharStrings 4 dict dup begin";
  ReaderSettings settings;
  // With the setting off, the last line is selected as usual, even though the font has an /Otilde.
  const int lastLine = Read(fontSpec, settings).selectLine;
  EXPECT_EQ(lastLine, model.LineCount() - 1);
  settings.hungarumlaut = 1;
  const ReadOutcome outcome = Read(fontSpec, settings);
  EXPECT_EQ(outcome.selectLine, model.CharStringsLine + 2);
  EXPECT_EQ(model.LineText(outcome.selectLine), "/Otilde");
}

TEST_F(PfbReaderTest, EscAtAProgressStepAbortsWithoutAMessage) {
  model.FontChanged = 7;
  // Esc comes at the first progress step, while the clear text is still being read.
  host.abortOnEventsCall = 1;
  const ReadOutcome outcome = Read(SmallFont());
  EXPECT_EQ(outcome.kind, ReadOutcome::Aborted);
  EXPECT_TRUE(host.messages.empty());
  // The reader takes back the request once it has acted on it; left standing, it would abort the
  // next reading too.
  EXPECT_FALSE(host.AbortRequested());
  EXPECT_EQ(model.FontChanged, 7);
  // The first step falls between 10 and 19 lines. The lines read so far stay in the listing, and
  // the last one is selected.
  EXPECT_GE(model.LineCount(), 10);
  EXPECT_LT(model.LineCount(), 20);
  EXPECT_EQ(outcome.selectLine, model.LineCount() - 1);
}

TEST_F(PfbReaderTest, EscLaterInTheFontAbortsThere) {
  FontSpec fontSpec = SmallFont();
  // A hundred more charstrings make the reading long enough to reach the sixth progress step.
  for (int i = 0; i < 100; ++i) fontSpec.Glyphs.push_back({"/g" + std::to_string(i), "\x8B\xF8\x88\x0D\x0E"});
  // Starts at 2 because the first step has its own test. The model is used again each time, so
  // each reading also begins on what an aborted one left behind.
  for (int call = 2; call <= 6; ++call) {
    ScriptedHost fresh;
    fresh.abortOnEventsCall = call;
    const ReadOutcome outcome = ReadBytes(dir, "esc.pfb", BuildPfb(fontSpec), model, fresh, WithFixAnswer(0));
    EXPECT_EQ(outcome.kind, ReadOutcome::Aborted) << call;
    EXPECT_TRUE(fresh.messages.empty());
  }
}

TEST_F(PfbReaderTest, SplitEncryptedPartReadsLikeOneSegment) {
  ASSERT_EQ(Read(SmallFont()).kind, ReadOutcome::Done);
  const std::vector<std::string> whole = ListingTexts(model);
  const std::vector<std::string> bodies = model.CharStringBodies;
  const std::vector<std::string> subrs = model.SubrBodies;
  // Blocks this small put segment headers in the middle of the lead-in, of tokens and of bodies,
  // where the reader has to step over them without losing its place in the decryption.
  for (const std::size_t block : {1u, 5u, 7u, 64u, 100u}) {
    SCOPED_TRACE(block);
    FontSpec fontSpec = SmallFont();
    fontSpec.BinaryBlock = block;
    // A second model, so that the one read from a single segment stays available for comparison.
    FontModel split;
    ScriptedHost fresh;
    ASSERT_EQ(ReadBytes(dir, "split.pfb", BuildPfb(fontSpec), split, fresh).kind, ReadOutcome::Done)
        << testing::PrintToString(fresh.MessageTexts());
    EXPECT_TRUE(fresh.messages.empty());
    EXPECT_EQ(ListingTexts(split), whole);
    EXPECT_EQ(split.CharStringBodies, bodies);
    EXPECT_EQ(split.SubrBodies, subrs);
    EXPECT_EQ(split.EncodingVector, model.EncodingVector);
  }
}

TEST_F(PfbReaderTest, JunkAfterClosefileAndAMissingEndMarkerAreTolerated) {
  FontSpec fontSpec = SmallFont();
  fontSpec.Closing.push_back("");
  fontSpec.Closing.push_back("junk after closefile");
  fontSpec.EndMarker = false;
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(model.FontListing.back().Text, "cleartomark");
  // Nine lines follow the closefile line, the eight lines of zeros and cleartomark, so the junk
  // has left no line in the listing.
  EXPECT_EQ(model.LineText(model.LineCount() - 10), "mark currentfile closefile");
}

TEST_F(PfbReaderTest, TrailingSegmentWithoutALineEnd) {
  FontSpec fontSpec = SmallFont();
  fontSpec.Trailer = {"cleartomark"};
  // The last line then ends with its segment instead of a line end, and must still be listed
  // without bytes of the end marker.
  fontSpec.TrailerLineEnd = "";
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done);
  EXPECT_EQ(model.FontListing.back().Text, "cleartomark");
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(PfbReaderTest, EndMarkerLineIsRemovedWhenTheSegmentsDoNotChain) {
  // A wrong length in the trailing header: the lines run to the end of the
  // file and the last one, the end marker, is dropped.
  std::string bytes = BuildPfb(SmallFont());
  // Searches from the end, because the same two bytes could turn up by chance in the encrypted
  // part.
  const auto trailer = bytes.rfind(std::string("\x80\x01", 2));
  // Raises the lowest byte of the length by one, so the segment seems to reach into the end marker
  // and no header is found where the next should start.
  bytes[trailer + 2] = static_cast<char>(static_cast<uint8_t>(bytes[trailer + 2]) + 1);
  ASSERT_EQ(ReadRaw(bytes).kind, ReadOutcome::Done);
  EXPECT_EQ(model.FontListing.back().Text, "cleartomark");
}

}  // namespace
}  // namespace vorn::test
