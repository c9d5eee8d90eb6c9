// ConvertToTokens: every item of the byte format, the errors, keep and
// expand mode, the stack effects expand mode keeps, hint replacements.
#include <gtest/gtest.h>

#include <string>

#include "core/charstring_codec.h"
#include "glyph/interpreter.h"
#include "pack/pack_messages.h"
#include "pack/token_conversion.h"
#include "tests/pack/conversion_fixture.h"

namespace vorn::test {
namespace {

// Drives the byte-to-token conversion through a fixture and compares the token text, the simulated
// stacks, the error code and what the host was told. Raw items are put together byte by byte,
// since a zero byte would end a string literal; longer bodies are written as text and encoded by
// the fixture. Keep mode is judged mainly by its tokens, expand mode also by its stacks, which
// outlive a conversion while the buffer starts anew. Tests that run several bodies clear stacks,
// messages or status where leftovers would change the next result.
std::string Bytes(std::initializer_list<int> list) {
  std::string s;
  for (const int b : list) s += static_cast<char>(b);
  return s;
}

// One item as raw bytes and the text expected for it. The text ends in a space because each token
// is written with one after it; it also names the case when a check fails.
struct ItemCase {
  std::string Body;
  std::string Text;
};

// Every number form and every command byte of the format, in keep mode.
TEST_F(ConversionTest, EveryItemOfTheByteFormat) {
  // A byte from 32 to 246 means itself less 139. From 247 to 250, with a second byte w, it is (v -
  // 247) * 256 + w + 108, so 250 255 gives 768 + 255 + 108 = 1131; 251 to 254 mirror this below
  // zero. 255 leads a signed four-byte value, high byte first, so FF FF 80 1F is -32737. Commands
  // may stand here without operands because keep mode touches no stack.
  const ItemCase cases[] = {
      {Bytes({32}), "-107 "},
      {Bytes({139}), "0 "},
      {Bytes({246}), "107 "},
      {Bytes({247, 0}), "108 "},
      {Bytes({250, 255}), "1131 "},
      {Bytes({251, 0}), "-108 "},
      {Bytes({254, 255}), "-1131 "},
      {Bytes({255, 0, 0, 0x7F, 0xFF}), "32767 "},
      {Bytes({255, 0xFF, 0xFF, 0x80, 0x1F}), "-32737 "},
      {Bytes({255, 0, 0, 0, 5}), "5 "},  // a long form of a small number
      {Bytes({1}), "hstem "},
      {Bytes({3}), "vstem "},
      {Bytes({4}), "vmoveto "},
      {Bytes({5}), "rlineto "},
      {Bytes({6}), "hlineto "},
      {Bytes({7}), "vlineto "},
      {Bytes({8}), "rrcurveto "},
      {Bytes({9}), "closepath "},
      {Bytes({10}), "callsubr "},
      {Bytes({11}), "return "},
      {Bytes({13}), "hsbw "},
      {Bytes({14}), "endchar "},
      {Bytes({21}), "rmoveto "},
      {Bytes({22}), "hmoveto "},
      {Bytes({30}), "vhcurveto "},
      {Bytes({31}), "hvcurveto "},
      {Bytes({12, 0}), "dotsection "},
      {Bytes({12, 1}), "vstem3 "},
      {Bytes({12, 2}), "hstem3 "},
      {Bytes({12, 6}), "seac "},
      {Bytes({12, 7}), "sbw "},
      {Bytes({12, 12}), "div "},
      {Bytes({12, 16}), "callothersubr "},
      {Bytes({12, 17}), "pop "},
      {Bytes({12, 33}), "setcurrentpoint "},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // The table needs both flags: the first keeps calls, so a lone callsubr needs no number, and
    // the second keeps returns, without which the return case would give an empty text.
    EXPECT_EQ(Convert(c.Body, true, true), c.Text);
    EXPECT_TRUE(ok);
  }
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ConversionTest, ReturnsAreKeptOrDropped) {
  EXPECT_EQ(Keep("1 2 rlineto return", true), "1 2 rlineto return ");
  EXPECT_EQ(Keep("1 2 rlineto return", false), "1 2 rlineto ");
}

// The position counts bytes from 1, two to a token: after three tokens it is 1 + 3 * 2 = 7, and
// endchar moves it on to 9.
TEST_F(ConversionTest, WritePositionIsTheNextByte) {
  EXPECT_EQ(conversion->Buffer.WritePosition(), 1);
  Keep("0 500 hsbw");
  EXPECT_EQ(conversion->Buffer.WritePosition(), 7);
  // Appends where the position stands.
  ConvertToTokens(*conversion, Body("endchar"), true, true);
  EXPECT_EQ(conversion->Buffer.WritePosition(), 9);
  EXPECT_EQ(TokensToText(conversion->Buffer.WrittenTokens()), "0 500 hsbw endchar ");
  // Byte 3 is where the second token starts, so just the one token before it still counts as
  // written.
  conversion->Buffer.SetWritePosition(3);
  EXPECT_EQ(TokensToText(conversion->Buffer.WrittenTokens()), "0 ");
  // The pack command's fill: two "?" bytes a token; the position stays.
  conversion->Buffer.Fill('?');
  EXPECT_EQ(conversion->Buffer.WritePosition(), 3);
  EXPECT_EQ(conversion->Buffer.Tokens().size(), 16000u);
  // Both bytes of a token are 0x3F, so the value reads the same in either byte order. The first
  // and the last token show that the fill covers the written part as well as the rest.
  EXPECT_EQ(CharToken(conversion->Buffer.Tokens()[0]), 0x3F3F);
  EXPECT_EQ(CharToken(conversion->Buffer.Tokens()[15999]), 0x3F3F);
}

// Code is both the number in the message and the value of LastError. WrittenBefore also shows
// where a check falls: a bad subroutine number is found before callsubr is written, a bad
// other-subroutine number after callothersubr is.
struct ErrorCase {
  std::string Name;
  std::string Body;
  bool KeepSubrs;
  int Code;
  std::string WrittenBefore;  // the tokens converted before the error
};

TEST_F(ConversionTest, ErrorsStopTheConversionWithTheirCode) {
  // Hex 9C40 is 40000. The item table shows that the five-byte form is accepted at -32737 and
  // 32767; their neighbours -32738 and 32768 fail here with code 2 instead of being cut to 16
  // bits.
  const std::string n40000 = Bytes({255, 0, 0, 0x9C, 0x40});
  const ErrorCase cases[] = {
      {"five-byte 40000", Body("1 2") + n40000 + Body("rlineto"), false, 2, "1 2 "},
      {"five-byte 32768", Bytes({255, 0, 0, 0x80, 0x00}), true, 2, ""},
      {"five-byte -32738", Bytes({255, 0xFF, 0xFF, 0x80, 0x1E}), true, 2, ""},
      {"five-byte cut short", Body("1") + Bytes({255, 0, 0}), true, 2, "1 "},
      {"two-byte cut short", Body("1") + Bytes({247}), true, 2, "1 "},
      {"subr 7 of 5", Body("0 500 hsbw 7 callsubr endchar"), false, 3, "0 500 hsbw 7 "},
      {"subr -1", Body("-1 callsubr"), false, 3, "-1 "},
      {"othersubr 26", Body("0 26 callothersubr"), false, 4, "0 26 callothersubr "},
      {"othersubr 4", Body("0 4 callothersubr"), false, 4, "0 4 callothersubr "},
      {"othersubr 13", Body("0 13 callothersubr"), false, 4, "0 13 callothersubr "},
      {"othersubr 29", Body("0 29 callothersubr"), false, 4, "0 29 callothersubr "},
      {"othersubr -1", Body("0 -1 callothersubr"), false, 4, "0 -1 callothersubr "},
      {"escape 12 5", Body("1") + Bytes({12, 5}), true, 5, "1 "},
      {"escape 12 3", Bytes({12, 3}), false, 5, ""},
      {"escape 12 255", Bytes({12, 255}), true, 5, ""},
      {"escape cut short", Body("1") + Bytes({12}), true, 5, "1 "},
      {"byte 2", Body("1") + Bytes({2}), true, 6, "1 "},
      {"byte 0", Bytes({0}), false, 6, ""},
      {"byte 15", Bytes({15}), true, 6, ""},
      {"byte 20", Bytes({20}), true, 6, ""},
      {"byte 23", Bytes({23}), true, 6, ""},
      {"byte 29", Bytes({29}), true, 6, ""},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Exactly five subroutines, 0 to 4, put both 7 and -1 out of range.
    Subrs({"return", "return", "return", "return", "return"});
    host.messages.clear();
    // The status shares the host's abort request, which the case before left raised. Without this
    // reset the check for a raised request below would prove nothing about the current case.
    host.SetAbortRequested(false);
    EXPECT_EQ(Convert(c.Body, c.KeepSubrs, false), c.WrittenBefore);
    EXPECT_FALSE(ok);
    EXPECT_EQ(static_cast<int>(conversion->LastError), c.Code);
    EXPECT_EQ(conversion->Status.Get(), PackStatus::Aborted);
    EXPECT_TRUE(host.AbortRequested());
    ASSERT_EQ(host.messages.size(), 1u);
    const std::string head = "Cannot pack font program. (Error code " + std::to_string(c.Code) + ")\n\n";
    // The sentence with the code is compared in full; for the one after it a minimum length is
    // enough, so its wording may change without breaking the test.
    EXPECT_EQ(host.messages[0].text.substr(0, head.size()), head);
    EXPECT_GT(host.messages[0].text.size(), head.size() + 10);  // the second sentence
    EXPECT_EQ(host.messages[0].style & mb::IconMask, mb::IconExclamation);
  }
}

// The calls that stop expand mode with codes 3 and 4 pass here as plain tokens. Keep mode follows
// no call, so it needs neither an existing subroutine nor a value on the stack.
TEST_F(ConversionTest, KeepModeNeitherChecksCallsNorOtherSubrs) {
  Subrs({"return", "return", "return", "return", "return"});
  EXPECT_EQ(Keep("7 callsubr 0 26 callothersubr -1 callsubr"), "7 callsubr 0 26 callothersubr -1 callsubr ");
  EXPECT_TRUE(ok);
  EXPECT_TRUE(host.messages.empty());
  // No stack is touched.
  EXPECT_EQ(conversion->Stacks.Operands.Depth(), 0);
}

// Accepted are 0 to 3, 14 to 25, 27 and 28; the numbers bordering the gaps, 4, 13, 26 and 29, are
// refused in the error table. With no arguments given, a stack fault would show in statusHistory,
// which is left unchecked because only the number matters here.
TEST_F(ConversionTest, EveryValidOtherSubrConverts) {
  for (const int k : {0, 1, 2, 3, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28}) {
    SCOPED_TRACE(k);
    conversion->Stacks.Clear();
    Expand("0 " + std::to_string(k) + " callothersubr");
    EXPECT_TRUE(ok);
  }
  EXPECT_TRUE(host.messages.empty());
}

// Shifted is how many values the command takes, counted from the bottom of the operand stack and
// not from its top.
struct EffectCase {
  std::string Command;
  int Shifted;
};

// Seven values, one command: what it leaves on the operand stack.
TEST_F(ConversionTest, ExpandModeShiftsEachCommandsOperands) {
  const EffectCase cases[] = {
      {"hstem", 2},     {"vstem", 2},     {"rmoveto", 2},   {"rlineto", 2},      {"hsbw", 2},
      {"setcurrentpoint", 2}, {"vmoveto", 1}, {"hlineto", 1}, {"vlineto", 1},   {"hmoveto", 1},
      {"rrcurveto", 6}, {"vstem3", 6},    {"hstem3", 6},    {"vhcurveto", 4},    {"hvcurveto", 4},
      {"sbw", 4},       {"seac", 5},      {"closepath", 0}, {"dotsection", 0},   {"endchar", 0},
      {"return", 0},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.Command);
    conversion->Stacks.Clear();
    Expand("1 2 3 4 5 6 7 " + c.Command);
    EXPECT_TRUE(ok);
    ASSERT_EQ(conversion->Stacks.Operands.Depth(), 7 - c.Shifted);
    // From the bottom: what is left is the last values pushed.
    if (c.Shifted < 7) {
      // For rlineto the values 1 and 2 go, so 1 + 2 = 3 is now the lowest. A command that took its
      // operands from the top would leave 1 here.
      EXPECT_EQ(conversion->Stacks.Operands.At(0), 1 + c.Shifted);
    }
  }
  // The greediest commands take six of the seven values, so no case may report an underflow.
  EXPECT_TRUE(host.statusHistory.empty());
}

// Ties go to the even neighbour: 3.5 becomes 4, 2.5 becomes 2 and -3.5 becomes -4. A zero divisor
// gives 0 in place of the two operands, so the 9 below them survives.
TEST_F(ConversionTest, DivPushesTheRoundedQuotientOrZero) {
  Expand("7 2 div");
  EXPECT_EQ(Operands(), (std::vector<double>{4}));
  conversion->Stacks.Clear();
  Expand("5 2 div");
  EXPECT_EQ(Operands(), (std::vector<double>{2}));
  conversion->Stacks.Clear();
  Expand("-7 2 div");
  EXPECT_EQ(Operands(), (std::vector<double>{-4}));
  conversion->Stacks.Clear();
  Expand("9 1 0 div");
  EXPECT_EQ(Operands(), (std::vector<double>{9, 0}));
  // No status report: only stack faults are reported.
  EXPECT_TRUE(host.statusHistory.empty());
}

// Moving the arguments turns their order round: 7 goes first and 9 ends on top. With 9 dropped, 8
// lies above 7, so the two pops push 8 and then 7, the order they had before the call.
TEST_F(ConversionTest, CallothersubrMovesItsArgumentsAndPopBringsThemBack) {
  Expand("9 8 7 3 0 callothersubr");
  EXPECT_EQ(Operands(), (std::vector<double>{}));
  // Other-subroutine 0 drops the flex height; the end point stays for two pops.
  EXPECT_EQ(conversion->Stacks.Other.Depth(), 2);
  // The first argument (9, the height) lay on top.
  Expand("pop pop");
  EXPECT_EQ(Operands(), (std::vector<double>{8, 7}));
  EXPECT_EQ(conversion->Stacks.Other.Depth(), 0);
  // Hint replacement: the number stays for the pop.
  Expand("12 1 3 callothersubr pop");
  EXPECT_EQ(Operands(), (std::vector<double>{8, 7, 12}));
}

TEST_F(ConversionTest, OtherSubrArithmeticAsTheInterpreterDoes) {
  Expand("3 4 2 20 callothersubr pop");  // add
  EXPECT_EQ(Operands(), (std::vector<double>{7}));
  conversion->Stacks.Clear();
  // Subtraction shows that the order survives the move between the stacks: it is the first
  // argument less the second, 10 - 4, and not the reverse.
  Expand("10 4 2 21 callothersubr pop");  // subtract
  EXPECT_EQ(Operands(), (std::vector<double>{6}));
  conversion->Stacks.Clear();
  Expand("3 4 2 22 callothersubr pop");  // multiply
  EXPECT_EQ(Operands(), (std::vector<double>{12}));
  conversion->Stacks.Clear();
  // The arguments are s1 s2 v1 v2, here 5 6 1 1. Equal values test the edge of the comparison: 1
  // <= 1 holds, so 5 is kept.
  Expand("5 6 1 1 4 27 callothersubr pop");  // ifelse: v1 <= v2 keeps s1
  EXPECT_EQ(Operands(), (std::vector<double>{5}));
  conversion->Stacks.Clear();
  Expand("1 2 2 24 callothersubr");  // drops two
  EXPECT_EQ(conversion->Stacks.Other.Depth(), 0);
}

TEST_F(ConversionTest, BlendUsesTheMasters) {
  // The argument count follows the masters: with two of them, one result takes 2 arguments and two
  // results take 4. The base values come first, then the deltas: 10 + 0.5 * 4 = 12 and 20 + 0.5 *
  // 8 = 24.
  font.MasterCount = 2;
  font.WeightVector = {0.5f, 0.5f};
  Expand("10 4 2 14 callothersubr pop");
  EXPECT_EQ(Operands(), (std::vector<double>{12}));
  EXPECT_EQ(conversion->Stacks.Other.Depth(), 0);
  conversion->Stacks.Clear();
  Expand("10 20 4 8 4 15 callothersubr pop pop");
  // Each value with its weighted delta, the first value first.
  EXPECT_EQ(Operands(), (std::vector<double>{12, 24}));
}

// Index 0 is the bottom of the stack, so two lists are equal only if depth, values and order all
// agree.
std::vector<double> Values(const ValueStack& stack) {
  std::vector<double> v;
  for (int i = 0; i < stack.Depth(); ++i) v.push_back(stack.At(i));
  return v;
}

// Without div, whose quotient the conversion keeps whole, expand mode leaves
// the stacks as the interpreter does: the value a call takes is the one the
// drawing takes.
TEST_F(ConversionTest, TheStacksHoldWhatTheInterpretersHold) {
  // With four masters, other-subroutines 14 to 17 take 4, 8, 12 and 16 arguments, as the bodies
  // below pass them. The weights are powers of two, so the blends come out exact and can be
  // compared for equality: 10 + 1 * 0.5 + 2 * 0.125 + 3 * 0.125 = 11.125.
  font.MasterCount = 4;
  font.WeightVector = {0.25, 0.5, 0.125, 0.125};
  // Some bodies leave out the pop so that a result is still on the other stack when the stacks are
  // compared. The second body of large products computes 2700000000 - 1800000000 = 900000000,
  // whose first term does not fit a signed 32-bit integer.
  const char* const bodies[] = {
      "3 4 2 20 callothersubr",
      "10 4 2 21 callothersubr pop",
      "3 4 2 22 callothersubr",
      "7 2 2 23 callothersubr pop",
      "7 0 2 23 callothersubr pop",  // a zero divisor yields 1
      "5 6 1 1 4 27 callothersubr pop 5 6 2 1 4 27 callothersubr pop",
      "1 2 3 3 19 callothersubr 1 2 2 24 callothersubr 25 callothersubr 0 28 callothersubr pop",
      "10 1 2 3 4 14 callothersubr pop",
      "10 20 1 2 3 4 5 6 8 15 callothersubr pop pop",
      "1 2 3 1 2 3 1 2 3 1 2 3 12 16 callothersubr pop pop pop",
      "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 16 17 callothersubr",
      "9 8 7 3 0 callothersubr pop pop 12 1 3 callothersubr 0 1 callothersubr 0 2 callothersubr",
      // Products beyond a billion are still compared and added as they are.
      "30000 30000 2 22 callothersubr pop 2 2 22 callothersubr pop 30000 30000 2 22 callothersubr pop 2 2 22 "
      "callothersubr pop 1 -1 4 27 callothersubr pop",
      "30000 30000 2 22 callothersubr pop 3 2 22 callothersubr pop 30000 30000 2 22 callothersubr pop 2 2 22 "
      "callothersubr pop 2 21 callothersubr pop",
      // Stack faults leave both with the same values.
      "pop 1 2 20 callothersubr pop",
  };
  for (const char* text : bodies) {
    SCOPED_TRACE(text);
    // The interpreter is made anew for each body, so the conversion must start from empty stacks
    // too; values left by the body before would show up as differences.
    conversion->Stacks.Clear();
    Expand(text);
    ASSERT_TRUE(ok);
    Interpreter machine(font);
    machine.Reset();
    machine.RunAnalysis(Body(text), analysis_mode::BoundingBox);
    EXPECT_EQ(Operands(), Values(machine.State().Operands));
    EXPECT_EQ(Values(conversion->Stacks.Other), Values(machine.State().Other));
    EXPECT_EQ(Values(conversion->Stacks.Temp), Values(machine.State().Temp));
  }
}

// Other-subroutine 23 answers a zero divisor with 1, whereas the div command answers with 0.
// Neither counts as an error or a stack fault.
TEST_F(ConversionTest, OtherSubrDivisionByZeroIsNotReported) {
  Expand("7 0 2 23 callothersubr pop");
  EXPECT_TRUE(ok);
  EXPECT_EQ(Operands(), (std::vector<double>{1}));
  EXPECT_TRUE(host.statusHistory.empty());
  EXPECT_TRUE(host.messages.empty());
}

// A stack fault leaves ok true, and the rest of the body is still converted. The history is
// cleared between bodies because front() reads the oldest entry.
TEST_F(ConversionTest, StackFaultsAreReportedAndTheConversionGoesOn) {
  Expand("rlineto 1 2 rlineto");
  EXPECT_TRUE(ok);
  EXPECT_EQ(host.statusHistory.front(), " Stack underflow");
  host.statusHistory.clear();
  Expand("pop");
  EXPECT_EQ(host.statusHistory.front(), " PSStack underflow");
  host.statusHistory.clear();
  std::string many;
  // One value more than the stack holds: the 25th is reported and the depth stays at 24.
  for (int i = 0; i < 25; ++i) many += "1 ";
  conversion->Stacks.Clear();
  Expand(many);
  EXPECT_TRUE(ok);
  EXPECT_EQ(host.statusHistory.front(), " Stack overflow");
  EXPECT_EQ(conversion->Stacks.Operands.Depth(), 24);
}

// --- subroutine calls --------------------------------------------------------

TEST_F(ConversionTest, KeepModeKeepsCallsAsTokens) {
  // Added subroutines follow the standard 0 to 4, so the first one listed is number 5 and the next
  // is 6.
  MoreSubrs({"10 20 rlineto return"});
  EXPECT_EQ(Keep("0 500 hsbw 5 callsubr endchar"), "0 500 hsbw 5 callsubr endchar ");
}

TEST_F(ConversionTest, ExpandModeWritesTheSubroutineInPlaceOfTheCall) {
  // The number is already written as a token when callsubr is met, so expansion takes it back out:
  // 0 500 hsbw 5 shrinks to 0 500 hsbw before 10 20 rlineto follows. Number 6 calls 5, which
  // repeats this one level down.
  MoreSubrs({"10 20 rlineto return", "5 callsubr 30 vlineto return"});
  EXPECT_EQ(Expand("0 500 hsbw 5 callsubr endchar"), "0 500 hsbw 10 20 rlineto endchar ");
  EXPECT_EQ(Expand("0 500 hsbw 5 callsubr endchar", true), "0 500 hsbw 10 20 rlineto return endchar ");
  // Nested.
  EXPECT_EQ(Expand("0 500 hsbw 6 callsubr endchar"), "0 500 hsbw 10 20 rlineto 30 vlineto endchar ");
  EXPECT_TRUE(ok);
  EXPECT_EQ(conversion->Stacks.Operands.Depth(), 0);
}

TEST_F(ConversionTest, HintReplacementThroughSubroutine4BecomesABlock) {
  // First the 4 gives way to the body of subroutine 4, and at that body's own callsubr the tokens
  // 5 1 3 callothersubr pop stand in the buffer. These five are replaced by newhints, the body of
  // subroutine 5 and endhints.
  MoreSubrs({"10 20 hstem return"});
  EXPECT_EQ(Expand("0 500 hsbw 5 4 callsubr 1 2 rmoveto endchar"),
            "0 500 hsbw newhints 10 20 hstem endhints 1 2 rmoveto endchar ");
  EXPECT_EQ(conversion->Stacks.Operands.Depth(), 0);
  EXPECT_EQ(conversion->Stacks.Other.Depth(), 0);
  // With returns: the block's and subroutine 4's.
  EXPECT_EQ(Expand("0 500 hsbw 5 4 callsubr endchar", true),
            "0 500 hsbw newhints 10 20 hstem return endhints return endchar ");
}

TEST_F(ConversionTest, HintReplacementWrittenOutBecomesABlock) {
  // Subroutine 4 is not called here. The tokens before callsubr alone mark the replacement, so
  // both spellings end in the same block.
  MoreSubrs({"10 20 hstem return"});
  EXPECT_EQ(Expand("0 500 hsbw 5 1 3 callothersubr pop callsubr endchar"),
            "0 500 hsbw newhints 10 20 hstem endhints endchar ");
  // Five tokens are enough.
  EXPECT_EQ(Expand("5 1 3 callothersubr pop callsubr"), "newhints 10 20 hstem endhints ");
}

TEST_F(ConversionTest, AnEmptyHintReplacementGivesAnEmptyBlock) {
  MoreSubrs({"return"});
  EXPECT_EQ(Expand("0 500 hsbw 5 4 callsubr endchar"), "0 500 hsbw newhints endhints endchar ");
}

// After the first call the buffer ends in 6 return, so the number of the second call lies behind a
// return. Both must go before 10 20 rlineto is written; a 6 left behind would be a stray operand
// in the output.
TEST_F(ConversionTest, TheNumberOfASubroutineThatOnlyPushedItGoesWithItsReturns) {
  // Subroutine 5 pushes 6; the call after it calls subroutine 6.
  MoreSubrs({"6 return", "10 20 rlineto return"});
  // Four tokens and more: every trailing return, then the number.
  EXPECT_EQ(Expand("0 500 hsbw 5 callsubr callsubr endchar", true), "0 500 hsbw 10 20 rlineto return endchar ");
  // Two or three tokens: returns only while more than one token is left.
  EXPECT_EQ(Expand("5 callsubr callsubr", true), "10 20 rlineto return ");
  EXPECT_EQ(Expand("1 5 callsubr callsubr", true), "1 10 20 rlineto return ");
  // One token: that token.
  EXPECT_EQ(Expand("6 callsubr", true), "10 20 rlineto return ");
}

TEST_F(ConversionTest, TheStacksCarryOverFromBodyToBody) {
  MoreSubrs({"10 20 rlineto return"});
  // The 5 stays on the operand stack while its token is gone with the first buffer. The next body
  // takes the 5 from the stack and must not remove a token that it never wrote.
  Expand("5");
  // Nothing written: nothing to remove before the expansion.
  EXPECT_EQ(Expand("callsubr"), "10 20 rlineto ");
  EXPECT_TRUE(ok);
}

TEST_F(ConversionTest, ASubroutineThatReachesItselfStops) {
  // Each call takes its own number back out before it goes deeper, so this recursion writes
  // nothing and cannot be ended by a full buffer.
  MoreSubrs({"5 callsubr return", "6 callsubr 6 callsubr return"});
  EXPECT_EQ(Expand("5 callsubr").size(), 0u);
  EXPECT_FALSE(ok);
  EXPECT_EQ(conversion->LastError, ConversionError::ExpansionDepth);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, pack_messages::CannotPack(8));
  // Calling itself twice runs out of calls, not only of depth.
  host.messages.clear();
  // The first failure left the abort request raised. Uncleared, it would end the next run after an
  // expanded call without a message, and the limit would go untested.
  conversion->Status.Clear();
  Expand("6 callsubr");
  EXPECT_FALSE(ok);
  EXPECT_EQ(conversion->LastError, ConversionError::ExpansionDepth);
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(ConversionTest, ExpansionBeyondTheBufferStops) {
  // 300 lines of three tokens make 900 tokens, and 20 calls ask for 18000 where the buffer holds
  // 16000. Seventeen bodies fit with 15300 tokens; the eighteenth runs over.
  std::string big;
  for (int i = 0; i < 300; ++i) big += "1 2 rlineto ";
  std::string calls;
  for (int i = 0; i < 20; ++i) calls += "5 callsubr ";
  MoreSubrs({big + "return", calls + "return"});
  Expand("6 callsubr");
  EXPECT_FALSE(ok);
  EXPECT_EQ(conversion->LastError, ConversionError::BufferFull);
  // The buffer is filled to its last token and not beyond, and the error is told once although it
  // arises inside a nested call.
  EXPECT_EQ(conversion->Buffer.Written(), ConversionBuffer::Capacity);
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(ConversionTest, EscStopsAfterTheNextExpandedCall) {
  MoreSubrs({"10 20 rlineto return"});
  host.SetAbortRequested(true);
  EXPECT_EQ(conversion->Status.Get(), PackStatus::Aborted);
  // The request does not cut the subroutine short: its three tokens are written whole, and the
  // conversion stops before 1 2 rlineto. Unlike an error, this stop gives no message.
  EXPECT_EQ(Expand("5 callsubr 1 2 rlineto"), "10 20 rlineto ");
  EXPECT_FALSE(ok);
  EXPECT_TRUE(host.messages.empty());
  conversion->Status.Clear();
  EXPECT_FALSE(host.AbortRequested());
  EXPECT_EQ(conversion->Status.Get(), PackStatus::Running);
}

// Setting any of the end states used here raises the host's abort request, while Get still tells
// which state it was. Clear lowers the request and returns to Running. The numeric values 0, 2 and
// 3 are fixed by this test, so reordering the enum breaks it.
TEST(PackStatusFlag, SharesTheAbortRequest) {
  ScriptedHost host;
  PackStatusFlag status(host);
  EXPECT_TRUE(status.Running());
  status.Set(PackStatus::Finished);
  EXPECT_TRUE(host.AbortRequested());
  EXPECT_EQ(status.Get(), PackStatus::Finished);
  status.Set(PackStatus::TableFull);
  EXPECT_EQ(static_cast<int>(status.Get()), 3);
  status.Clear();
  EXPECT_FALSE(host.AbortRequested());
  EXPECT_EQ(static_cast<int>(PackStatus::Finished), 2);
  EXPECT_EQ(static_cast<int>(PackStatus::Running), 0);
}

}  // namespace
}  // namespace vorn::test
