// PFA fonts: read as the PFB they stand for, and written for targets named
// .pfa; a PFA read and saved as PFA is the same font to FreeType and t1lint.
#include "fontfile/pfa_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/font_model.h"
#include "fontfile/pfb_source.h"
#include "fontfile/pfb_writer.h"
#include "tests/fontfile/reader_test_support.h"
#include "tests/fontfile/writer_test_support.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

const std::string Zeros = std::string(64, '0') + "\n";
// Two lines of zeros, 128 digits, are fewer than the usual 512; the hexadecimal cases below show
// that PfaToPfb still finds this trailer.
const std::string Trailer = Zeros + Zeros + "cleartomark\n";

// Builds one PFB segment: the byte 0x80, the type (1 for text, 2 for binary), the length in four
// bytes with the lowest first, then the data. For 70 bytes the length is 46 00 00 00.
std::string Segment(int type, const std::string& data) {
  std::string out{'\x80', static_cast<char>(type)};
  for (int i = 0; i < 4; ++i) out += static_cast<char>((data.size() >> (8 * i)) & 0xFF);
  return out + data;
}
// The end marker has a type but no length and no data.
const std::string EndMarker{'\x80', '\x03'};

// A PFA needs "%!" at its start, with blanks allowed before it, and something encrypted after
// eexec. The encrypted part may follow a blank or a line end and may be hexadecimal or binary. A
// file that begins with a segment header is a PFB.
TEST(PfaFormat, TellsPfaFromOtherFiles) {
  const std::pair<std::string, bool> cases[] = {
      {"%!FontType1\ncurrentfile eexec\nd9d66f63\n", true},
      {"  \n%!PS-AdobeFont-1.0\ncurrentfile eexec\r\nD9D6 6F63", true},
      {"%!FontType1\ncurrentfile eexec d9d66f63", true},
      {"%!FontType1\ncurrentfile eexec\n\xd9\xd6o", true},   // binary eexec, no segment headers
      {"%!FontType1\ncurrentfile eexec\n", false},            // nothing encrypted
      {"%!FontType1\ncurrentfile eexec", false},
      {"%!FontType1\n/a 1 def\n", false},
      {"currentfile eexec\nd9d66f63", false},
      {"\x80\x01%!FontType1 eexec\nd9d66f63", false},
      {"", false},
  };
  for (const auto& [bytes, pfa] : cases) EXPECT_EQ(LooksLikePfa(bytes), pfa) << bytes;
}

// Digits count in either case, and blanks and line ends between them are dropped. The explicit
// length 8 keeps the final zero byte, where a plain literal would stop.
TEST(PfaFormat, BecomesThePfbItStandsFor) {
  const std::string clear = "%!FontType1\r\n/a 1 def\r\ncurrentfile eexec\r\n";
  const std::string pfa = clear + "D9D66F63 00a1\r\nfF00\r\n" + Trailer;
  const auto pfb = PfaToPfb(pfa);
  ASSERT_TRUE(pfb);
  EXPECT_EQ(*pfb, Segment(1, clear) + Segment(2, std::string("\xd9\xd6\x6f\x63\x00\xa1\xff\x00", 8)) +
                      Segment(1, Trailer) + EndMarker);
}

// The last 00 before the line end is the fifth encrypted byte, although only zeros follow it up to
// cleartomark; the trailer starts with the next line.
TEST(PfaFormat, ZerosEndingTheLastLineBelongToTheEncryptedPart) {
  const std::string clear = "%!FontType1\ncurrentfile eexec\n";
  const auto pfb = PfaToPfb(clear + "d9d66f6300\n" + Trailer);
  ASSERT_TRUE(pfb);
  EXPECT_EQ(*pfb, Segment(1, clear) + Segment(2, std::string("\xd9\xd6\x6f\x63\x00", 5)) + Segment(1, Trailer) +
                      EndMarker);
  // Without cleartomark the hexadecimal ends at the first other character.
  const auto open = PfaToPfb(clear + "d9d66f63\nmark\n");
  ASSERT_TRUE(open);
  // The line end before "mark" goes into neither segment.
  EXPECT_EQ(*open, Segment(1, clear) + Segment(2, "\xd9\xd6\x6f\x63") + Segment(1, "mark\n") + EndMarker);
}

