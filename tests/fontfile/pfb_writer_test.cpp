/*
 * Exercises saving a font model as a segmented PFB file, together with the charstring orders,
 * entry patterns and backup naming that saving uses. A typical test builds a model with
 * CreateNewFont or ReadFontFile, passes it to WriteFont with a scripted host, and then checks the
 * file twice: by splitting and decrypting its segments directly, and by reading it back into a
 * second model. The scripted host stands in for the user, supplying queued answers and an abort at
 * a chosen moment, and recording messages, status and progress. Failure tests compare the old
 * file, the folder's entries and FontChanged before and after, since a refused or broken save must
 * leave them as they were. Comparisons with FreeType, t1disasm and t1lint run where those are
 * present.
 */
#include "fontfile/pfb_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/paths.h"
#include "core/charstring_codec.h"
#include "core/encoding.h"
#include "core/type1_crypt.h"
#include "fontfile/charstring_order.h"
#include "fontfile/entry_patterns.h"
#include "fontfile/new_font.h"
#include "app/insert_records.h"
#include "tests/fontfile/writer_test_support.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

std::vector<std::string> Lines(const FontModel& model) {
  std::vector<std::string> lines;
  for (const auto& line : model.FontListing) lines.push_back(line.Text);
  return lines;
}

// Yields exactly SubrCount items. An index beyond the end of SubrBodies counts as an empty body,
// so two models compare equal whether a trailing empty subroutine is stored as an empty string or
// not stored at all.
std::vector<std::string> SubrBodiesOf(const FontModel& model) {
  std::vector<std::string> bodies;
  for (int i = 0; i < model.SubrCount; ++i)
    bodies.push_back(static_cast<std::size_t>(i) < model.SubrBodies.size() ? model.SubrBodies[static_cast<std::size_t>(i)] : "");
  return bodies;
}

// Takes just the first CharStringCount bodies, so spare elements behind them do not disturb a
// comparison. The vector must hold at least that many, because the end iterator is computed
// without a check.
std::vector<std::string> CharStringBodiesOf(const FontModel& model) {
  return {model.CharStringBodies.begin(), model.CharStringBodies.begin() + model.CharStringCount};
}

// Entry names occupy the lines after CharStringsLine up to and including LastCharStringLine. The
// n-th name returned, counted from 0, therefore sits on line CharStringsLine + 1 + n, the same
// arithmetic the order tests use to turn an ordinal into a line.
std::vector<std::string> CharStringNames(const FontModel& model) {
  std::vector<std::string> names;
  for (int i = model.CharStringsLine + 1; i <= model.LastCharStringLine; ++i) names.push_back(model.LineText(i));
  return names;
}

// Compares line lists and names the first difference, which a plain
// EXPECT_EQ of thousands of lines hides.
::testing::AssertionResult SameLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
  // Only the common length is compared item by item, and a length mismatch is reported afterwards.
  // A missing line in the middle thus shows up as the first differing item instead of as a bare
  // pair of counts.
  const std::size_t n = std::min(actual.size(), expected.size());
  for (std::size_t i = 0; i < n; ++i)
    if (actual[i] != expected[i]) {
      std::string context;
      // Shows up to three preceding items as context. The test on i comes before the subtraction
      // because i is unsigned: at i = 1, i - 3 would wrap to a huge index.
      for (std::size_t j = i >= 3 ? i - 3 : 0; j < i; ++j) context += expected[j] + " ";
      return ::testing::AssertionFailure() << "item " << i << ": '" << actual[i] << "' instead of '" << expected[i]
                                           << "' after '" << context << "'";
    }
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.size() << " lines instead of " << expected.size();
  return ::testing::AssertionSuccess();
}

// The reader takes one pair of blanks inside braces out of a line that has
// "{ " and " }", so a line with several pairs (the StemSnap lines of many
// fonts) reads a little differently each time; the PostScript is the same.
std::vector<std::string> BraceLoose(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
      // The left test looks at the output, so a whole run of blanks after '{' goes; the right test
      // looks one character ahead in the input, so just the last blank before '}' goes. "{ 1 2 }"
      // becomes "{1 2}", while "{1  }" keeps one blank.
      if (line[i] == ' ' && ((!out.empty() && out.back() == '{') || (i + 1 < line.size() && line[i + 1] == '}')))
        continue;
      out += line[i];
    }
    line = out;
  }
  return lines;
}

// The words of PostScript text: white space separates them and each of
// ( ) [ ] { } / stands alone. Two programs with the same words say the same
// thing however their lines and blanks fall.
std::vector<std::string> PostScriptWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // Ends the word being collected. The check for an empty word keeps runs of blanks, or a blank
  // next to a bracket, from producing empty words.
  const auto flush = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      flush();
    } else if (std::string_view("()[]{}/").find(c) != std::string_view::npos) {
      // A delimiter first closes the word before it and then becomes a word itself: "/A 12{" gives
      // "/", "A", "12", "{". That is why WithLenIVFour looks for "/" and "lenIV" as two separate
      // words.
      flush();
      words.emplace_back(1, c);
    } else {
      word += c;
    }
  }
  flush();
  return words;
}

// Bodies are always saved with four lead-in bytes, so a font with another
// /lenIV (0 in the fonts of many converters) is saved saying 4.
std::vector<std::string> WithLenIVFour(std::vector<std::string> words) {
  // The bound is written as i + 2 < size, not i < size - 2, because the size is unsigned and a
  // list of fewer than two words would wrap around.
  for (std::size_t i = 0; i + 2 < words.size(); ++i)
    if (words[i] == "/" && words[i + 1] == "lenIV") words[i + 2] = "4";
  return words;
}

