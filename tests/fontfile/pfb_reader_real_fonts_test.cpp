// The PFB reader on the system's real Type 1 fonts: every body against an
// independent decryption and against t1disasm, the landmarks, split
// segments, and files cut or damaged anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "core/encoding.h"
#include "fontfile/fontfile_messages.h"
#include "tests/fontfile/reader_test_support.h"
#include "tests/fontfile/writer_test_support.h"

namespace vorn::test {
namespace {

namespace msg = fontfile_msg;

// A body as t1disasm writes it: numbers in decimal and command names,
// separated by white space.
std::vector<std::string> DisasmWords(std::string_view body) {
  // Commands of one byte. Code 12 is absent because it opens a two-byte command, whose second byte
  // is looked up in the table of escapes below.
  static const std::map<int, std::string> commands = {
      {1, "hstem"},      {3, "vstem"},     {4, "vmoveto"},   {5, "rlineto"},    {6, "hlineto"},
      {7, "vlineto"},    {8, "rrcurveto"}, {9, "closepath"}, {10, "callsubr"},  {11, "return"},
      {13, "hsbw"},      {14, "endchar"},  {21, "rmoveto"},  {22, "hmoveto"},   {30, "vhcurveto"},
      {31, "hvcurveto"}};
  static const std::map<int, std::string> escapes = {{0, "dotsection"}, {1, "vstem3"},          {2, "hstem3"},
                                                     {6, "seac"},       {7, "sbw"},             {12, "div"},
                                                     {16, "callothersubr"}, {17, "pop"},        {33, "setcurrentpoint"}};
  std::vector<std::string> words;
  std::size_t i = 0;
  // Bytes are read unsigned: where char is signed, a byte such as 0xFF would come out as -1 and
  // miss the number ranges from 128 upwards.
  const auto at = [&](std::size_t k) { return static_cast<uint8_t>(body[k]); };
  while (i < body.size()) {
    const uint8_t b = at(i);
    if (b >= 32 && b <= 246) {
      // One byte holds -107 to 107: 139 gives 0, 32 gives -107 and 246 gives 107.
      words.push_back(std::to_string(static_cast<int>(b) - 139));
      i += 1;
    } else if (b >= 247 && b <= 250 && i + 1 < body.size()) {
      // Two bytes hold 108 to 1131: 247 0 gives 108, and 250 255 gives 3 * 256 + 255 + 108 = 1131.
      words.push_back(std::to_string((b - 247) * 256 + at(i + 1) + 108));
      i += 2;
    } else if (b >= 251 && b <= 254 && i + 1 < body.size()) {
      // The negative mirror of the range above: 251 0 gives -108, and 254 255 gives -768 - 255 -
      // 108 = -1131.
      words.push_back(std::to_string(-(b - 251) * 256 - at(i + 1) - 108));
      i += 2;
    } else if (b == 255 && i + 4 < body.size()) {
      // Four bytes, high byte first, in two's complement: 255 FF FF FF FE gives -2. The first byte
      // is widened to unsigned before the shift, since shifting it by 24 as an int could run into
      // the sign bit.
      const auto v = static_cast<int32_t>((static_cast<uint32_t>(at(i + 1)) << 24) | (at(i + 2) << 16) |
                                          (at(i + 3) << 8) | at(i + 4));
      words.push_back(std::to_string(v));
      i += 5;
    } else if (b == 12 && i + 1 < body.size()) {
      const int e = at(i + 1);
      words.push_back(escapes.count(e) ? escapes.at(e) : "UNKNOWN_12_" + std::to_string(e));
      i += 2;
    } else if (b < 32) {
      // A 12 as the very last byte also lands here, as the escape branch needs a byte after it,
      // and becomes UNKNOWN_12.
      words.push_back(commands.count(b) ? commands.at(b) : "UNKNOWN_" + std::to_string(b));
      i += 1;
    } else {
      // Reached by a number whose remaining bytes lie past the end of the body. The loop must stop
      // here, because i has not moved on.
      words.push_back("TRUNCATED");
      break;
    }
  }
  return words;
}

// Subroutines are keyed by their number, while glyphs stay in file order, because the tests
// compare glyph k with the k-th line after the /CharStrings line.
struct DisasmFont {
  std::map<int, std::vector<std::string>> Subrs;
  std::vector<std::pair<std::string, std::vector<std::string>>> Glyphs;
};

// Reads t1disasm's listing line by line. A line ending in " {" opens a body, the words of the
// following lines are collected into it, and a word starting with "}" closes it. The part reached
// so far decides whether an opening line is taken as a subroutine or a glyph.
DisasmFont ParseDisasm(const std::string& text) {
  DisasmFont font;
  std::istringstream in(text);
  std::string line;
  enum { Header, Subrs, Glyphs } part = Header;
  // Points at the body being filled, or is null between bodies. It points into a container, but
  // the glyph vector grows only while no body is open, so a reallocation cannot leave it dangling.
  std::vector<std::string>* current = nullptr;
  while (std::getline(in, line)) {
    if (current) {
      std::istringstream words(line);
      std::string w;
      bool closed = false;
      while (words >> w) {
        // What follows the brace on this line, such as the font's ND or NP word, is not part of
        // the body and is dropped.
        if (w[0] == '}') {
          closed = true;
          break;
        }
        current->push_back(w);
      }
      if (closed) current = nullptr;
      continue;
    }
    // Subroutines are recognised only from the header on, so a later line starting with /Subrs
    // cannot switch back from the glyphs. /CharStrings is searched for anywhere in the line, as
    // other words may stand before it ("2 index /CharStrings 3 dict dup begin").
    if (part == Header && line.rfind("/Subrs ", 0) == 0) part = Subrs;
    if (line.find("/CharStrings ") != std::string::npos) part = Glyphs;
    // The length test comes first because size() - 2 would wrap around on an empty or
    // one-character line.
    if (line.size() < 3 || line.substr(line.size() - 2) != " {") continue;
    const std::string head = line.substr(0, line.size() - 2);
    if (part == Subrs && head.rfind("dup ", 0) == 0) {
      // "dup 5 {" has the head "dup 5", and the text from its fifth character gives the number 5.
      current = &font.Subrs[std::stoi(head.substr(4))];
    } else if (part == Glyphs && head[0] == '/' && head.find(' ') == std::string::npos) {
      font.Glyphs.emplace_back(head, std::vector<std::string>{});
      current = &font.Glyphs.back().second;
    }
  }
  return font;
}

// The name the font's own text gives a procedure ("/RD {string currentfile
// exch readstring pop} executeonly def" gives RD), found in the decrypted
// part without the reader: the first of the procedures that is defined.
std::string ProcedureName(const std::string& plain, std::initializer_list<std::string_view> procedures) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  // The order of the list is a preference: the whole text is searched for the first procedure
  // before the second is tried, so "{noaccess def}" wins over a plain "{def}" that stands earlier
  // in the font.
  for (const std::string_view procedure : procedures) {
    for (std::size_t open = plain.find('{'); open != std::string::npos; open = plain.find('{', open + 1)) {
      // Takes the nearest closing brace, so a procedure with nested braces yields only a fragment.
      // The inner procedure is still looked at, because the search goes on right after each
      // opening brace.
      const std::size_t close = plain.find('}', open);
      if (close == std::string::npos) break;
      std::istringstream in(plain.substr(open + 1, close - open - 1));
      // The words are joined with single blanks, so that line ends or double blanks inside the
      // font's procedure do not hinder the comparison with the text between the wanted procedure's
      // braces.
      std::string words, w;
      while (in >> w) words += (words.empty() ? "" : " ") + w;
      if (words != procedure.substr(1, procedure.size() - 2)) continue;
      std::size_t end = open;
      while (end > 0 && isBlank(plain[end - 1])) --end;
      // Steps back from the brace to the name before it. For "/RD {" the brace is at 4, end moves
      // to 3 and the slash is at 0, which leaves the two characters "RD".
      const std::size_t slash = plain.rfind('/', end);
      if (slash == std::string::npos) continue;
      const std::string name = plain.substr(slash + 1, end - slash - 1);
      // A blank inside the name means that other words stand between the slash and the brace, so
      // this is no direct definition and the search continues.
      if (!name.empty() && std::none_of(name.begin(), name.end(), isBlank)) return name;
    }
  }
  return {};
}

// The binary segments are joined before decryption, because the eexec cipher carries its state
// from byte to byte: decrypting each segment on its own would restart the key in the middle of the
// stream.
std::string DecryptedPart(const std::string& pfbBytes) {
  std::string binary;
  const auto segments = SplitPfb(pfbBytes);
  if (segments)
    for (const Segment& s : *segments)
      if (s.Type == 2) binary += s.Data;
  return pfbfix::Decrypt(binary, pfbfix::EexecKey);
}

class RealFonts : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so the tests of derived fixtures can take
  // fonts.front() without checking for an empty list.
  void SetUp() override {
    fonts = SystemType1Fonts();
    if (fonts.empty()) GTEST_SKIP() << "no Type 1 fonts installed";
  }
  std::vector<std::string> fonts;
};