// The binary form without segment headers: the encrypted bytes stand as
// they are, up to the trailer's 512 zeros, even when they end in zeros and
// blanks themselves.
TEST(PfaFormat, BinaryWithoutSegmentHeadersBecomesThePfbItStandsFor) {
  const std::string clear = "%!FontType1\r/a 1 def\rcurrentfile eexec\r";
  // Ten bytes that include a zero byte and a line end, with "00 0" directly before the trailer.
  // Taking every zero and blank back from cleartomark would eat into them, so the split has to
  // stop after 512 zeros.
  const std::string binary("\xd9\xd6\x6f\x00\x63\n00 0", 10);
  std::string zeros;
  for (int line = 0; line < 8; ++line) zeros += std::string(64, '0') + "\r";
  const std::string trailer = zeros + "cleartomark\r";
  const auto pfb = PfaToPfb(clear + binary + trailer);
  ASSERT_TRUE(pfb);
  EXPECT_EQ(*pfb, Segment(1, clear) + Segment(2, binary) + Segment(1, trailer) + EndMarker);
  // Without cleartomark every byte after eexec is encrypted.
  const auto open = PfaToPfb(clear + binary);
  ASSERT_TRUE(open);
  EXPECT_EQ(*open, Segment(1, clear) + Segment(2, binary) + EndMarker);
}

// With cleartomark present, an odd number of digits or a foreign character before the trailer
// makes the whole conversion fail, unlike the open form above, which ends at such a character.
TEST(PfaFormat, DamagedHexadecimalIsNoPfa) {
  const std::string clear = "%!FontType1\ncurrentfile eexec\n";
  // The last literal is split after \xff because the escape would otherwise take in the 6 and f
  // that follow.
  for (const std::string hex : {"d9d66f6\n", "d9d66f63x1\n", "d9d66f63 zz\n", "d9d6\xff" "6f63\n"}) {
    EXPECT_FALSE(PfaToPfb(clear + hex + Trailer)) << hex;
  }
}

// 70 bytes make 140 digits, which are written as lines of 64, 64 and 12. The line end is the one
// the clear text uses, and the digits are lower case.
TEST(PfaFormat, WritesSixtyFourDigitsALineWithTheClearTextsLineEnds) {
  const std::string binary(70, '\xab');
  for (const std::string eol : {"\r", "\n", "\r\n"}) {
    const std::string clear = "%!FontType1" + eol + "currentfile eexec" + eol;
    const std::string trailer = "0000" + eol + "cleartomark" + eol;
    const auto pfa = PfbToPfa(Segment(1, clear) + Segment(2, binary) + Segment(1, trailer) + EndMarker);
    ASSERT_TRUE(pfa);
    std::string expected;
    for (int i = 0; i < 32; ++i) expected += "ab";
    EXPECT_EQ(*pfa, clear + expected + eol + expected + eol + "abababababab" + eol + trailer);
    // And back.
    EXPECT_EQ(PfaToPfb(*pfa), Segment(1, clear) + Segment(2, binary) + Segment(1, trailer) + EndMarker);
  }
  EXPECT_FALSE(PfbToPfa("%!FontType1\n"));
  // The header declares 65535 bytes (ff ff 00 00, lowest first), but the data ends right after it.
  EXPECT_FALSE(PfbToPfa(std::string("\x80\x01\xff\xff\x00\x00", 6)));
}

// Only the last extension counts, in any case, and it needs its dot: "pfa" alone and "a.pfa.pfb"
// do not match.
TEST(PfaFormat, TargetNamesThatGetPfa) {
  const std::pair<const char*, bool> cases[] = {{"a.pfa", true},  {"/x/A.PFA", true}, {"a.Pfa", true},
                                                {"a.pfb", false}, {"a.t1", false},    {"pfa", false},
                                                {"a.pfa.pfb", false}};
  for (const auto& [name, pfa] : cases) EXPECT_EQ(IsPfaFileName(name), pfa) << name;
}