// Splits at CR, LF or CR LF, as the reader takes line ends.
std::vector<std::string> SplitLines(const std::string& text, bool crlfIsOne) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // With crlfIsOne false, CR LF ends two lines and "a\r\nb" gives "a", "", "b". The calls in
      // these tests pass false, so an LF wrongly written after a CR would appear as an additional
      // empty line.
      if (crlfIsOne && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // Text after the last line end is kept as a line, but a final line end adds no empty item. A
  // clear segment ending in "currentfile eexec\r" therefore has that line as its last element.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A new font with extra charstrings, for the order and structure tests.
void NewFontWith(FontModel& model, ScriptedHost& host, const std::vector<std::string>& names) {
  // CreateNewFont supplies /period and /.notdef, so the names given here get ordinals 2, 3 and so
  // on. LastCharStringLine is read again for each insertion because it moves with the listing;
  // that keeps the names in the order given.
  CreateNewFont(model, host);
  for (const std::string& name : names)
    InsertRecords(model, host, model.LastCharStringLine + 1, "CharString " + name + " 8BF8880D0E\r\n");
}

// GoogleTest builds a new fixture object for each test, so a setting changed in one test, such as
// CreateBackup, or an answer queued on the host does not reach the next.
class WriterTest : public ::testing::Test {
 protected:
  TempDir dir;
  ScriptedHost host;
  WriterSettings settings = TestSettings();
};

// ---- Round trips over real fonts ---------------------------------------------

class RealFontRoundTrip : public ::testing::TestWithParam<InstalledFont> {};

TEST_P(RealFontRoundTrip, SavedFontIsTheSameFontToEveryReader) {
  const std::string original = GetParam().Path;
  TempDir dir;
  ScriptedHost host;
  FontModel first;
  ASSERT_TRUE(ReadFontFile(original, first, host))
      << original << ": " << (host.messages.empty() ? host.status : host.messages.front().text);
  const std::string saved = dir.File("saved.pfb");
  const WriterSettings settings = TestSettings();
  // Starts from a nonzero change count so that the zero expected after the save proves that
  // WriteFont reset it.
  first.FontChanged = 3;
  ASSERT_TRUE(WriteFont(first, settings, host, saved));
  EXPECT_EQ(first.FontChanged, 0);

  // Our own reader gets back the same listing, bodies and tokens.
  FontModel second;
  // A second host keeps the messages of this read apart from those of the first read and the save,
  // so the check for no messages below speaks about the saved file alone.
  ScriptedHost host2;
  ASSERT_TRUE(ReadFontFile(saved, second, host2));
  EXPECT_TRUE(SameLines(BraceLoose(Lines(second)), BraceLoose(Lines(first))));
  EXPECT_EQ(SubrBodiesOf(second), SubrBodiesOf(first));
  EXPECT_EQ(CharStringBodiesOf(second), CharStringBodiesOf(first));
  EXPECT_EQ(second.RdToken, first.RdToken);
  EXPECT_EQ(second.NdToken, first.NdToken);
  EXPECT_EQ(second.NpToken, first.NpToken);
  EXPECT_EQ(second.EncodingVector, first.EncodingVector);
  EXPECT_TRUE(host2.MessageTexts().empty());

  // The clear text keeps its lines byte for byte (with CR line ends).
  const auto before = SplitPfb(ReadFileBytes(original));
  const auto after = SplitPfb(ReadFileBytes(saved));
  ASSERT_TRUE(before && after);
  ASSERT_EQ(after->size(), 3u);
  // Reading puts the /version, /FontName and /FullName lines in standard
  // spacing; every other line stays as it was.
  std::vector<std::string> clearBefore = SplitLines(before->front().Data, false);
  for (int line : {first.VersionLine, first.FontNameLine, first.FullNameLine})
    if (line > 0 && static_cast<std::size_t>(line) < clearBefore.size())
      clearBefore[static_cast<std::size_t>(line)] = NormalizeLineSpacing(clearBefore[static_cast<std::size_t>(line)]);
  EXPECT_TRUE(SameLines(SplitLines(after->front().Data, false), clearBefore));
  EXPECT_EQ(after->front().Data.back(), '\r');

  // The encrypted part holds the model's own lines around the entries.
  const std::string plain = DecryptBytes((*after)[1].Data, EexecKey).substr(4);
  int eexecLine = 0;
  while (!first.LineText(eexecLine).ends_with("eexec")) ++eexecLine;
  std::string head, tail;
  // The head runs from the line after eexec up to and including the SubrsLine. Entries are left
  // out of both head and tail because their binary bodies are not part of the listing text;
  // Entries and the second read cover those.
  for (int i = eexecLine + 1; i <= first.SubrsLine; ++i) head += first.LineText(i) + "\n";
  // The stop condition looks at the line before i, so the line ending in "closefile" is itself
  // added to the tail and the loop ends one step later. Lines beyond it belong to the trailer
  // segment.
  for (int i = first.LastCharStringLine + 1; i < first.LineCount() && !first.LineText(i - 1).ends_with("closefile"); ++i)
    tail += first.LineText(i) + "\n";
  EXPECT_TRUE(plain.starts_with(head));
  // Joins the end of the last charstring to the tail: after its body must come a blank, the font's
  // own ND token and a newline, with nothing between that and the first tail line.
  EXPECT_TRUE(plain.ends_with(" " + first.NdToken + "\n" + tail));

  // An independent reader decrypts the same program.
  if (HaveProgram("t1disasm")) {
    std::string a, b;
    ASSERT_EQ(RunProgram({"t1disasm", original}, &a), 0);
    ASSERT_EQ(RunProgram({"t1disasm", saved}, &b), 0);
    // The /lenIV change is applied to the original's words only. A saved file that still carried
    // another value would therefore differ here.
    EXPECT_TRUE(SameLines(PostScriptWords(b), WithLenIVFour(PostScriptWords(a))));
  }

  // A strict checker finds the same things to say about both files.
  if (HaveProgram("t1lint")) {
    std::string a, b;
    const int statusA = RunProgram({"t1lint", original}, &a);
    const int statusB = RunProgram({"t1lint", saved}, &b);
    EXPECT_EQ(statusB, statusA);
    // The checker's output can contain the path it was given, and the two paths differ. Both are
    // replaced by the same word so that the remaining text can be compared exactly.
    const auto withoutName = [](std::string text, const std::string& name) {
      for (auto at = text.find(name); at != std::string::npos; at = text.find(name)) text.replace(at, name.size(), "FONT");
      return text;
    };
    EXPECT_EQ(withoutName(b, saved), withoutName(a, original));
  }

  // FreeType sees the same glyphs: names, outlines and widths.
  if (HaveFreeType()) {
    std::string error;
    const auto faceA = LoadWithFreeType(original, &error);
    ASSERT_TRUE(faceA) << error;
    const auto faceB = LoadWithFreeType(saved, &error);
    ASSERT_TRUE(faceB) << error;
    EXPECT_EQ(faceB->PostScriptName, faceA->PostScriptName);
    EXPECT_EQ(faceB->FamilyName, faceA->FamilyName);
    EXPECT_EQ(faceB->GlyphCount, faceA->GlyphCount);
    EXPECT_TRUE(faceB->Glyphs == faceA->Glyphs);
  }
}

// One case per font file, installed or fetched, named by folder and file.
INSTANTIATE_TEST_SUITE_P(SystemFonts, RealFontRoundTrip, ::testing::ValuesIn(InstalledType1Fonts()),
                         CaseNameOf<::testing::TestParamInfo<InstalledFont>>);
// GoogleTest reports a parameterized suite without any instance as a failure. This permits an
// empty font list, as on a machine where no Type 1 fonts are found.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealFontRoundTrip);

// ---- File structure ----------------------------------------------------------

TEST_F(WriterTest, SegmentsAreFramedAndTheLeadInIsNoHexadecimal) {
  FontModel model;
  NewFontWith(model, host, {"/A"});
  const std::string path = dir.File("new.pfb");
  ASSERT_TRUE(WriteFont(model, settings, host, path));
  const std::string bytes = ReadFileBytes(path);
  const auto segments = SplitPfb(bytes);
  ASSERT_TRUE(segments);
  ASSERT_EQ(segments->size(), 3u);
  EXPECT_EQ((*segments)[0].Type, 1);
  EXPECT_EQ((*segments)[1].Type, 2);
  EXPECT_EQ((*segments)[2].Type, 1);
  EXPECT_TRUE((*segments)[0].Data.ends_with("currentfile eexec\r"));
  std::string trailer;
  for (int i = 0; i < 8; ++i) trailer += std::string(64, '0') + "\r";
  // The trailer is compared whole: eight rows of 64 zeros, each closed by CR, then "cleartomark"
  // and CR, which is 8 * 65 + 12 = 532 bytes.
  EXPECT_EQ((*segments)[2].Data, trailer + "cleartomark\r");
  const std::string& binary = (*segments)[1].Data;
  ASSERT_GE(binary.size(), 4u);
  // Type 1 readers look at the first encrypted bytes to tell binary from hexadecimal eexec data. A
  // first byte that is no hexadecimal digit settles the question, so the lead-in has to encrypt to
  // such a byte.
  EXPECT_FALSE(std::isxdigit(static_cast<unsigned char>(binary[0])));
  const std::string plain = DecryptBytes(binary, EexecKey);
  EXPECT_EQ(plain.substr(0, 4), std::string(EexecLeadIn));
  EXPECT_TRUE(plain.substr(4).starts_with("dup /Private 9 dict dup begin\n"));
  EXPECT_TRUE(plain.ends_with("mark currentfile closefile\n"));
}

// Walks the decrypted second segment, entry by entry, as a reader would.
struct Entry {
  std::string Prefix;  // "dup 5" or "/name"
  std::string Stored;  // the charstring-encrypted body, lead-in included
  std::string Tail;    // the token after the body
  std::size_t Offset;  // where the body starts in the segment
};
std::vector<Entry> Entries(const std::string& plain, const std::string& rd) {
  std::vector<Entry> entries;
  // The marker includes a blank on both sides, so the definition of the token itself, where a
  // slash stands before the name, does not match.
  const std::string marker = " " + rd + " ";
  std::size_t from = 0;
  for (std::size_t at; (at = plain.find(marker, from)) != std::string::npos;) {
    // Moves one character past the match, so a match rejected by a check below is not found again
    // and the search goes on behind it.
    from = at + 1;
    const std::size_t lineStart = plain.rfind('\n', at) == std::string::npos ? 0 : plain.rfind('\n', at) + 1;
    const std::string header = plain.substr(lineStart, at - lineStart);  // "dup 5 23" or "/A 123"
    const auto blank = header.rfind(' ');
    if (blank == std::string::npos) continue;
    // The header is cut at its last blank: "dup 5 23" gives the prefix "dup 5" and a body length
    // of 23. A count that is empty or not all digits, or a prefix of another form, marks a chance
    // match and is passed over.
    const std::string count = header.substr(blank + 1);
    const std::string prefix = header.substr(0, blank);
    if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos) continue;
    if (!prefix.starts_with("dup ") && !prefix.starts_with("/")) continue;
    const std::size_t bodyStart = at + marker.size();
    const std::size_t length = std::stoul(count);
    // Compares by subtraction, which cannot wrap because the marker was found inside the text and
    // bodyStart is at most its size. A length reaching beyond the end stops the walk.
    if (plain.size() - bodyStart < length) break;
    // If no newline follows the body, find returns npos, and the minimum turns that into the end
    // of the text.
    const std::size_t tailEnd = std::min(plain.find('\n', bodyStart + length), plain.size());
    entries.push_back({prefix, plain.substr(bodyStart, length), plain.substr(bodyStart + length, tailEnd - bodyStart - length),
                       bodyStart});
    // Resumes behind the whole entry. Bodies are binary and may contain the marker or a newline by
    // chance, so their bytes are jumped over by length and not searched.
    from = tailEnd;
  }
  return entries;
}

