// The operand handling: the stacks and their faults, div, pop and the
// other-subroutines that compute. Values are reals: div keeps its fraction.
#include <gtest/gtest.h>

#include "glyph/glyph_messages.h"
#include "tests/glyph/machine_fixture.h"

namespace vorn::test {
namespace {

namespace msg = glyph_messages;

TEST(ValueStackTest, ShiftTakesFromTheBottomAndRoomIsReused) {
  ValueStack s;
  for (int i = 1; i <= 24; ++i) ASSERT_TRUE(s.Push(i));
  EXPECT_FALSE(s.Push(25));
  ValueStack::Value v = 0;
  ASSERT_TRUE(s.Shift(v));
  EXPECT_EQ(v, 1);
  // The freed place at the bottom serves the next push.
  ASSERT_TRUE(s.Push(25));
  EXPECT_EQ(s.Depth(), 24);
  EXPECT_EQ(s.At(0), 2);
  EXPECT_EQ(s.Top(), 25);
  ASSERT_TRUE(s.Pop(v));
  EXPECT_EQ(v, 25);
  while (s.Pop(v)) {
  }
  EXPECT_EQ(v, 2);
  EXPECT_FALSE(s.Shift(v));
}

struct StackCase {
  const char* text;
  std::vector<double> stack;  // bottom first
  const char* lastStatus;      // "" when none
};

class StackCases : public MachineTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(StackCases, LeavesTheStackAndReports) {
  Font({}, {});
  Outline(GetParam().text);
  EXPECT_EQ(Operands(), GetParam().stack);
  EXPECT_EQ(host.status, GetParam().lastStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Operands, StackCases,
    ::testing::Values(
        // rmoveto takes 10 and 20 from the bottom; 30 stays.
        StackCase{"10 20 30 rmoveto", {30}, ""},
        StackCase{"1 0 div", {1}, " Division by zero"},
        // div yields the real quotient, as Type 1 defines it.
        StackCase{"7 2 div", {3.5}, ""},
        StackCase{"5 2 div", {2.5}, ""},
        StackCase{"-7 2 div", {-3.5}, ""},
        StackCase{"8 1000 3 div", {8, 1000.0 / 3}, ""},
        StackCase{"58110 1024 div", {56.748046875}, ""},
        StackCase{"1249 2 div 2 div", {312.25}, ""},
        StackCase{"-2147483648 -1 div", {2147483648.0}, ""},  // no 32-bit overflow
        // Results stay within 2^31 in magnitude: products never reach infinity.
        StackCase{"2000000000 1 3 div div -1 2 div div", {-2147483648.0}, ""},
        StackCase{"2000000000 2000000000 2 22 callothersubr pop", {2147483648.0}, ""},
        StackCase{"rmoveto", {}, " Stack underflow"},
        StackCase{"5 div", {0}, " Stack underflow"},
        StackCase{"pop", {0}, " PSStack underflow"},
        // The arguments go to OtherStack, the first one on top; pop brings them back.
        StackCase{"1 2 3 3 99 callothersubr pop pop pop", {1, 2, 3}, ""},
        StackCase{"10 3 2 21 callothersubr pop", {7}, ""},      // subtract: arg1 - arg2
        StackCase{"3 4 2 20 callothersubr pop", {7}, ""},       // add
        StackCase{"3 4 2 22 callothersubr pop", {12}, ""},      // multiply
        StackCase{"7 2 2 23 callothersubr pop", {3.5}, ""},     // divide, as div
        StackCase{"1 3 div 3 2 22 callothersubr pop", {1}, ""},  // fractions carry through
        StackCase{"7 0 2 23 callothersubr pop", {1}, " Division by zero"},
        StackCase{"5 6 2 24 callothersubr", {}, ""},            // two discarded
        StackCase{"5 1 19 callothersubr", {}, ""},              // one discarded
        StackCase{"5 1 25 callothersubr pop", {5}, ""},         // nothing done
        StackCase{"0 28 callothersubr pop", {0}, ""},           // the "random" number in [0, 1) is 0
        StackCase{"10 20 5 5 4 27 callothersubr pop", {10}, ""},  // v1 = v2 keeps s1
        StackCase{"10 20 4 5 4 27 callothersubr pop", {10}, ""},
        StackCase{"10 20 6 5 4 27 callothersubr pop", {20}, ""}));

TEST_F(MachineTest, TheTwentyFifthPushOverflowsAndIsLost) {
  Font({}, {});
  std::string text;
  for (int i = 1; i <= 25; ++i) text += std::to_string(i) + " ";
  Outline(text);
  EXPECT_EQ(host.status, " Stack overflow");
  ASSERT_EQ(Machine().State().Operands.Depth(), 24);
  EXPECT_EQ(Machine().State().Operands.Top(), 24);
}

TEST_F(MachineTest, OtherStackOverflowDropsTheValue) {
  Font({}, {});
  const std::string twelve = "1 2 3 4 5 6 7 8 9 10 11 12 12 99 callothersubr ";
  Outline(twelve + twelve);
  EXPECT_EQ(Machine().State().Other.Depth(), 24);
  EXPECT_FALSE(StatusSeen(" PSStack overflow"));
  Outline(twelve + twelve + "77 1 99 callothersubr");
  EXPECT_TRUE(StatusSeen(" PSStack overflow"));
  EXPECT_EQ(Machine().State().Other.Depth(), 24);
  EXPECT_EQ(Machine().State().Other.Top(), 1);
}

// Every top-level run starts with empty OtherStack and TempStack: what a
// malformed charstring leaves there must not move the one shown after it.
TEST_F(MachineTest, EveryShownCharstringStartsWithEmptyOtherStacks) {
  Font({}, {{"/leaves", "0 500 hsbw 70 50 2 99 callothersubr endchar"},
            {"/uses", "0 500 hsbw pop pop rmoveto 100 0 rlineto endchar"}});
  using Events = std::vector<std::string>;
  const Events alone = Show("/uses").Only({"begin", "line"});
  EXPECT_EQ(alone, (Events{"begin 0 0", "line 100 0"}));
  Show("/leaves");
  EXPECT_EQ(Machine().State().Other.Depth(), 2);
  EXPECT_EQ(Show("/uses").Only({"begin", "line"}), alone);
  Show("/leaves");
  EXPECT_EQ(Display().CharBoundingBox(Ordinal("/uses")), (GlyphBox{0, 0, 100, 0}));
  Show("/leaves");
  options.CharStrFilled = 1;
  ASSERT_TRUE(Show("/uses").filled.has_value());
  EXPECT_EQ(Show("/uses").filled->Points, (std::vector<FillPoint>{{0, 0}, {100, 0}, {0, 0}}));
  options.CharStrFilled = 0;
  Machine().State().Temp.Push(5);
  Show("/uses");
  EXPECT_TRUE(Machine().State().Temp.Empty());
  Show("/leaves");
  EXPECT_EQ(Machine().HsbwWidth(Body("pop pop hsbw endchar")), 0);
}

TEST_F(MachineTest, TempStackFaultsAreMessageBoxes) {
  Font({}, {});
  // A charstring never leaves values on TempStack: fill it by hand after the reset.
  Machine().Reset();
  for (int i = 0; i < 24; ++i) Machine().State().Temp.Push(i);
  RecordingSink sink;
  Machine().RunOutline(Body("10 3 2 21 callothersubr pop"), role::Shown, sink);
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{std::string(msg::TStackOverflow)});
  host.messages.clear();
  Machine().State().Temp.Clear();
  Outline("1 2 1 21 callothersubr");  // one argument: the second pop of OtherStack finds nothing there
  EXPECT_TRUE(StatusSeen(" PSStack underflow"));
}

TEST_F(MachineTest, UnknownOtherSubroutineKeepsItsArguments) {
  Font({}, {});
  Machine().State().Other.Clear();
  Outline("4 5 2 99 callothersubr");
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"callothersubr 99"});
  EXPECT_EQ(Machine().State().Other.Depth(), 2);
  EXPECT_EQ(Machine().State().Other.Top(), 4);
}