// One case per installed or fetched font, so that hundreds of fonts run in
// parallel and a failure names its font.
class RealFont : public ::testing::TestWithParam<InstalledFont> {};

TEST_P(RealFont, EveryBodyEqualsAnIndependentDecryption) {
  const std::string& path = GetParam().Path;
  FontModel model;
  ScriptedHost host;
  ASSERT_EQ(pfbfix::ReadPath(path, model, host).kind, ReadOutcome::Done) << testing::PrintToString(host.MessageTexts());
  EXPECT_TRUE(host.messages.empty()) << testing::PrintToString(host.MessageTexts());

  // The expected bodies are decrypted straight from the file's bytes, without the reader's model,
  // so a mistake in the reader does not show up on both sides of the comparison.
  const pfbfix::Bodies oracle = pfbfix::DecryptBodies(ReadFileBytes(path));
  ASSERT_TRUE(oracle.Ok);
  ASSERT_EQ(model.SubrCount, static_cast<int>(oracle.Subrs.size()));
  for (const auto& [number, body] : oracle.Subrs) {
    // Bodies are indexed by subroutine number, not by order of appearance. With at(), a number
    // beyond the vector throws and fails the test instead of reading outside it.
    EXPECT_EQ(model.SubrBodies.at(static_cast<std::size_t>(number)), body) << "subr " << number;
    EXPECT_NE(model.FindSubrLine(number), 0);
  }
  ASSERT_EQ(model.CharStringCount, static_cast<int>(oracle.Glyphs.size()));
  for (std::size_t k = 0; k < oracle.Glyphs.size(); ++k) {
    // Each glyph has one listing line, in file order and without gaps: glyph 0 stands directly
    // below the /CharStrings line.
    EXPECT_EQ(model.LineText(model.CharStringsLine + 1 + static_cast<int>(k)), oracle.Glyphs[k].first);
    EXPECT_EQ(model.CharStringBodies.at(k), oracle.Glyphs[k].second) << oracle.Glyphs[k].first;
  }
}