TEST_F(WriterTest, EveryStoredBodyBeginsWithItsPattern) {
  const std::string font = SystemFont("NimbusSans-Regular.pfb");
  if (font.empty()) GTEST_SKIP() << "fonts-urw-base35 not installed";
  FontModel model;
  ASSERT_TRUE(ReadFontFile(font, model, host));
  PfbWriterOptions options;
  // The option values are indexes counted from 0: 1 here matches SubrPatternTexts[1] below, and 2
  // matches CharStringPatternTexts[2]. Using different values for the two kinds shows that they
  // are not mixed up.
  options.SubrPatternText = 1;
  options.CharStringPatternText = 2;
  model.CharStringOrder = 1;
  const std::string path = dir.File("out.pfb");
  ASSERT_TRUE(WriteFont(model, settings, host, path, options));

  const auto segments = SplitPfb(ReadFileBytes(path));
  ASSERT_TRUE(segments);
  const std::string& stored = (*segments)[1].Data;
  const std::string plain = DecryptBytes(stored, EexecKey);
  const std::vector<Entry> entries = Entries(plain, model.RdToken);
  // Holds only if each subroutine of this font has a body, since an empty one gets no entry in the
  // file. The loop relies on it too: entry i is subroutine i as long as i is below SubrCount.
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(model.SubrCount + model.CharStringCount));
  const std::vector<int> order = AlphabeticalOrder(model);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool subr = static_cast<int>(i) < model.SubrCount;
    // The pattern number starts again at 0 with the first charstring. It follows the position in
    // the file, not in the listing; the order vector below maps it back to the listing.
    const int k = subr ? static_cast<int>(i) : static_cast<int>(i) - model.SubrCount;
    const std::string pattern = subr ? EntryPattern(SubrPatternTexts[1], k) : EntryPattern(CharStringPatternTexts[2], k);
    // The file's own bytes of each body begin with the pattern.
    ASSERT_GE(entries[i].Stored.size(), 4u);
    // The offset was found in the decrypted text but is used on the encrypted bytes. That works
    // because eexec encryption maps each byte to one byte and the four lead-in bytes were left in
    // place in both.
    EXPECT_EQ(stored.substr(entries[i].Offset, 4), pattern) << entries[i].Prefix;
    EXPECT_TRUE(pattern.starts_with("\r\n"));
    // Decrypting drops the four lead-in bytes, so a pattern placed in them must not change the
    // body. The comparison with the model's body proves that for each entry.
    const std::string body = DecryptCharStringBody(entries[i].Stored);
    if (subr) {
      EXPECT_EQ(entries[i].Prefix, "dup " + std::to_string(k));
      EXPECT_EQ(body, model.SubrBodies[static_cast<std::size_t>(k)]);
      EXPECT_EQ(entries[i].Tail, " " + model.NpToken);
    } else {
      const int ordinal = order[static_cast<std::size_t>(k)];
      EXPECT_EQ(entries[i].Prefix, model.LineText(model.CharStringsLine + 1 + ordinal));
      EXPECT_EQ(body, model.CharStringBodies[static_cast<std::size_t>(ordinal)]);
      EXPECT_EQ(entries[i].Tail, " " + model.NdToken);
    }
  }
}

