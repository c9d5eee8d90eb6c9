// Sweeps over every installed Type 1 font that hold for any real font:
// read, save and read again gives the same listing, bodies and encoding, and
// a font FreeType and Ghostscript load; the reader finds every subroutine,
// charstring and encoding entry that t1disasm shows; and a font whose
// charstring entries have one damaged separator or token byte, which
// FreeType still reads whole, is read whole under the same names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>

#include "core/encoding.h"
#include "fontfile/pfb_writer.h"
#include "tests/fontfile/reader_test_support.h"
#include "tests/fontfile/writer_test_support.h"

namespace vorn::test {
namespace {

class RealFontSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    fonts = SystemType1Fonts();
    if (fonts.empty()) GTEST_SKIP() << "no Type 1 fonts installed";
  }
  // Every k-th font, the first included, and no more than 25 fonts spread
  // over the list where hundreds are installed.
  std::vector<std::string> Sample(std::size_t k) const {
    const std::size_t step = std::max(k, (fonts.size() + 24) / 25);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < fonts.size(); i += step) out.push_back(fonts[i]);
    return out;
  }
  std::vector<std::string> fonts;
  TempDir dir;
};

// The sweeps that take every font: one case per font, so that hundreds of
// fonts run in parallel.
class RealFontCase : public ::testing::TestWithParam<InstalledFont> {
 protected:
  TempDir dir;
};

TEST_P(RealFontCase, ReadSaveAndReadAgainGivesTheSameFont) {
  const std::string& path = GetParam().Path;
  FontModel first;
  ScriptedHost host;
  if (pfbfix::ReadPath(path, first, host, TestSettings()).kind != ReadOutcome::Done)
    GTEST_SKIP() << "not read: not ours to judge";
  const std::string saved = dir.File("saved.pfb");
  ASSERT_TRUE(WriteFont(first, TestSettings(), host, saved));
  FontModel again;
  ScriptedHost againHost;
  ASSERT_EQ(pfbfix::ReadPath(saved, again, againHost, TestSettings()).kind, ReadOutcome::Done)
      << testing::PrintToString(againHost.MessageTexts());
  EXPECT_EQ(pfbfix::ListingTexts(again), pfbfix::ListingTexts(first));
  EXPECT_EQ(again.SubrBodies, first.SubrBodies);
  EXPECT_EQ(again.CharStringBodies, first.CharStringBodies);
  EXPECT_EQ(again.EncodingVector, first.EncodingVector);
  EXPECT_EQ(again.RdToken, first.RdToken);
  if (HaveFreeType()) {
    std::string error;
    const auto original = LoadWithFreeType(path, &error);
    const auto copy = LoadWithFreeType(saved, &error);
    if (original) {
      ASSERT_TRUE(copy) << error;
      EXPECT_EQ(copy->GlyphCount, original->GlyphCount);
    }
  }
}

TEST_F(RealFontSweep, SavedFontsDrawEveryGlyphInGhostscript) {
  if (!HaveProgram("gs")) GTEST_SKIP() << "gs missing";
  for (const std::string& path : Sample(7)) {
    SCOPED_TRACE(path);
    FontModel model;
    ScriptedHost host;
    if (pfbfix::ReadPath(path, model, host, TestSettings()).kind != ReadOutcome::Done) continue;
    const std::string saved = dir.File("saved.pfb");
    ASSERT_TRUE(WriteFont(model, TestSettings(), host, saved));
    // Not t1ascii: it breaks clear-text lines longer than 1023 characters.
    const auto pfa = PfaOf(ReadFileBytes(saved));
    ASSERT_TRUE(pfa);
    dir.Write("saved.pfa", *pfa);
    dir.Write("show.ps", ShowEveryGlyphProgram(dir.File("saved.pfa"), model.FontNameText));
    std::string output;
    EXPECT_EQ(RunGhostscript(dir.File("show.ps"), dir.path(), &output), 0) << output;
    EXPECT_EQ(output, "done\n");
  }
}