// What every Type 1 font has, whoever made it; the header lines that are
// optional (/version, /FullName) are checked where the font has them.
TEST_P(RealFont, LandmarksStandOnTheirLines) {
  const std::string& path = GetParam().Path;
  FontModel model;
  ScriptedHost host;
  ASSERT_EQ(pfbfix::ReadPath(path, model, host).kind, ReadOutcome::Done);
  EXPECT_EQ(model.LineText(0).rfind("%!", 0), 0u);
  if (model.VersionLine != 0) {
    EXPECT_NE(model.LineText(model.VersionLine).find("/version ("), std::string::npos);
  }
  EXPECT_NE(model.LineText(model.FontNameLine).find("/FontName /"), std::string::npos);
  if (model.FullNameLine != 0) {
    EXPECT_NE(model.LineText(model.FullNameLine).find("/FullName ("), std::string::npos);
  }
  EXPECT_NE(model.LineText(model.FontBBoxLine).find("/FontBBox"), std::string::npos);
  EXPECT_NE(model.LineText(model.EncodingLine).find("/Encoding"), std::string::npos);
  EXPECT_LT(model.EncodingLine, model.SubrsLine);
  EXPECT_NE(model.LineText(model.SubrsLine).find("/Subrs"), std::string::npos);
  EXPECT_EQ(model.LastSubrLine, model.SubrsLine + model.SubrCount);
  for (int line = model.SubrsLine + 1; line <= model.LastSubrLine; ++line) EXPECT_GE(model.SubrNumberOfLine(line), 0);
  EXPECT_NE(model.LineText(model.CharStringsLine).find("/CharStrings"), std::string::npos);
  EXPECT_EQ(model.LastCharStringLine, model.CharStringsLine + model.CharStringCount);
  EXPECT_EQ(model.LineText(model.LastCharStringLine + 1), "end");
  // The trailing segment ends with cleartomark (some fonts add "{restore}if").
  const int last = model.LineCount() - 1;
  EXPECT_TRUE(model.LineText(last).find("cleartomark") != std::string::npos ||
              model.LineText(last - 1).find("cleartomark") != std::string::npos)
      << model.LineText(last);
  // The procedure names are the font's own (RD, -| and others); a font
  // that defines none for def or put (some fonts write "noaccess put"
  // out) keeps the words themselves.
  const std::string plain = DecryptedPart(ReadFileBytes(path));
  // Only the names for def and put have a fallback. The RD name is compared as found, so a font
  // whose reading procedure is not recognised must leave the model's token empty too.
  const auto orWords = [](std::string name, const char* words) { return name.empty() ? std::string(words) : name; };
  EXPECT_EQ(model.RdToken, ProcedureName(plain, {"{string currentfile exch readstring pop}"}));
  EXPECT_EQ(model.NdToken, orWords(ProcedureName(plain, {"{noaccess def}", "{def}"}), FontModel::DefaultNdToken));
  EXPECT_EQ(model.NpToken, orWords(ProcedureName(plain, {"{noaccess put}", "{put}"}), FontModel::DefaultNpToken));
}