TEST(EntryPatternTest, TakesTwoCharactersOfTheTextPerEntryAndWrapsAround) {
  EXPECT_EQ(EntryPattern("abcdef", 0), "\r\nab");
  EXPECT_EQ(EntryPattern("abcdef", 2), "\r\nef");
  // With six characters there are three pairs, so entry 3 starts again at the first: 3 * 2 = 6,
  // and 6 modulo 6 is 0.
  EXPECT_EQ(EntryPattern("abcdef", 3), "\r\nab");
  // An even length means that the text ends on a pair boundary, so no entry needs one character
  // from the end and one from the start.
  for (const auto& texts : {SubrPatternTexts, CharStringPatternTexts})
    for (std::string_view text : texts) EXPECT_EQ(text.size() % 2, 0u) << text;
}

// The texts are kept enciphered in the program; what the writer uses is the
// deciphered, readable text of the stated lengths.
TEST(EntryPatternTest, TheStoredTextsDecipherToReadableTextOfTheirLengths) {
  const std::pair<const std::array<std::string_view, EntryPatternTextCount>*, std::array<std::size_t, 3>> sets[] = {
      {&SubrPatternTexts, {64, 120, 72}}, {&CharStringPatternTexts, {72, 178, 220}}};
  for (const auto& [texts, lengths] : sets)
    for (std::size_t i = 0; i < texts->size(); ++i) {
      const std::string_view text = (*texts)[i];
      EXPECT_EQ(text.size(), lengths[i]);
      // The two bounds also reject bytes of 0x80 and above whichever way char is signed: as
      // negative values they fail the first, as positive ones the second.
      EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) << text;
    }
}

TEST_F(WriterTest, AnEmptySubroutineIsLeftOutWhileTheCountStays) {
  FontModel model;
  CreateNewFont(model, host);
  // The new font has one subroutine and each insertion at the same line adds one, which gives the
  // count of 5 asserted next. Index 3 is then emptied, so the gap lies between entries that are
  // written.
  for (int i = 0; i < 4; ++i) InsertRecords(model, host, model.SubrsLine + 1, "Subroutine 0 8B0B\r\n");
  ASSERT_EQ(model.SubrCount, 5);
  model.SubrBodies[3].clear();
  const std::string path = dir.File("gap.pfb");
  ASSERT_TRUE(WriteFont(model, settings, host, path));

  const auto segments = SplitPfb(ReadFileBytes(path));
  ASSERT_TRUE(segments);
  const std::string plain = DecryptBytes((*segments)[1].Data, EexecKey);
  // The array keeps its declared size of 5 even though four entries follow. The entries after the
  // gap keep their own numbers, so calls by number still reach the same subroutines.
  EXPECT_NE(plain.find("/Subrs 5 array\n"), std::string::npos);
  std::vector<std::string> prefixes;
  for (const Entry& e : Entries(plain, model.RdToken)) prefixes.push_back(e.Prefix);
  EXPECT_EQ(prefixes, (std::vector<std::string>{"dup 0", "dup 1", "dup 2", "dup 4", "/period", "/.notdef"}));

  FontModel back;
  ScriptedHost host2;
  ASSERT_TRUE(ReadFontFile(path, back, host2));
  EXPECT_EQ(back.SubrCount, 5);
  EXPECT_TRUE(back.SubrBodies[3].empty());
}

TEST_F(WriterTest, ShowsItsProgressAndMarksTheFontSaved) {
  FontModel model;
  NewFontWith(model, host, {"/A", "/B"});
  model.FontChanged = 2;
  ASSERT_TRUE(WriteFont(model, settings, host, dir.File("p.pfb")));
  EXPECT_EQ(model.FontChanged, 0);
  const auto& steps = host.progressSteps;
  // Looks for a whole step text, so the count within it must match as well: four charstrings are
  // the two of a new font plus /A and /B.
  const auto has = [&](const std::string& s) { return std::find(steps.begin(), steps.end(), s) != steps.end(); };
  // The step says NONAME.PFB although the target is p.pfb, so this title is not taken from the
  // path being written.
  EXPECT_TRUE(has("Writing NONAME.PFB"));
  EXPECT_TRUE(has("Writing first ASCII tag|"));
  EXPECT_TRUE(has("Writing 1 subroutines|"));
  EXPECT_TRUE(has("Writing 4 charstrings|"));
  EXPECT_FALSE(host.progressVisible);
  EXPECT_TRUE(host.messages.empty());
}

// ---- Charstring orders -------------------------------------------------------

TEST(CharStringOrderTest, AlphabeticalIgnoresCaseAndPutsTheFirstNameLast) {
  ScriptedHost host;
  FontModel model;
  NewFontWith(model, host, {"/b", "/A", "/B"});
  // Listing: /period /.notdef /b /A /B. Sorted: /.notdef /A /b /B /period.
  const std::vector<int> order = AlphabeticalOrder(model);
  std::vector<std::string> names;
  for (int k : order) names.push_back(model.LineText(model.CharStringsLine + 1 + k));
  // /b stands before /B because they are equal without regard to case and /b comes first in the
  // listing. /.notdef sorts first of all and is for that reason moved to the end.
  EXPECT_EQ(names, (std::vector<std::string>{"/A", "/b", "/B", "/period", "/.notdef"}));
}

// A name defined twice keeps its two definitions in listing order, also when
// it is the first name and goes last: the later one, which prints, stays last.
TEST(CharStringOrderTest, AlphabeticalKeepsTheDefinitionThatPrintsLast) {
  ScriptedHost host;
  FontModel model;
  const auto named = [&](const std::vector<std::string>& names) {
    // Two entries come with the new font, so size - 2 placeholders bring the listing to the right
    // length, and then each name is overwritten. The list must hold at least two names, or the
    // unsigned subtraction wraps.
    NewFontWith(model, host, std::vector<std::string>(names.size() - 2, "/x"));
    for (std::size_t k = 0; k < names.size(); ++k)
      model.FontListing[static_cast<std::size_t>(model.CharStringsLine) + 1 + k].Text = names[k];
    return AlphabeticalOrder(model);
  };
  // Sorted, the ordinals are 1, 3 (/.notdef), 4, 5 (/A), 2 (/b), 0 (/period). Moving both
  // definitions of the first name to the end, in their own order, gives 4, 5, 2, 0, 1, 3.
  EXPECT_EQ(named({"/period", "/.notdef", "/b", "/.notdef", "/A", "/A"}), (std::vector<int>{4, 5, 2, 0, 1, 3}));
  // /A and /a sort as one name; only the definitions of /A go last.
  EXPECT_EQ(named({"/period", "/A", "/A", "/a", "/A"}), (std::vector<int>{3, 0, 1, 2, 4}));
}