// The seven digits are the odd-length damage from above, here taken through the reader, which must
// stop short of Done, show a message and leave no charstrings counted.
TEST(PfaSource, ADamagedPfaGetsTheReadersMessageAndNoModel) {
  TempDir dir;
  FontModel model;
  ScriptedHost host;
  const ReadOutcome outcome =
      pfbfix::ReadBytes(dir, "bad.pfa", "%!FontType1\ncurrentfile eexec\nd9d66f6\n" + Trailer, model, host);
  EXPECT_NE(outcome.kind, ReadOutcome::Done);
  EXPECT_FALSE(host.MessageTexts().empty());
  EXPECT_EQ(model.CharStringCount, 0);
}

// ---- Real fonts ----------------------------------------------------------------

class RealPfa : public ::testing::TestWithParam<InstalledFont> {
 protected:
  // Turns the installed PFB into a PFA with t1ascii, so that both forms of one font are at hand. A
  // skip or a failed assertion here also keeps the test body from running.
  void SetUp() override {
    if (!HaveProgram("t1ascii")) GTEST_SKIP() << "t1utils not installed";
    pfb = GetParam().Path;
    pfa = dir.File("font.pfa");
    ASSERT_EQ(RunProgram({"t1ascii", pfb, pfa}), 0);
  }
  TempDir dir;
  std::string pfb, pfa;
};

// The PFB is the reference: both reads must give the same bodies, encoding and messages, so the
// PFA route may add no diagnostic of its own.
TEST_P(RealPfa, ReadsAsItsPfb) {
  PfbSource source;
  ASSERT_EQ(source.Open(pfa), PfbSource::OpenResult::Ok);
  EXPECT_TRUE(source.FromPfa());
  ASSERT_FALSE(source.Segments().empty());

  FontModel fromPfb, fromPfa;
  ScriptedHost pfbHost, pfaHost;
  ASSERT_EQ(pfbfix::ReadPath(pfb, fromPfb, pfbHost).kind, ReadOutcome::Done);
  ASSERT_EQ(pfbfix::ReadPath(pfa, fromPfa, pfaHost).kind, ReadOutcome::Done)
      << testing::PrintToString(pfaHost.MessageTexts());
  EXPECT_EQ(pfaHost.MessageTexts(), pfbHost.MessageTexts());
  EXPECT_EQ(fromPfa.SubrBodies, fromPfb.SubrBodies);
  EXPECT_EQ(fromPfa.CharStringBodies, fromPfb.CharStringBodies);
  EXPECT_EQ(fromPfa.EncodingVector, fromPfb.EncodingVector);
  EXPECT_EQ(fromPfa.CharStringCount, fromPfb.CharStringCount);
}

// The same font as one file of its segments' bytes without their headers
// (binary eexec, as ".t1" files are shipped) reads as its PFB too.
TEST_P(RealPfa, BinaryWithoutSegmentHeadersReadsAsItsPfb) {
  const std::string bytes = ReadFileBytes(pfb);
  std::string raw;
  // Start and End delimit a segment's data without its header, and End is one past the last byte.
  for (const PfbSegment& segment : PfbSource::WalkSegments(bytes))
    raw += bytes.substr(static_cast<std::size_t>(segment.Start), static_cast<std::size_t>(segment.End - segment.Start));
  if (raw.empty()) GTEST_SKIP() << "not a segmented font";
  const std::string t1 = dir.File("font.t1");
  dir.Write("font.t1", raw);
  FontModel fromPfb, fromT1;
  ScriptedHost pfbHost, t1Host;
  ASSERT_EQ(pfbfix::ReadPath(pfb, fromPfb, pfbHost).kind, ReadOutcome::Done);
  ASSERT_EQ(pfbfix::ReadPath(t1, fromT1, t1Host).kind, ReadOutcome::Done)
      << testing::PrintToString(t1Host.MessageTexts());
  EXPECT_EQ(t1Host.MessageTexts(), pfbHost.MessageTexts());
  EXPECT_EQ(fromT1.SubrBodies, fromPfb.SubrBodies);
  EXPECT_EQ(fromT1.CharStringBodies, fromPfb.CharStringBodies);
  EXPECT_EQ(fromT1.EncodingVector, fromPfb.EncodingVector);
}

