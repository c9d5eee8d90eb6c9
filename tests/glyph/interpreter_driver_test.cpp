// The driver: the end-of-run diagnostics, the code box text, the repeated
// run, showing a subroutine, the cursor report and the width measurement.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/charstring_codec.h"
#include "glyph/glyph_messages.h"
#include "tests/glyph/machine_fixture.h"

namespace vorn::test {
namespace {

namespace msg = glyph_messages;
using Events = std::vector<std::string>;

// Tests call these by position, so the order is fixed: 0 and 1 place endchar before the last
// bytes, 2 moves by 10 10, 3 calls 2, and 4 has no return. A new subroutine goes at the end, and
// index 9 has to stay missing for the CodeText cases.
const std::vector<std::string> DriverSubrs = {
    "endchar return", "endchar 5 5 rmoveto return", "10 10 rmoveto return", "2 callsubr return", "10 10 rmoveto",
};

struct EndcharCase {
  const char* text;
  const char* status;
};

class EndcharCheck : public MachineTest, public ::testing::WithParamInterface<EndcharCase> {};

TEST_P(EndcharCheck, JudgesTheTrailingBytes) {
  Font(DriverSubrs, {{"/E", GetParam().text}});
  Show("/E");
  EXPECT_EQ(host.status, GetParam().status);
}

// After endchar a single return is accepted, while drawing or a second endchar is not. Subroutine
// 0 ends in "endchar return" and passes; subroutine 1 has a move after its endchar and fails. In
// the last case the call is not the final command, so the charstring's own endchar decides.
INSTANTIATE_TEST_SUITE_P(
    Diagnostics, EndcharCheck,
    ::testing::Values(EndcharCase{"0 500 hsbw endchar", ""},
                      EndcharCase{"0 500 hsbw endchar return", ""},
                      EndcharCase{"0 500 hsbw 10 10 rmoveto endchar 20 0 rlineto", " 'endchar' not allowed there"},
                      EndcharCase{"0 500 hsbw endchar endchar", " 'endchar' not allowed there"},
                      EndcharCase{"0 500 hsbw 10 10 rmoveto", " 'endchar' not found"},
                      // Ending with a call, the charstring is judged by the subroutine's last bytes.
                      EndcharCase{"0 500 hsbw 0 callsubr", ""},
                      EndcharCase{"0 500 hsbw 1 callsubr", " 'endchar' not allowed there"},
                      EndcharCase{"0 500 hsbw 2 callsubr endchar", ""}));

// rmoveto takes two of the three operands, so one value is still there at endchar. The run counts
// it for the status and then empties the stack.
TEST_F(MachineTest, ValuesLeftOnTheStackAreCountedAndCleared) {
  Font({}, {{"/V", "0 500 hsbw 10 20 30 rmoveto endchar"}});
  Show("/V");
  EXPECT_EQ(host.status, " 1 value(s) remained in BuildChar stack");
  EXPECT_TRUE(Machine().State().Operands.Empty());
}

TEST_F(MachineTest, WithoutTheCharacterViewNothingRunsAndNothingIsJudged) {
  Font({}, {{"/V", "0 500 hsbw 10 10 rmoveto 5 0 rlineto endchar"}});
  options.Character = 0;
  const RecordingSink sink = Show("/V");
  EXPECT_TRUE(sink.Only({"line", "width"}).empty());
  EXPECT_EQ(host.status, "");
}

struct TextCase {
  int subroutinesView;
  const char* text;
  const char* code;
};

class CodeText : public MachineTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(CodeText, IsTheCommandTextOfTheBody) {
  Font(DriverSubrs, {{"/T", GetParam().text}});
  options.Subroutines = GetParam().subroutinesView;
  EXPECT_EQ(Show("/T").code, GetParam().code);
}

// With the view on, a call stays a plain call. With it off, the text gains a length prefix and
// each body that runs is inlined between >>> and <<<, nested calls included. Len counts encoded
// bytes, not words: 0, hsbw, 2, callsubr and endchar take one each and 500 takes two, which makes
// 7. The sbw case sits on the encoding limits: 107 fits one byte, -108 and -1131 need two, 1132
// needs five.
INSTANTIATE_TEST_SUITE_P(
    Views, CodeText,
    ::testing::Values(TextCase{1, "0 500 hsbw 2 callsubr endchar", "0 500 hsbw 2 callsubr endchar "},
                      TextCase{1, "-1131 1132 -108 107 sbw endchar", "-1131 1132 -108 107 sbw endchar "},
                      TextCase{0, "0 500 hsbw 2 callsubr endchar",
                               "Len=7 Code: 0 500 hsbw 2 callsubr  >>> 10 10 rmoveto return  <<< endchar "},
                      TextCase{0, "0 500 hsbw 3 callsubr endchar",
                               "Len=7 Code: 0 500 hsbw 3 callsubr  >>> 2 callsubr  >>> 10 10 rmoveto return  <<< "
                               "return  <<< endchar "},
                      // An empty or missing subroutine is not run, so nothing is inlined.
                      TextCase{0, "0 500 hsbw 9 callsubr endchar", "Len=7 Code: 0 500 hsbw 9 callsubr endchar "}));

// The outline run writes the same words and spacing as DecodeCharString,
// faulty bodies included.
TEST_F(MachineTest, TheOutlineTextAgreesWithTheDecoderOnOddBodies) {
  Font(DriverSubrs, {});
  // The lengths are explicit because a zero byte would otherwise end the literal. The fifth body
  // holds the largest and smallest five-byte numbers, 2147483647 and -2147483648, followed by div.
  const std::vector<std::string> bodies = {
      std::string("\x8b\xf8", 2),                  // a two-byte number cut short
      std::string("\x8b\x0c", 2),                  // an escape cut short
      std::string("\xff\x00\x00", 3),              // a five-byte number cut short
      std::string("\x00\x02\x0f\x1d\x0c\x03", 6),  // unnamed commands and escapes
      std::string("\xff\x7f\xff\xff\xff\xff\x80\x00\x00\x00\x0c\x0c", 12),
      std::string(),
  };
  for (const std::string& body : bodies) {
    RecordingSink sink;
    // One machine serves every body, so it is reset first; otherwise operands left by a truncated
    // body could reach the next run.
    Machine().Reset();
    Machine().RunOutline(body, role::Shown, sink);
    EXPECT_EQ(sink.code, DecodeCharString(body)) << ToHex(body);
  }
}

TEST_F(MachineTest, TheOutlineTextAgreesWithTheDecoderOnEveryGlyphOfARealFont) {
  const std::string path = std::string(RealFontFolder) + "NimbusRoman-Regular.pfb";
  // The font is optional on a test machine: without it the test is skipped rather than failed.
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed";
  ASSERT_TRUE(ReadRealFont(path, font, host));
  for (int i = 0; i < font.CharStringCount; ++i) {
    RecordingSink sink;
    Display().ShowCharstring(i, true, sink);
    // Stops at the first glyph that differs and prints its line in the font; glyph i stands i + 1
    // lines after CharStringsLine.
    ASSERT_EQ(sink.code, DecodeCharString(font.CharStringBodies[static_cast<std::size_t>(i)]))
        << font.LineText(font.CharStringsLine + 1 + i);
  }
}

TEST_F(MachineTest, AWidthBoxThatDoesNotFitRepeatsTheRunOnce) {
  Font({}, {{"/W", "0 500 hsbw 10 10 rmoveto 5 0 rlineto endchar"}});
  RecordingSink sink;
  // The sink refuses the width on every run, so each run ends at hsbw, before the move and the
  // line. Two width events prove a single repeat, and the code text is that of one run, not two
  // joined. The request must be cleared in the result even though the width still does not fit.
  sink.widthFits = false;
  const RunResult shown = Display().ShowCharstring(0, true, sink);
  EXPECT_EQ(sink.Only({"width", "line"}), (Events{"width 0 0 0 0 500", "width 0 0 0 0 500"}));
  EXPECT_EQ(sink.code, "0 500 hsbw ");
  EXPECT_FALSE(shown.RepeatRequested);
}

TEST_F(MachineTest, ShowingASubroutineChecksItsReturn) {
  Font(DriverSubrs, {});
  RecordingSink sink;
  // No hsbw runs here, so the subroutine starts at the origin and its move ends at 10 10.
  Display().ShowSubroutine(2, sink);
  EXPECT_EQ(sink.code, "10 10 rmoveto return ");
  EXPECT_EQ(sink.Only({"move"}), Events{"move 10 10"});
  EXPECT_EQ(host.status, "");
  // The same sink is used again: the code text is replaced, not appended to. Subroutine 4 lacks a
  // return, which sets the status.
  Display().ShowSubroutine(4, sink);
  EXPECT_EQ(sink.code, "10 10 rmoveto ");
  EXPECT_EQ(host.status, msg::SubrOfNoReturn);
}

TEST_F(MachineTest, NoAccentNudgeInAMultipleMasterFont) {
  Font({}, {{"/A", "0 500 hsbw endchar"}, {"/acute", "0 300 hsbw endchar"}, {"/Aacute", "0 500 hsbw 0 0 0 65 194 seac"}});
  Show("/Aacute");
  EXPECT_EQ(host.status, msg::NudgeAccent);
  // Cleared so that the empty status checked below shows that the second run set nothing.
  host.SetStatus("");
  font.MasterCount = 2;
  Show("/Aacute");
  EXPECT_EQ(host.status, "");
}

// The byte is counted from 1 in the encoded charstring; cursorSubr is -1 when the command under
// the cursor is not a call.
struct CursorCase {
  int byte;
  Events events;
  int cursorSubr;
  const char* status;
};

class CursorReport : public MachineTest, public ::testing::WithParamInterface<CursorCase> {};

// Bytes of /C: 1 "0", 2-3 "500", 4 hsbw, 5 "10", 6 "10", 7 rmoveto, 8 "2",
// 9 callsubr, 10 "20", 11 "0", 12 rlineto, 13 endchar.
TEST_P(CursorReport, StopsAtTheCommandUnderTheCursor) {
  Font(DriverSubrs, {{"/C", "0 500 hsbw 10 10 rmoveto 2 callsubr 20 0 rlineto endchar"}});
  RecordingSink sink;
  Display().CursorReport(0, GetParam().byte, sink);
  EXPECT_EQ(sink.Only({"note", "highlight", "move", "begin", "line", "close"}), GetParam().events);
  EXPECT_EQ(Display().CursorSubr(), GetParam().cursorSubr);
  EXPECT_EQ(host.status, GetParam().status);
}

// The stack is noted before the command runs, so a call still shows its subroutine number. What
// the command itself produces lies between highlight on and off, and nothing after it is drawn. At
// byte 12 this includes the begin, because the first line opens the subpath; at byte 13 the stack
// is empty, shown as |--, and endchar closes the open subpath back to 20 20.
INSTANTIATE_TEST_SUITE_P(
    Positions, CursorReport,
    ::testing::Values(
        CursorCase{9,
                   {"move 10 10", "note Stack:  2  ", "note Subr 2: 10 10 rmoveto return ", "highlight on",
                    "move 20 20", "highlight off"},
                   2,
                   " Expound subr: Alt+X   Jump to subr: Alt+J"},
        // On a number the report stops at the command that uses it.
        CursorCase{8,
                   {"move 10 10", "note Stack:  2  ", "note Subr 2: 10 10 rmoveto return ", "highlight on",
                    "move 20 20", "highlight off"},
                   2,
                   " Expound subr: Alt+X   Jump to subr: Alt+J"},
        CursorCase{12,
                   {"move 10 10", "move 20 20", "note Stack:  20  0  ", "highlight on", "begin 20 20", "line 40 20",
                    "highlight off"},
                   -1,
                   ""},
        CursorCase{13,
                   {"move 10 10", "move 20 20", "begin 20 20", "line 40 20", "note Stack:  |--", "highlight on",
                    "close 20 20", "highlight off"},
                   -1,
                   ""}));

TEST_F(MachineTest, TheCursorOnSeacOffersDecompose) {
  Font({}, {{"/A", "0 500 hsbw endchar"}, {"/acute", "0 300 hsbw endchar"}, {"/Aacute", "0 500 hsbw 0 0 0 65 194 seac"}});
  RecordingSink sink;
  // Byte 11 is the first byte of seac: 500 and 194 take two bytes each, the other numbers and hsbw
  // one, so ten bytes come before it.
  Display().CursorReport(Ordinal("/Aacute"), 11, sink);
  EXPECT_EQ(host.status, msg::DecomposeHint);
  EXPECT_EQ(Display().LastSeac().BaseIndex, Ordinal("/A"));
  EXPECT_EQ(Display().LastSeac().AccentIndex, Ordinal("/acute"));
}

TEST_F(MachineTest, TheWidthComesFromAnHsbwInTheFirstFiftyBytes) {
  Font({}, {});
  EXPECT_EQ(Machine().HsbwWidth(Body("0 500 hsbw 10 10 rmoveto endchar")), 500);
  EXPECT_EQ(Machine().HsbwWidth(Body("10 10 rmoveto endchar")), std::nullopt);
  std::string late;
  // Fifty one-byte numbers push the hsbw past the searched range. The result is then nullopt,
  // which keeps "no width found" apart from a width of 0.
  for (int i = 0; i < 50; ++i) late += "1 ";
  EXPECT_EQ(Machine().HsbwWidth(Body(late + "0 600 hsbw endchar")), std::nullopt);
  EXPECT_EQ(Machine().HsbwWidth({}), std::nullopt);
}

}  // namespace
}  // namespace vorn::test