TEST_F(WriterTest, AlphabeticalOrderOfANotdefAndTwoLetters) {
  FontModel model;
  CreateNewFont(model, host);
  // Renaming the first entry gives a listing in which /.notdef is neither first nor last, so its
  // place at the end of the file can come only from the sorting.
  model.FontListing[static_cast<std::size_t>(model.CharStringsLine) + 1].Text = "/A";
  InsertRecords(model, host, model.LastCharStringLine + 1, "CharString /B 8BF8880D0E\r\n");
  ASSERT_EQ(CharStringNames(model), (std::vector<std::string>{"/A", "/.notdef", "/B"}));
  model.CharStringOrder = 1;
  const std::string path = dir.File("three.pfb");
  ASSERT_TRUE(WriteFont(model, settings, host, path));
  FontModel back;
  ASSERT_TRUE(ReadFontFile(path, back, host));
  EXPECT_EQ(CharStringNames(back), (std::vector<std::string>{"/A", "/B", "/.notdef"}));
}

TEST_F(WriterTest, AlphabeticalOrderIsWhatTheFileHolds) {
  FontModel model;
  NewFontWith(model, host, {"/B", "/A"});
  model.CharStringOrder = 1;
  const std::string path = dir.File("alpha.pfb");
  ASSERT_TRUE(WriteFont(model, settings, host, path));
  FontModel back;
  ASSERT_TRUE(ReadFontFile(path, back, host));
  EXPECT_EQ(CharStringNames(back), (std::vector<std::string>{"/A", "/B", "/period", "/.notdef"}));
  // The chosen order affects the file alone. The model's listing must stay as it was, since its
  // line numbers and bodies are matched by position.
  EXPECT_EQ(CharStringNames(model), (std::vector<std::string>{"/period", "/.notdef", "/B", "/A"}));
}

// Points VORN_HOME at the test's own folder, so a sort list written there is the one that
// WriteFont uses, and a list in the user's folder has no influence.
class ListOrderTest : public WriterTest {
 protected:
  void SetUp() override {
    const char* old = std::getenv("VORN_HOME");
    // The value is copied before setenv is called, because that call may invalidate the pointer
    // returned by getenv. The separate flag tells a variable that was unset from one that was set
    // to an empty string, so TearDown can restore either state.
    if (old) oldHome_ = old;
    hadHome_ = old != nullptr;
    setenv("VORN_HOME", dir.path().c_str(), 1);
  }
  void TearDown() override {
    if (hadHome_)
      setenv("VORN_HOME", oldHome_.c_str(), 1);
    else
      unsetenv("VORN_HOME");
  }

 private:
  std::string oldHome_;
  bool hadHome_ = false;
};

TEST_F(ListOrderTest, NamesOfTheListComeFirstInItsOrderTheRestAsListed) {
  // Packs the odd cases into one list: a comment line, an empty line, a name that the font lacks,
  // blanks around a name and a repeated name. What remains effective is /B, then /A.
  dir.Write(SortListFileName, "; sort order\r\n/B\r\n\r\n/nosuchglyph\r\n  /A  \r\n/B\r\n");
  FontModel model;
  NewFontWith(model, host, {"/A", "/B", "/C"});
  model.CharStringOrder = 2;
  // The listing is /period 0, /.notdef 1, /A 2, /B 3, /C 4. The list takes 3 and 2, its second /B
  // adds nothing, and the unlisted 0, 1 and 4 follow in listing order.
  EXPECT_EQ(ListFileOrder(model, {"/B", "/A", "/B"}), (std::vector<int>{3, 2, 0, 1, 4}));
  const std::string path = dir.File("list.pfb");
  ASSERT_TRUE(WriteFont(model, settings, host, path));
  FontModel back;
  ASSERT_TRUE(ReadFontFile(path, back, host));
  EXPECT_EQ(CharStringNames(back), (std::vector<std::string>{"/B", "/A", "/period", "/.notdef", "/C"}));
}

TEST_F(ListOrderTest, AMissingListFileIsReportedAndTheListingOrderUsed) {
  FontModel model;
  NewFontWith(model, host, {"/B", "/A"});
  model.CharStringOrder = 2;
  const std::vector<int> order = CharStringWriteOrder(model, host, dir.File("missing/SORT.CSL"));
  // The status names the list in the program folder, although the path passed in was a different
  // one.
  EXPECT_EQ(host.status, " " + JoinPath(ProgramFolder(), SortListFileName) + " not found");
  EXPECT_EQ(order, ListingOrder(model));
}

// The list shipped with the program (found when the program folder holds
// none): /.notdef first, then the standard glyphs in code order.
TEST_F(ListOrderTest, TheShippedListPutsNotdefFirstThenTheStandardOrder) {
  const std::string shipped = FindDataFile(SortListFileName);
  ASSERT_FALSE(shipped.empty());
  const auto names = ReadCharStringsList(shipped);
  ASSERT_TRUE(names.has_value());
  ASSERT_FALSE(names->empty());
  EXPECT_EQ(names->front(), "/.notdef");
  std::set<std::string> seen;
  for (const std::string& name : *names) {
    // Listed names carry the leading slash, as the names in the listing do, so the two can be
    // compared directly. Uniqueness is checked with the set's insert, whose second result is false
    // for a name already present.
    EXPECT_EQ(name.front(), '/') << name;
    EXPECT_TRUE(seen.insert(name).second) << name << " listed twice";
  }
  for (const EncodingTable* table : {&StandardNames, &ISOLatin1Names, &CentralEuropeanNames, &WinAnsiNames})
    for (const std::string_view name : *table) EXPECT_TRUE(seen.count(std::string(name))) << name << " not listed";

  FontModel model;
  NewFontWith(model, host, {"/B", "/A"});
  model.CharStringOrder = 2;
  const std::string path = dir.File("shipped.pfb");
  ASSERT_TRUE(WriteFont(model, settings, host, path));
  FontModel back;
  ASSERT_TRUE(ReadFontFile(path, back, host));
  // /B was inserted before /A, so the sequence /period, /A, /B must come from the list. It follows
  // their codes in the standard encoding: 46, 65, 66.
  EXPECT_EQ(CharStringNames(back), (std::vector<std::string>{"/.notdef", "/period", "/A", "/B"}));
}

// ---- Encoding replacement ----------------------------------------------------