// The URW fonts' exact forms: the standard header, every header line, the
// token names RD, ND and NP.
TEST(UrwFonts, HeaderLinesAndTokenNames) {
  const std::vector<std::string> fonts = InstalledUrwFonts();
  if (fonts.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  for (const std::string& path : fonts) {
    SCOPED_TRACE(path);
    FontModel model;
    ScriptedHost host;
    ASSERT_EQ(pfbfix::ReadPath(path, model, host).kind, ReadOutcome::Done);
    EXPECT_EQ(model.LineText(0).rfind("%!PS-AdobeFont-1.0: " + model.FontNameText, 0), 0u);
    EXPECT_NE(model.VersionLine, 0);
    EXPECT_NE(model.LineText(model.VersionLine).find("/version ("), std::string::npos);
    EXPECT_NE(model.FullNameLine, 0);
    EXPECT_NE(model.LineText(model.FullNameLine).find("/FullName ("), std::string::npos);
    EXPECT_EQ(model.RdToken, "RD");
    EXPECT_EQ(model.NdToken, "ND");
    EXPECT_EQ(model.NpToken, "NP");
    EXPECT_NE(model.FontBBox, (std::array<int16_t, 4>{}));
    EXPECT_FALSE(model.VersionText.empty());
  }
}

// A second check by an outside program: the reader's decrypted bytes are turned into words by
// DisasmWords and compared with the words t1disasm prints for the same file.
TEST_P(RealFont, BodiesReadAsT1disasmDisassemblesThem) {
  if (!HaveProgram("t1disasm")) GTEST_SKIP() << "t1disasm not installed";
  const std::string& path = GetParam().Path;
  std::string text;
  ASSERT_EQ(RunProgram({"t1disasm", path}, &text), 0);
  const DisasmFont oracle = ParseDisasm(text);
  FontModel model;
  ScriptedHost host;
  ASSERT_EQ(pfbfix::ReadPath(path, model, host).kind, ReadOutcome::Done);
  ASSERT_EQ(static_cast<int>(oracle.Subrs.size()), model.SubrCount);
  for (const auto& [number, words] : oracle.Subrs)
    EXPECT_EQ(DisasmWords(model.SubrBodies.at(static_cast<std::size_t>(number))), words) << "subr " << number;
  ASSERT_EQ(static_cast<int>(oracle.Glyphs.size()), model.CharStringCount);
  for (std::size_t k = 0; k < oracle.Glyphs.size(); ++k) {
    EXPECT_EQ(model.LineText(model.CharStringsLine + 1 + static_cast<int>(k)), oracle.Glyphs[k].first);
    EXPECT_EQ(DisasmWords(model.CharStringBodies.at(k)), oracle.Glyphs[k].second) << oracle.Glyphs[k].first;
  }
}

// t1ascii and t1binary drop blank lines between the encrypted part and the
// zeros of the trailer, which some fonts have.
std::vector<std::string> WithoutBlankTrailerLines(std::vector<std::string> lines) {
  // Blank lines are removed only from the closefile line on, so a blank line lost or added earlier
  // in the listing still fails the comparison. Without such a line the listing is returned
  // unchanged.
  const auto closefile = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return l.find("closefile") != std::string::npos; });
  if (closefile != lines.end())
    lines.erase(std::remove_if(closefile, lines.end(),
                               [](const std::string& l) { return l.find_first_not_of(" \t") == std::string::npos; }),
                lines.end());
  return lines;
}