TEST_P(RealPfa, SavedAsPfaIsTheSameFontToFreeTypeAndT1lint) {
  FontModel model;
  ScriptedHost host;
  ASSERT_TRUE(ReadFontFile(pfa, model, host));
  const std::string saved = dir.File("saved.pfa");
  ASSERT_TRUE(WriteFont(model, TestSettings(), host, saved)) << testing::PrintToString(host.MessageTexts());

  // PFA text: no segment header, the encrypted part in lines of 64 digits.
  const std::string bytes = ReadFileBytes(saved);
  ASSERT_FALSE(bytes.empty());
  EXPECT_NE(bytes.front(), '\x80');
  const auto image = PfaToPfb(bytes);
  ASSERT_TRUE(image);
  const std::size_t eexec = bytes.find("eexec\r") + 6;
  // The line end breaks any run of zeros, so in lines of 64 digits a match is a whole line of
  // zeros.
  const std::size_t trailer = bytes.find(std::string(64, '0'), eexec);
  ASSERT_NE(trailer, std::string::npos);
  std::size_t lines = 0, shortLines = 0;
  for (std::size_t at = eexec; at < trailer;) {
    const std::size_t end = bytes.find('\r', at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - at, 64u);
    if (end - at != 64) ++shortLines;
    ++lines;
    at = end + 1;
  }
  EXPECT_GT(lines, 1u);
  // Only the remainder at the end may fill less than a line.
  EXPECT_LE(shortLines, 1u);

  // Read back, the same bodies.
  FontModel again;
  ScriptedHost againHost;
  ASSERT_TRUE(ReadFontFile(saved, again, againHost));
  EXPECT_EQ(again.SubrBodies, model.SubrBodies);
  EXPECT_EQ(again.CharStringBodies, model.CharStringBodies);

  if (HaveProgram("t1lint")) {
    std::string a, b;
    const int statusA = RunProgram({"t1lint", pfb}, &a);
    const int statusB = RunProgram({"t1lint", saved}, &b);
    // Compared with the original's status, not with 0, because an installed font may have
    // complaints of its own.
    EXPECT_EQ(statusB, statusA);
    // The two reports name different paths, so each path becomes "FONT" before they are compared.
    // Each search starts again at the front, so the loop ends only because the replacement does
    // not bring the path back.
    const auto withoutName = [](std::string text, const std::string& name) {
      for (auto at = text.find(name); at != std::string::npos; at = text.find(name)) text.replace(at, name.size(), "FONT");
      return text;
    };
    EXPECT_EQ(withoutName(b, saved), withoutName(a, pfb));
  }
  if (HaveFreeType()) {
    std::string error;
    const auto original = LoadWithFreeType(pfb, &error);
    ASSERT_TRUE(original) << error;
    const auto written = LoadWithFreeType(saved, &error);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(written->PostScriptName, original->PostScriptName);
    EXPECT_EQ(written->GlyphCount, original->GlyphCount);
    EXPECT_TRUE(written->Glyphs == original->Glyphs);
  }
}

// The target's name decides the format, not the file the model came from: a model read from a PFA
// gets segment headers under .pfb and .t1 alike.
TEST_P(RealPfa, SavedUnderAnotherNameIsPfb) {
  FontModel model;
  ScriptedHost host;
  ASSERT_TRUE(ReadFontFile(pfa, model, host));
  for (const std::string name : {"saved.pfb", "saved.t1"}) {
    ASSERT_TRUE(WriteFont(model, TestSettings(), host, dir.File(name)));
    EXPECT_EQ(ReadFileBytes(dir.File(name)).substr(0, 2), "\x80\x01") << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Installed, RealPfa, ::testing::ValuesIn(InstalledType1Fonts()),
                         CaseNameOf<::testing::TestParamInfo<InstalledFont>>);
// On a machine without installed fonts the list is empty, and GoogleTest would otherwise report
// the suite as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealPfa);

}  // namespace
}  // namespace vorn::test