// What t1disasm shows: the subroutine numbers, the charstring names in file
// order, and the encoding (a named one, or its dup ... put entries).
struct DisasmCounts {
  std::map<int, int> Subrs;  // number -> definitions
  std::vector<std::string> Glyphs;
  std::string NamedEncoding;
  std::map<int, std::string> Encoding;
};

DisasmCounts Disassembled(const std::string& text) {
  DisasmCounts counts;
  std::istringstream in(text);
  std::string line;
  bool charStrings = false;
  bool encoding = false;
  const std::regex subr(R"(^\s*dup\s+(\d+)\s*\{\s*$)");
  const std::regex glyph(R"(^\s*(/\S+)\s*\{\s*$)");
  const std::regex put(R"(dup\s+(\d+)\s*(/[^\s/]+)\s+put)");
  std::smatch m;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("/Encoding") != std::string::npos && counts.NamedEncoding.empty() && counts.Encoding.empty()) {
      encoding = true;
      for (const char* named : {"StandardEncoding", "ISOLatin1Encoding"})
        if (line.find(named) != std::string::npos) counts.NamedEncoding = named;
    }
    if (encoding) {
      for (auto it = std::sregex_iterator(line.begin(), line.end(), put); it != std::sregex_iterator(); ++it)
        counts.Encoding[std::stoi((*it)[1])] = (*it)[2];
      if (line.find("def") != std::string::npos && line.find("/.notdef put") == std::string::npos) encoding = false;
    }
    if (line.find("/CharStrings") != std::string::npos) charStrings = true;
    if (!charStrings && std::regex_match(line, m, subr)) ++counts.Subrs[std::stoi(m[1])];
    if (charStrings && std::regex_match(line, m, glyph)) counts.Glyphs.push_back(m[1]);
  }
  return counts;
}

TEST_P(RealFontCase, EverySubroutineCharStringAndEncodingEntryThatT1disasmShows) {
  if (!HaveProgram("t1disasm")) GTEST_SKIP() << "t1disasm not installed";
  const std::string& path = GetParam().Path;
  std::string text;
  if (RunProgram({"t1disasm", path}, &text) != 0) GTEST_SKIP() << "t1disasm refuses the font";
  const DisasmCounts oracle = Disassembled(text);
  FontModel model;
  ScriptedHost host;
  ASSERT_EQ(pfbfix::ReadPath(path, model, host, TestSettings()).kind, ReadOutcome::Done)
      << testing::PrintToString(host.MessageTexts());
  for (const auto& [number, times] : oracle.Subrs) {
    EXPECT_NE(model.FindSubrLine(number), 0) << "subr " << number;
    EXPECT_LT(number, model.SubrCount);
  }
  int subrLines = 0;
  for (int line = model.SubrsLine + 1; line <= model.LastSubrLine; ++line) subrLines += model.SubrNumberOfLine(line) >= 0;
  EXPECT_EQ(subrLines, model.SubrCount);
  std::vector<std::string> names;
  for (int line = model.CharStringsLine + 1; line <= model.LastCharStringLine; ++line)
    names.push_back(model.LineText(line));
  EXPECT_EQ(names, oracle.Glyphs);
  if (oracle.NamedEncoding == "StandardEncoding") {
    EXPECT_TRUE(EncodingEquals(model, StandardNames));
  } else if (oracle.NamedEncoding == "ISOLatin1Encoding") {
    EXPECT_TRUE(EncodingEquals(model, ISOLatin1Names));
  } else {
    for (const auto& [code, name] : oracle.Encoding)
      EXPECT_EQ(model.EncodingVector.at(static_cast<std::size_t>(code)), name) << code;
  }
}