TEST_F(WriterTest, AChangedVectorReplacesAOneLineDefinition) {
  const std::string font = SystemFont("NimbusSans-Regular.pfb");
  if (font.empty()) GTEST_SKIP() << "fonts-urw-base35 not installed";
  FontModel model;
  ASSERT_TRUE(ReadFontFile(font, model, host));
  ASSERT_EQ(model.LineText(model.EncodingLine), "/Encoding StandardEncoding def");
  // The number selects a named vector: 3 gives ISOLatin1Encoding here, and 2 gives
  // StandardEncoding in the next test.
  ApplyEncodingChange(model, 3);
  const std::string path = dir.File("latin1.pfb");
  ASSERT_TRUE(WriteFont(model, settings, host, path));
  // The mark stays set after a successful replacement. It goes back to 0 when the definition could
  // not be replaced, as the test of kept definitions shows.
  EXPECT_EQ(model.EncodingChanged, 1);

  const auto segments = SplitPfb(ReadFileBytes(path));
  ASSERT_TRUE(segments);
  std::vector<std::string> expected = SplitLines(SplitPfb(ReadFileBytes(font))->front().Data, false);
  // Only the encoding line of the expected text is altered, so any other change to the clear text
  // makes the comparison fail.
  expected[static_cast<std::size_t>(model.EncodingLine)] = "/Encoding ISOLatin1Encoding def";
  EXPECT_EQ(SplitLines(segments->front().Data, false), expected);

  FontModel back;
  ASSERT_TRUE(ReadFontFile(path, back, host));
  EXPECT_TRUE(EncodingEquals(back, ISOLatin1Names));
}

TEST_F(WriterTest, AChangedVectorReplacesAnArrayDefinition) {
  const std::string font = SystemFont("D050000L.pfb");
  if (font.empty()) GTEST_SKIP() << "fonts-urw-base35 not installed";
  FontModel model;
  ASSERT_TRUE(ReadFontFile(font, model, host));
  ApplyEncodingChange(model, 2);
  const std::string path = dir.File("std.pfb");
  ASSERT_TRUE(WriteFont(model, settings, host, path));

  const std::vector<std::string> clear = SplitLines(SplitPfb(ReadFileBytes(path))->front().Data, false);
  const int eexec = static_cast<int>(clear.size()) - 1;
  EXPECT_EQ(clear[static_cast<std::size_t>(model.EncodingLine)], "/Encoding StandardEncoding def");
  // The line after the new definition must be the one that followed the old array. This shows that
  // the array was removed to its end and that nothing behind it was taken along.
  EXPECT_EQ(clear[static_cast<std::size_t>(model.EncodingLine) + 1], "/UniqueID 5020164 def");
  EXPECT_EQ(clear.back(), "currentfile eexec");
  // Counts up to, but not including, the eexec line. A single remaining "dup" line would be an
  // array element left behind after its array was gone.
  EXPECT_EQ(std::count_if(clear.begin(), clear.begin() + eexec, [](const std::string& l) { return l.starts_with("dup "); }), 0);

  FontModel back;
  ASSERT_TRUE(ReadFontFile(path, back, host));
  EXPECT_TRUE(EncodingEquals(back, StandardNames));
  EXPECT_EQ(CharStringBodiesOf(back), CharStringBodiesOf(model));
}

TEST_F(WriterTest, ACustomVectorIsWrittenAsAnArray) {
  FontModel model;
  CreateNewFont(model, host);
  // Puts /period at code 65, so the vector has to be written element by element; reading it back
  // must give the same vector at each code.
  SetEncodingEntry(model, "/period", 65);
  ASSERT_EQ(model.EncodingChanged, 1);
  const std::string path = dir.File("custom.pfb");
  ASSERT_TRUE(WriteFont(model, settings, host, path));
  FontModel back;
  ASSERT_TRUE(ReadFontFile(path, back, host));
  EXPECT_EQ(back.EncodingVector, model.EncodingVector);
  EXPECT_EQ(back.EncodingVector[65], "/period");
}

TEST_F(WriterTest, ADefinitionThatCannotBeReplacedIsKeptAndReported) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // from the /Encoding line on, before "currentdict end"
  };
  // Each case breaks one condition for a replacement: the definition starts after a blank, has no
  // closing "def", or has its "def" after an element that lacks "put". In all three the save still
  // succeeds and the old lines are written unchanged.
  const Case cases[] = {
      {"not at the line start", {" /Encoding StandardEncoding def"}},
      {"no closing def", {"/Encoding 256 array", "dup 65 /A put"}},
      {"closing def after no put", {"/Encoding 256 array", "0 1 255 {1 index exch /.notdef put} for", "dup 65 /A", "readonly def"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FontModel model;
    ScriptedHost h;
    CreateNewFont(model, h);
    const int at = model.EncodingLine;
    model.FontListing[static_cast<std::size_t>(at)].Text = c.lines[0];
    // Each further line is inserted at its final position, which pushes the following lines down,
    // so the definition ends up in order directly below the encoding line.
    for (std::size_t i = 1; i < c.lines.size(); ++i)
      InsertRecords(model, h, at + static_cast<int>(i), "Textline " + c.lines[i] + "\r\n");
    ApplyEncodingChange(model, 3);
    const std::string path = dir.File("keep.pfb");
    ASSERT_TRUE(WriteFont(model, settings, h, path));
    EXPECT_EQ(model.EncodingChanged, 0);
    EXPECT_EQ(h.status, " Encoding not changed");
    const std::vector<std::string> clear = SplitLines(SplitPfb(ReadFileBytes(path))->front().Data, false);
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(clear[static_cast<std::size_t>(at) + i], c.lines[i]);
  }
}

// ---- Backup and the read-only question ---------------------------------------

TEST(BackupFileNameTest, KeepsTheCaseOfAPfbExtension) {
  // The extension is matched without regard to case, and its case carries over letter by letter,
  // as "Font.Pfb" to "Font.Bak" shows. Another extension is replaced by ".BAK", a name without one
  // gets it appended, and only the last dot counts.
  const std::pair<const char*, const char*> cases[] = {
      {"FONT.PFB", "FONT.BAK"}, {"font.pfb", "font.bak"}, {"Font.Pfb", "Font.Bak"},
      {"font.t1", "font.BAK"},  {"font", "font.BAK"},     {"my.font.pfa", "my.font.BAK"},
  };
  for (const auto& [name, backup] : cases) EXPECT_EQ(BackupFileName(name), backup) << name;
}

TEST_F(WriterTest, AnExistingTargetIsCopiedToItsBackupFirst) {
  settings.CreateBackup = 1;
  FontModel model;
  CreateNewFont(model, host);
  const std::string path = dir.File("Sample.pfb");
  dir.Write("Sample.pfb", "old contents");
  dir.Write("Sample.bak", "older backup");
  ASSERT_TRUE(WriteFont(model, settings, host, path));
  // The previous font replaces the older backup, so one generation is kept. The copy has to be
  // made before the new font takes the target's name.
  EXPECT_EQ(dir.Read("Sample.bak"), "old contents");
  EXPECT_TRUE(SplitPfb(dir.Read("Sample.pfb")));

  // A first save makes no backup.
  ASSERT_TRUE(WriteFont(model, settings, host, dir.File("fresh.pfb")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("fresh.bak")));
}

TEST_F(WriterTest, ABackupNameAsTargetIsRefusedWhileBackupsAreOn) {
  settings.CreateBackup = 1;
  FontModel model;
  CreateNewFont(model, host);
  model.FontChanged = 1;
  // The extension is recognized in mixed case too. Saving to that name with backups on would mix
  // up the font and its own backup, so the save is refused before any file appears, and the same
  // name works once backups are off.
  EXPECT_FALSE(WriteFont(model, settings, host, dir.File("font.Bak")));
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Can't save font as backup file while 'Create backup' is on"});
  EXPECT_FALSE(std::filesystem::exists(dir.File("font.Bak")));
  EXPECT_EQ(model.FontChanged, 1);

  settings.CreateBackup = 0;
  EXPECT_TRUE(WriteFont(model, settings, host, dir.File("font.Bak")));
}

mode_t ModeOf(const std::string& path) {
  // The structure starts out as zeros, so a failing stat yields mode 0, which matches none of the
  // expected modes. The mask removes the file type and leaves the permission bits.
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST_F(WriterTest, TheReadOnlyQuestionDecidesWhatHappens) {
  struct Case {
    int answer;
    bool saved;
    mode_t modeAfter;
  };
  // Cancel keeps contents and mode. No writes new contents but the file ends up at 0444 again, so
  // the mode has to carry over to the new file, and Yes leaves it writable at 0644.
  const Case cases[] = {{answer::Cancel, false, 0444}, {answer::No, true, 0444}, {answer::Yes, true, 0644}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ScriptedHost h;
    h.answers.push_back(c.answer);
    FontModel model;
    CreateNewFont(model, h);
    // The title of the question is taken from DisplayName, as the check of the title below
    // expects.
    model.DisplayName = "ro.pfb";
    const std::string path = dir.File("ro.pfb");
    dir.Write("ro.pfb", "old");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(WriteFont(model, settings, h, path), c.saved);
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].text,
              "File is read-only.\nDo you want to remove read-only attribute and overwrite file?\n\n"
              "Yes:\tRemove read-only attribute and overwrite file\nNo:\tOverwrite file and leave it read-only\n"
              "Cancel:\tNo change");
    EXPECT_EQ(h.messages[0].style, mb::YesNoCancel | mb::IconQuestion);
    EXPECT_EQ(h.messages[0].title, "ro.pfb");
    EXPECT_EQ(dir.Read("ro.pfb") == "old", !c.saved);
    EXPECT_EQ(ModeOf(path), c.modeAfter);
    chmod(path.c_str(), 0644);
    std::filesystem::remove(path);
  }
}