TEST_P(RealFont, FontSplitIntoManyBinarySegmentsReadsTheSame) {
  if (!HaveProgram("t1ascii") || !HaveProgram("t1binary")) GTEST_SKIP() << "t1utils not installed";
  TempDir dir;
  const std::string& path = GetParam().Path;
  const std::string pfa = dir.File("font.pfa");
  const std::string split = dir.File("split.pfb");
  ASSERT_EQ(RunProgram({"t1ascii", path, pfa}), 0);
  // The option limits each segment to 997 bytes, so the encrypted part of an ordinary font is
  // spread over many segments and borders can fall inside bodies and tokens. The reader has to
  // join them without a trace.
  ASSERT_EQ(RunProgram({"t1binary", "-l", "997", pfa, split}), 0);
  FontModel whole, parts;
  ScriptedHost wholeHost, partsHost;
  ASSERT_EQ(pfbfix::ReadPath(path, whole, wholeHost).kind, ReadOutcome::Done);
  ASSERT_EQ(pfbfix::ReadPath(split, parts, partsHost).kind, ReadOutcome::Done)
      << testing::PrintToString(partsHost.MessageTexts());
  EXPECT_TRUE(partsHost.messages.empty()) << testing::PrintToString(partsHost.MessageTexts());
  EXPECT_EQ(WithoutBlankTrailerLines(pfbfix::ListingTexts(parts)), WithoutBlankTrailerLines(pfbfix::ListingTexts(whole)));
  EXPECT_EQ(parts.SubrBodies, whole.SubrBodies);
  EXPECT_EQ(parts.CharStringBodies, whole.CharStringBodies);
  EXPECT_EQ(parts.EncodingVector, whole.EncodingVector);
}

INSTANTIATE_TEST_SUITE_P(Installed, RealFont, ::testing::ValuesIn(InstalledType1Fonts()),
                         CaseNameOf<::testing::TestParamInfo<InstalledFont>>);
// With no font installed the list of values is empty and no case is created, which googletest
// would otherwise report as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealFont);