// The PFB of bytes with its encrypted part's text replaced (joined into one
// binary segment).
std::string WithEncryptedText(const std::string& bytes, const std::string& plain) {
  const auto segments = SplitPfb(bytes);
  std::string out;
  const auto append = [&](int type, const std::string& data) {
    out += static_cast<char>(128);
    out += static_cast<char>(type);
    const auto n = static_cast<uint32_t>(data.size());
    for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
    out += data;
  };
  bool binaryDone = false;
  for (const Segment& s : *segments) {
    if (s.Type != 2) {
      append(s.Type, s.Data);
    } else if (!binaryDone) {
      append(2, pfbfix::Encrypt(plain, pfbfix::EexecKey));
      binaryDone = true;
    }
  }
  return out + "\x80\x03";
}

TEST_F(RealFontSweep, OneDamagedByteInACharStringEntryLosesNoGlyphThatFreeTypeReads) {
  if (!HaveFreeType()) GTEST_SKIP() << "no FreeType";
  for (const std::string& path : Sample(6)) {
    SCOPED_TRACE(path);
    const std::string bytes = ReadFileBytes(path);
    const auto segments = SplitPfb(bytes);
    if (!segments) continue;
    std::string binary;
    for (const Segment& s : *segments)
      if (s.Type == 2) binary += s.Data;
    const std::string plain = pfbfix::Decrypt(binary, pfbfix::EexecKey);
    FontModel original;
    ScriptedHost host;
    if (pfbfix::ReadPath(path, original, host, TestSettings()).kind != ReadOutcome::Done) continue;
    const std::string rd = " " + original.RdToken + " ";
    const auto whole = LoadWithFreeType(path);
    if (!whole) continue;

    // Three entries: the first, one in the middle, the last.
    const std::size_t dict = plain.find("/CharStrings");
    std::vector<std::size_t> entries;  // where "/name " of an entry starts (after its line end, LF or CR)
    for (std::size_t at = plain.find_first_of("\r\n", dict); at != std::string::npos;
         at = plain.find_first_of("\r\n", at + 1)) {
      if (at + 1 >= plain.size() || plain[at + 1] != '/') continue;
      const std::size_t token = plain.find(rd, at);
      if (token == std::string::npos || token - at > 64) continue;
      entries.push_back(at + 1);
      const std::size_t length = std::strtoul(plain.c_str() + plain.rfind(' ', token - 1) + 1, nullptr, 10);
      at = token + rd.size() + length;
    }
    ASSERT_GE(entries.size(), 3u);
    for (const std::size_t entry : {entries.front(), entries[entries.size() / 2], entries.back()}) {
      const std::size_t token = plain.find(rd, entry);
      struct Variant {
        const char* What;
        std::size_t At;
        std::string Bytes;
      };
      const std::vector<Variant> variants = {
          {"no-break space before the token", token, "\xA0"},
          {"another token", token + 1, "x"},
          {"another byte for the line end", entry - 1, "\x0B"},
          {"a tab after the name", plain.find(' ', entry), "\t"},
      };
      for (const Variant& v : variants) {
        // The line end before the first entry ends the /CharStrings line,
        // which the reader takes as a line.
        if (v.At == entry - 1 && entry == entries.front()) continue;
        SCOPED_TRACE(std::string(v.What) + " at " + std::to_string(v.At));
        std::string damagedPlain = plain;
        damagedPlain.replace(v.At, v.Bytes.size(), v.Bytes);
        dir.Write("damaged.pfb", WithEncryptedText(bytes, damagedPlain));
        const auto face = LoadWithFreeType(dir.File("damaged.pfb"));
        if (!face || face->GlyphCount != whole->GlyphCount) continue;  // FreeType loses it too
        FontModel model;
        ScriptedHost damagedHost;
        ASSERT_EQ(pfbfix::ReadPath(dir.File("damaged.pfb"), model, damagedHost, TestSettings()).kind,
                  ReadOutcome::Done);
        EXPECT_EQ(pfbfix::ListingTexts(model), pfbfix::ListingTexts(original));
        EXPECT_EQ(model.CharStringBodies, original.CharStringBodies);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Installed, RealFontCase, ::testing::ValuesIn(InstalledType1Fonts()),
                         CaseNameOf<::testing::TestParamInfo<InstalledFont>>);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealFontCase);

}  // namespace
}  // namespace vorn::test