TEST_F(MachineTest, AHugeArgumentCountEndsAtOnce) {
  Font({}, {});
  Machine().State().Other.Clear();
  Outline("2000000000 98 callothersubr");
  EXPECT_EQ(Machine().State().Other.Depth(), 24);
  EXPECT_TRUE(StatusSeen(" Stack underflow"));
  EXPECT_TRUE(StatusSeen(" PSStack overflow"));
}

struct BlendCase {
  const char* text;
  std::vector<double> stack;
};

class BlendCases : public MachineTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendCases, WeighsTheDeltasOfTheOtherMasters) {
  Font({}, {});
  font.MasterCount = 2;
  font.AxisCount = 1;
  font.WeightVector = {0.75f, 0.25f};
  Outline(GetParam().text);
  EXPECT_EQ(Operands(), GetParam().stack);
  EXPECT_EQ(host.status, "");
}

INSTANTIATE_TEST_SUITE_P(
    MultipleMaster, BlendCases,
    ::testing::Values(BlendCase{"100 40 2 14 callothersubr pop", {110}},
                      BlendCase{"100 200 40 80 4 15 callothersubr pop pop", {110, 220}},
                      BlendCase{"1 2 3 4 5 6 7 8 8 17 callothersubr pop pop pop pop", {2.25, 3.5, 4.75, 6}},
                      // The blend keeps its fractions, as the other-subroutines compute them.
                      BlendCase{"100 -6 2 14 callothersubr pop", {98.5}},
                      BlendCase{"101 0 -6 0 4 15 callothersubr pop pop", {99.5, 0}},
                      BlendCase{"1 2 3 4 5 6 10 20 30 40 50 60 12 18 callothersubr pop pop pop pop pop pop",
                                {3.5, 7, 10.5, 14, 17.5, 21}}));

TEST_F(MachineTest, FourMastersUseEveryWeight) {
  Font({}, {});
  font.MasterCount = 4;
  font.AxisCount = 2;
  font.WeightVector = {0.25f, 0.25f, 0.25f, 0.25f};
  Outline("100 4 8 12 4 14 callothersubr pop");
  EXPECT_EQ(Operands(), std::vector<double>{106});
}

}  // namespace
}  // namespace vorn::test