// Cut or damaged files end with one of the reader's messages, or read.
class DamagedFonts : public RealFonts {
 protected:
  // The common verdict on a damaged file. The read may finish or stop, but must not end as aborted
  // or leave the host busy, and each message must be one that Known accepts. A stopped read must
  // have given a message, and a finished one must leave line numbers, counts and body sizes that
  // agree.
  void Check(const std::string& bytes, const std::string& what) {
    SCOPED_TRACE(what);
    FontModel model;
    ScriptedHost host;
    const ReadOutcome outcome = pfbfix::ReadBytes(dir, "damaged.pfb", bytes, model, host, TestSettings());
    EXPECT_NE(outcome.kind, ReadOutcome::Aborted);
    EXPECT_FALSE(host.Busy());
    for (const std::string& text : host.MessageTexts()) EXPECT_TRUE(Known(text)) << text;
    if (outcome.kind == ReadOutcome::Stopped) {
      EXPECT_FALSE(host.messages.empty());
    }
    if (outcome.kind == ReadOutcome::Done) {
      // A complete read leaves consistent landmarks behind.
      EXPECT_EQ(model.LastSubrLine, model.SubrsLine + model.SubrCount);
      EXPECT_EQ(model.LastCharStringLine, model.CharStringsLine + model.CharStringCount);
      // The last charstring must lie within the listing, so a damaged count cannot leave a line
      // number that points past its end.
      EXPECT_LE(model.LastCharStringLine, model.LineCount() - 1);
      for (const std::string& body : model.CharStringBodies) EXPECT_LE(body.size(), 6000u);
      for (const std::string& body : model.SubrBodies) EXPECT_LE(body.size(), 6000u);
    }
  }
  // Messages with fixed wording are compared whole. Those that continue with varying details are
  // accepted by their beginning. The file name in them must match the one Check passes to
  // ReadBytes.
  static bool Known(const std::string& text) {
    static const std::vector<std::string> exact = {
        std::string(msg::SubrsNotFound),       std::string(msg::RdNotFound),          std::string(msg::CharStringsNotFound),
        std::string(msg::EndNotFound),         std::string(msg::ClosefileNotFound),   std::string(msg::CleartomarkNotFound),
        std::string(EncodingNotFoundText()),   "damaged.pfb" + std::string(msg::NotValidPfb),
        "damaged.pfb" + std::string(msg::NullFile),
        "Incorrect number of values in /WeightVector"};
    if (std::find(exact.begin(), exact.end(), text) != exact.end()) return true;
    return text.rfind("Update failed", 0) == 0 || text.rfind("CharStrings expected: ", 0) == 0 ||
           text.rfind("damaged.pfb" + std::string(msg::NotValidPfb) + "\n\n" + std::string(msg::MoreThan), 0) == 0;
  }
  static std::string EncodingNotFoundText() { return "\xB4" "/Encoding\xB4" " not found"; }
  TempDir dir;
};

TEST_F(DamagedFonts, CutAnywhere) {
  const std::string bytes = ReadFileBytes(fonts.front());
  // A set, because the regular steps, the marks and the end of the file yield overlapping
  // positions, and each cut needs only one read.
  std::set<std::size_t> cuts;
  // Starts at 0, so the empty file is among the cases.
  for (std::size_t at = 0; at < bytes.size(); at += 251) cuts.insert(at);
  // Around the segment headers and the ends of the parts.
  for (const std::string_view mark : {"eexec", "\x80\x02", "\x80\x01", "cleartomark", "\x80\x03"}) {
    // Every occurrence of a mark is cut at 12 successive positions, from just before it to 11
    // bytes on. A segment header has 6 bytes (marker, type and four of length), so this covers a
    // cut at each of them and shortly into the data.
    for (std::size_t at = bytes.find(mark); at != std::string::npos; at = bytes.find(mark, at + 1))
      for (std::size_t d = 0; d < 12; ++d) cuts.insert(std::min(bytes.size(), at + d));
  }
  // Covers the last 40 lengths, beginning with d = 0, which is the whole, uncut file.
  for (std::size_t d = 0; d < 40 && d < bytes.size(); ++d) cuts.insert(bytes.size() - d);
  for (const std::size_t at : cuts) Check(bytes.substr(0, at), "cut at " + std::to_string(at));
}