// ---- Never losing the old file -----------------------------------------------

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // Directory iteration has no defined order, so the names are sorted to make lists comparable.
  // Comparing the whole list also reveals a leftover temporary file without knowing its name.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(WriterTest, EscLeavesTheOldFileAndNoTemporaryFile) {
  // Aborts at the first to the fifth call in turn, so the save is broken off at different stages.
  // If the abort never came about, the save would succeed and the first expectation would fail.
  for (int call = 1; call <= 5; ++call) {
    SCOPED_TRACE(call);
    ScriptedHost h;
    h.abortOnEventsCall = call;
    FontModel model;
    NewFontWith(model, h, {"/A"});
    model.FontChanged = 4;
    dir.Write("esc.pfb", "old");
    EXPECT_FALSE(WriteFont(model, settings, h, dir.File("esc.pfb")));
    EXPECT_EQ(dir.Read("esc.pfb"), "old");
    EXPECT_EQ(model.FontChanged, 4);
    // The request must be used up by the save it ended; if it stayed set, it would also break off
    // the next operation that asks for it.
    EXPECT_FALSE(h.AbortRequested());
    EXPECT_TRUE(h.messages.empty());
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"esc.pfb"});
  }
}

TEST_F(WriterTest, AFailingWriteLeavesTheOldFileIntact) {
  FontModel model;
  NewFontWith(model, host, {"/A", "/B", "/C"});
  model.FontChanged = 1;
  const std::string path = dir.File("full.pfb");
  dir.Write("full.pfb", "old");
  // A file size limit makes the write fail the way a full disk does.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write returns an error instead, which WriteFont can report.
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, so the process may raise it again afterwards. 200 bytes are
  // too few for any font written here, as the trailer alone takes 532.
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = WriteFont(model, settings, host, path);
  // The limit applies to the whole process, including the files GoogleTest may write, so it is
  // restored before the first expectation that could report something.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  EXPECT_FALSE(saved);
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Error attempting to write file '" + path + "'"});
  EXPECT_EQ(dir.Read("full.pfb"), "old");
  EXPECT_EQ(model.FontChanged, 1);
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"full.pfb"});
}

TEST_F(WriterTest, AFolderThatCannotBeWrittenGetsTheOpeningMessage) {
  FontModel model;
  CreateNewFont(model, host);
  const std::string path = dir.File("missing-folder/font.pfb");
  EXPECT_FALSE(WriteFont(model, settings, host, path));
  // Failing to open has a message of its own, distinct from the one for a write that fails later,
  // which tells the user whether the place or the space is the problem.
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Error opening file '" + path + "' for writing"});
  EXPECT_EQ(host.messages[0].style, mb::IconExclamation);
}

TEST_F(WriterTest, ALinkedTargetReplacesTheFileItPointsTo) {
  FontModel model;
  CreateNewFont(model, host);
  dir.Write("real.pfb", "old");
  std::filesystem::create_symlink(dir.File("real.pfb"), dir.File("link.pfb"));
  ASSERT_TRUE(WriteFont(model, settings, host, dir.File("link.pfb")));
  // Putting the new file at the link's own name would turn the link into a plain file and leave
  // real.pfb old. Both checks together show that the link was followed and kept.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.pfb")));
  EXPECT_TRUE(SplitPfb(dir.Read("real.pfb")));
}

// Things at the target's name that are not plain files. A device node would
// do too, but a test that went wrong with one could replace it.
struct OddTarget {
  const char* kind;
  // A plain function pointer is enough because the lambdas below capture nothing. They return
  // void, as the ASSERT macros require, and a failing ASSERT leaves only the lambda, not the test
  // that called it.
  void (*make)(const TempDir& dir, const std::string& name);
};
const OddTarget kOddTargets[] = {
    {"FIFO", [](const TempDir& d, const std::string& n) { ASSERT_EQ(mkfifo(d.File(n).c_str(), 0644), 0); }},
    {"folder", [](const TempDir& d, const std::string& n) { std::filesystem::create_directory(d.File(n)); }},
    {"link to a FIFO",
     [](const TempDir& d, const std::string& n) {
       ASSERT_EQ(mkfifo(d.File("elsewhere").c_str(), 0644), 0);
       // The link text is relative and is resolved from the folder holding the link, so it reaches
       // the FIFO made in the line before.
       std::filesystem::create_symlink("elsewhere", d.File(n));
     }},
    {"link to nothing", [](const TempDir& d, const std::string& n) { std::filesystem::create_symlink("gone", d.File(n)); }},
};

