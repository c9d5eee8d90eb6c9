// Bad bodies never crash, hang or read past a body: random bytes through
// every kind of run, with subroutines that are random too.
#include <gtest/gtest.h>

#include <random>

#include "glyph/polygon_sink.h"
#include "tests/glyph/machine_fixture.h"

namespace vorn::test {
namespace {

std::string RandomBody(std::mt19937& rng, std::size_t maxLength) {
  std::uniform_int_distribution<std::size_t> length(0, maxLength);
  // Mostly small numbers and command bytes, so that the bytes do something.
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> command(0, 31);
  std::uniform_int_distribution<int> small(130, 150);
  std::string body;
  const std::size_t n = length(rng);
  while (body.size() < n) {
    const int k = kind(rng);
    if (k < 4) {
      body += static_cast<char>(small(rng));
    } else if (k < 8) {
      body += static_cast<char>(command(rng));
    } else {
      body += static_cast<char>(byte(rng));
    }
  }
  return body;
}

TEST_F(MachineTest, RandomBodiesRunToTheirEnd) {
  std::mt19937 rng(20240613);
  Font({"", "", "", "", "", "", "", ""}, {{"/A", "endchar"}, {"/acute", "endchar"}, {"/B", "endchar"}});
  font.MasterCount = 2;
  font.WeightVector = {0.5f, 0.5f};
  for (int round = 0; round < 300; ++round) {
    for (auto& s : font.SubrBodies) s = RandomBody(rng, 40);
    for (auto& c : font.CharStringBodies) c = RandomBody(rng, 200);
    RecordingSink sink;
    sink.markers = true;
    for (int i = 0; i < font.CharStringCount; ++i) {
      options.CharStrFilled = round % 2;
      options.Subroutines = round % 3 == 0 ? 0 : 1;
      Display().ShowCharstring(i, true, sink);
      Display().CharBoundingBox(i);
      Display().CursorReport(i, 1 + round % 50, sink);
      Machine().HsbwWidth(font.CharStringBodies[static_cast<std::size_t>(i)]);
    }
    Display().ShowSubroutine(round % 8, sink);
    EXPECT_LE(Machine().State().Operands.Depth(), ValueStack::Capacity);
    EXPECT_EQ(Machine().State().Nesting, 0);
  }
}

}  // namespace
}  // namespace vorn::test