TEST_F(DamagedFonts, BytesFlipped) {
  // The fixed seed makes each run damage the same bytes for the same set of fonts, so a failure
  // can be repeated.
  std::mt19937 random(20240601);
  // Every ninth font, and no more than 15 fonts spread over the list where
  // hundreds are installed.
  const std::size_t step = std::max<std::size_t>(9, (fonts.size() + 14) / 15);
  // The step is rounded up to hold the limit: 300 fonts give 314 / 15 = 20 and so 15 fonts, while
  // 50 fonts give 4, raised to 9, and so 6 fonts.
  for (std::size_t f = 0; f < fonts.size(); f += step) {
    const std::string bytes = ReadFileBytes(fonts[f]);
    // An empty file must stop the test here, as the remainder by its size below would divide by
    // zero.
    ASSERT_FALSE(bytes.empty()) << fonts[f];
    for (int round = 0; round < 60; ++round) {
      std::string damaged = bytes;
      const int flips = 1 + static_cast<int>(random() % 4);
      std::string where;
      for (int i = 0; i < flips; ++i) {
        // Mostly in the encrypted part, where a byte decides a length or a token.
        const std::size_t at = random() % 3 == 0 ? random() % 64 : random() % damaged.size();
        // The mask is 1 to 255 and never 0, so each flip changes its byte, though a second flip at
        // the same place may undo it. A third of the picks fall in the first 64 bytes, where the
        // first segment header and the opening lines stand.
        damaged[at] = static_cast<char>(damaged[at] ^ (1 + random() % 255));
        where += " " + std::to_string(at);
      }
      // The label names the font and every flipped offset, enough to rebuild the failing file by
      // hand.
      Check(damaged, fonts[f] + " flipped at" + where);
    }
  }
}

TEST_F(DamagedFonts, LengthsAndCountsOutOfAllRange) {
  // Plain-text edits of the numbers the reader trusts.
  pfbfix::FontSpec fontSpec = pfbfix::SmallFont();
  // Only the /Subrs line, the last of the private lines, is replaced. The subroutine entries stay,
  // so the count is negative, far too large, absent or zero against entries that are still there.
  for (const char* subrs : {"/Subrs -3 array", "/Subrs 99999 array", "/Subrs", "/Subrs 0 array"}) {
    pfbfix::FontSpec s = fontSpec;
    s.PrivateLines.back() = subrs;
    Check(pfbfix::BuildPfb(s), subrs);
  }
  // The same wrong length goes to a glyph and to a subroutine: negative, zero, shorter than the 9
  // bytes of subroutine 1, above the 6000 that Check allows, and far beyond the file.
  for (const int declared : {-5, 0, 3, 70000, 1 << 30}) {
    pfbfix::FontSpec s = fontSpec;
    s.DeclaredLength["/A"] = declared;
    s.DeclaredLength["subr 1"] = declared;
    Check(pfbfix::BuildPfb(s), "declared " + std::to_string(declared));
  }
  pfbfix::FontSpec s = fontSpec;
  // This count does not fit in 32 bits, whose largest signed value is 2147483647, so it tests the
  // conversion of the digits as well as the limit on the count.
  s.CharStringsLine = "2 index /CharStrings 123456789012 dict dup begin";
  Check(pfbfix::BuildPfb(s), "huge charstring count");
  // Starts again from the small font, so that the huge count above does not hide the effect of the
  // next edit.
  s = fontSpec;
  // The small font's array has room for numbers 0 to 2, so an entry numbered 40 would be stored
  // outside it if the number were used unchecked.
  s.Subrs.push_back({40, "\x0B"});
  Check(pfbfix::BuildPfb(s), "subroutine number beyond the array");
}

}  // namespace
}  // namespace vorn::test