TEST_F(WriterTest, ATargetThatIsNoPlainFileIsRefusedBeforeAnythingIsTouched) {
  settings.CreateBackup = 1;
  for (const OddTarget& odd : kOddTargets) {
    SCOPED_TRACE(odd.kind);
    TempDir d;
    ScriptedHost h;
    // The queued Yes keeps an unexpected question from stopping the save. Such a question would
    // then show up as an additional message in the comparison below.
    h.answers.push_back(answer::Yes);  // a question would take it
    odd.make(d, "odd.pfb");
    d.Write("odd.bak", "earlier backup");
    // symlink_status looks at the link itself and does not follow it, so a link replaced by a
    // plain file is noticed. It also opens nothing, whereas opening a FIFO can block until another
    // process opens the other end.
    const auto kind = std::filesystem::symlink_status(d.File("odd.pfb")).type();
    const std::vector<std::string> before = FolderEntries(d.path());
    FontModel model;
    CreateNewFont(model, h);
    model.FontChanged = 2;
    EXPECT_FALSE(WriteFont(model, settings, h, d.File("odd.pfb")));
    EXPECT_EQ(h.MessageTexts(), std::vector<std::string>{"Error opening file '" + d.File("odd.pfb") + "' for writing"});
    EXPECT_EQ(h.messages[0].style, mb::IconExclamation);
    EXPECT_EQ(std::filesystem::symlink_status(d.File("odd.pfb")).type(), kind);
    EXPECT_EQ(d.Read("odd.bak"), "earlier backup");
    EXPECT_EQ(FolderEntries(d.path()), before);
    EXPECT_EQ(model.FontChanged, 2);
  }
}

TEST_F(WriterTest, CancelAtTheReadOnlyQuestionLeavesTheEarlierBackup) {
  settings.CreateBackup = 1;
  host.answers.push_back(answer::Cancel);
  FontModel model;
  CreateNewFont(model, host);
  dir.Write("ro.pfb", "the font");
  dir.Write("ro.bak", "the earlier backup");
  ASSERT_EQ(chmod(dir.File("ro.pfb").c_str(), 0444), 0);
  EXPECT_FALSE(WriteFont(model, settings, host, dir.File("ro.pfb")));
  // One message means that only the read-only question was asked. The backup must wait for its
  // answer, or a cancelled save would already have overwritten the earlier backup.
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(dir.Read("ro.bak"), "the earlier backup");
  EXPECT_EQ(dir.Read("ro.pfb"), "the font");

  // Answered Yes, the backup is made and then the font written.
  ScriptedHost yes;
  yes.answers.push_back(answer::Yes);
  EXPECT_TRUE(WriteFont(model, settings, yes, dir.File("ro.pfb")));
  EXPECT_EQ(dir.Read("ro.bak"), "the font");
  EXPECT_TRUE(SplitPfb(dir.Read("ro.pfb")));
}

TEST_F(WriterTest, ASaveOverTheFileSizeLimitKeepsTheOldFileAndLeavesNoTemporary) {
  FontModel model;
  NewFontWith(model, host, {"/A", "/B", "/C"});
  model.FontChanged = 1;
  dir.Write("big.pfb", "old");
  // In a child, with SIGXFSZ at its default action as in a freshly started
  // program: the signal must not end the save beside its temporary file.
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_DFL);
    rlimit small{};
    getrlimit(RLIMIT_FSIZE, &small);
    // 300 bytes lie below the size of the trailer alone, so the save cannot fit whatever the rest
    // of the font takes.
    small.rlim_cur = 300;
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(99);
    ScriptedHost h;
    const bool saved = WriteFont(model, settings, h, dir.File("big.pfb"));
    const bool said = h.MessageTexts() == std::vector<std::string>{"Error attempting to write file '" + dir.File("big.pfb") + "'"};
    // The result travels in the exit code, since the child's expectations and its changes to the
    // model would not reach the parent. _exit skips destructors, which matters here: the child's
    // copy of dir must not delete the folder that the parent still checks.
    _exit(saved ? 1 : said ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit code, so this is asserted before the code is read, and
  // the signal's number is reported.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved anyway, 2: another message";
  EXPECT_EQ(dir.Read("big.pfb"), "old");
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"big.pfb"});
}

TEST_F(WriterTest, AnEmptyCharStringIsWrittenAsOneThatKeepsTheFontLoadable) {
  FontModel model;
  NewFontWith(model, host, {"/A", "/B"});
  // Turns a line number into an index into CharStringBodies: the first entry lies one line below
  // CharStringsLine and has index 0.
  const int a = model.FindCharStringLine("/A") - model.CharStringsLine - 1;
  const int b = model.FindCharStringLine("/B") - model.CharStringsLine - 1;
  model.CharStringBodies[static_cast<std::size_t>(a)].clear();
  model.CharStringBodies[static_cast<std::size_t>(b)].clear();
  const std::string path = dir.File("empty.pfb");
  ASSERT_TRUE(WriteFont(model, settings, host, path));
  EXPECT_EQ(host.status, " 2 empty charstring(s) written as '0 0 hsbw endchar'");
  // The replacement is also stored in the model that was saved, not just written to the file, so
  // model and file agree afterwards.
  EXPECT_EQ(DecodeCharString(model.CharStringBodies[static_cast<std::size_t>(a)]), "0 0 hsbw endchar ");

  FontModel back;
  ScriptedHost h;
  ASSERT_TRUE(ReadFontFile(path, back, h));
  EXPECT_EQ(back.CharStringBodies[static_cast<std::size_t>(b)], std::string(MinimalCharStringBody));
  if (HaveFreeType()) {
    std::string error;
    const auto face = LoadWithFreeType(path, &error);
    ASSERT_TRUE(face) << error;
    // /period, /.notdef, /A and /B: the two emptied glyphs count as well, because each still has
    // an entry in the file.
    EXPECT_EQ(face->GlyphCount, 4);
  }
  if (HaveProgram("t1lint")) {
    std::string output;
    EXPECT_EQ(RunProgram({"t1lint", path}, &output), 0) << output;
  }

  // A font without empty charstrings says nothing.
  ScriptedHost quiet;
  // Uses the model read back, whose bodies are all filled by now, so the status must stay empty.
  ASSERT_TRUE(WriteFont(back, settings, quiet, path));
  EXPECT_EQ(quiet.status, "");
}

TEST_F(WriterTest, ListingWithBrokenLandmarksIsRefusedNotOverrun) {
  FontModel model;
  CreateNewFont(model, host);
  // The count contradicts the landmark lines of the listing. The save has to notice this before it
  // walks 40 entries, and must refuse with one message while the old file stays in place.
  model.CharStringCount = 40;  // the listing holds 2
  dir.Write("bad.pfb", "old");
  EXPECT_FALSE(WriteFont(model, settings, host, dir.File("bad.pfb")));
  EXPECT_EQ(dir.Read("bad.pfb"), "old");
  EXPECT_EQ(host.messages.size(), 1u);
}

}  // namespace
}  // namespace vorn::test
