// Lookups by glyph name in a font that defines a name twice find the
// definition that prints, the last one: seac parts and bounding boxes.
#include <gtest/gtest.h>

#include "tests/glyph/machine_fixture.h"

namespace vorn::test {
namespace {

class LookupByName : public MachineTest {
 protected:
  void SetUp() override {
    Font({}, {{"/A", "0 500 hsbw 0 0 rmoveto 100 0 rlineto 0 100 rlineto closepath endchar"},
              {"/acute", "0 300 hsbw 0 0 rmoveto 50 0 rlineto 0 50 rlineto closepath endchar"},
              {"/A", "0 600 hsbw 0 0 rmoveto 300 0 rlineto 0 400 rlineto closepath endchar"},
              {"/Aacute", "0 600 hsbw 0 0 0 65 194 seac"}});
  }
};

TEST_F(LookupByName, TheLastDefinitionIsFound) {
  EXPECT_EQ(font.FindCharStringLine("/A"), font.CharStringsLine + 3);
  EXPECT_EQ(font.FindCharStringLine("/acute"), font.CharStringsLine + 2);
}

TEST_F(LookupByName, SeacTakesTheLastBase) {
  Show("/Aacute");
  EXPECT_EQ(Display().LastSeac().BaseIndex, 2);
  EXPECT_EQ(Display().LastSeac().AccentIndex, 1);
}

TEST_F(LookupByName, BoundingBoxByNameIsTheLastDefinitions) {
  const GlyphBox byName = Display().CharBoundingBox(-1, "/A");
  EXPECT_EQ(byName, Display().CharBoundingBox(2));
  EXPECT_NE(byName, Display().CharBoundingBox(0));
}

}  // namespace
}  // namespace vorn::test
