/*
 * These tests pin the conversion of Type 1 charstrings between bytes, words, hex and encrypted
 * font entries. They build up from single numbers and command names to whole bodies, then to
 * entries under the charstring and eexec ciphers. Messages go to a scripted host that records
 * them, so a test can check both the result and what the user was told. The last part runs the
 * same functions over installed fonts, with t1disasm as an independent reader, and skips when the
 * tools or fonts are absent.
 */
#include "core/charstring_codec.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/host.h"
#include "tests/core/type1_sample_font.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

using test::ScriptedHost;

// Builds a byte string from values 0 to 255. Zero bytes are kept, which a plain string literal
// would lose at its first zero.
std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// --- numbers -------------------------------------------------------------------

struct NumberCase {
  int32_t value;
  std::string bytes;
};

// Each case is used in both directions, so an encoder and a decoder that share a mistake still
// fail against the fixed bytes.
class NumberEncoding : public testing::TestWithParam<NumberCase> {};

// One byte holds v + 139. Two bytes hold the distance from 108: 500 - 108 = 392 = 1 * 256 + 136,
// giving 247 + 1 and 136; negative values count from 251 in the same way. Anything beyond 1131 is
// 255 and four bytes, highest first, in two's complement, so -1132 ends in 251, 148. The smallest
// value is written as a subtraction because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, NumberEncoding,
    testing::Values(NumberCase{0, B({139})}, NumberCase{107, B({246})}, NumberCase{-107, B({32})},
                    NumberCase{108, B({247, 0})}, NumberCase{-108, B({251, 0})}, NumberCase{500, B({248, 136})},
                    NumberCase{1131, B({250, 255})}, NumberCase{-1131, B({254, 255})},
                    NumberCase{1132, B({255, 0, 0, 4, 108})}, NumberCase{-1132, B({255, 255, 255, 251, 148})},
                    NumberCase{2147483647, B({255, 127, 255, 255, 255})},
                    NumberCase{-2147483647 - 1, B({255, 128, 0, 0, 0})}));

TEST_P(NumberEncoding, EncodesShortestAndDecodesBack) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(ToHex(EncodeNumber(c.value)), ToHex(c.bytes));
  ScriptedHost host;
  // The extra 14 behind the number must stay unread; Length has to cover the number alone.
  const DecodedNumber d = DecodeNumber(c.bytes + B({14}), host);
  EXPECT_EQ(d.Value, c.value);
  EXPECT_EQ(d.Length, c.bytes.size());
  EXPECT_TRUE(host.messages.empty());
}

// The range runs past 1131 on both sides, so each change of length, at 107/108 and at 1131/1132,
// is crossed for positive and negative values.
TEST(NumberEncoding, EveryValueOfTheShortFormsRoundTrips) {
  ScriptedHost host;
  for (int32_t v = -1300; v <= 1300; ++v) {
    const std::string bytes = EncodeNumber(v);
    const std::size_t expected = (v >= -107 && v <= 107) ? 1 : (v >= -1131 && v <= 1131) ? 2 : 5;
    ASSERT_EQ(bytes.size(), expected) << v;
    const DecodedNumber d = DecodeNumber(bytes, host);
    ASSERT_EQ(d.Value, v);
    ASSERT_EQ(d.Length, expected);
  }
  EXPECT_TRUE(host.messages.empty());
}

struct BadNumberCase {
  std::string bytes;
  std::string message;
  // Bytes used up. A byte that cannot start a number costs 1, so reading can go on behind it; a
  // number cut short costs all that is left, 3 for {255, 0, 0}.
  std::size_t length;
};

class InvalidNumber : public testing::TestWithParam<BadNumberCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, InvalidNumber,
                         testing::Values(BadNumberCase{B({13, 139}), "Invalid number: 13", 1},
                                         BadNumberCase{B({12, 6}), "Invalid number: 12", 1},
                                         BadNumberCase{B({0}), "Invalid number: 0", 1},
                                         BadNumberCase{B({31}), "Invalid number: 31", 1},
                                         // cut short by the end: never read past it
                                         BadNumberCase{B({247}), "Invalid number: 247", 1},
                                         BadNumberCase{B({255, 0, 0}), "Invalid number: 255", 3}));

// A bad number is not fatal: the value becomes 0, and exactly one message names the first byte.
TEST_P(InvalidNumber, IsReportedAsZero) {
  ScriptedHost host;
  const DecodedNumber d = DecodeNumber(GetParam().bytes, host);
  EXPECT_EQ(d.Value, 0);
  EXPECT_EQ(d.Length, GetParam().length);
  ASSERT_EQ(host.MessageTexts(), std::vector<std::string>{GetParam().message});
  EXPECT_EQ(host.messages[0].style & mb::IconMask, mb::IconExclamation);
}

// Nothing to read is no error. The length is 0, so a loop that advances by Length has to test for
// the end itself.
TEST(InvalidNumber, EmptyBytesUseNothing) {
  ScriptedHost host;
  const DecodedNumber d = DecodeNumber("", host);
  EXPECT_EQ(d.Value, 0);
  EXPECT_EQ(d.Length, 0u);
  EXPECT_TRUE(host.messages.empty());
}

// --- words ---------------------------------------------------------------------

struct WordCase {
  std::string word;
  NumberWord kind;
  // 0 unless the kind is Number.
  int32_t value;
};

// The rule for zero is the odd one: 0, 00 and 000 are numbers, but -0, +0, 0.0 and &H0 are not.
// What counts is the value before rounding, so 0.4 is a number that rounds to 0, while 1e-400
// vanishes to zero and is refused.
class NumberWords : public testing::TestWithParam<WordCase> {};

// Reading stops at the first character that does not fit, so 12abc is 12 and 7e+ is 7. Halves go
// to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is tested after rounding, so
// 2147483646.5 becomes 2147483646 and passes, while 2147483647.5 rounds up and is out of range. &H
// and &O values that fit 16 bits are signed: &HFFFF is -1, but &H10000 is 65536.
INSTANTIATE_TEST_SUITE_P(
    ValRules, NumberWords,
    testing::Values(
        WordCase{"0", NumberWord::Number, 0}, WordCase{"00", NumberWord::Number, 0},
        WordCase{"000", NumberWord::Number, 0}, WordCase{"-0", NumberWord::NotANumber, 0},
        WordCase{"+0", NumberWord::NotANumber, 0}, WordCase{"0.0", NumberWord::NotANumber, 0},
        WordCase{"&H0", NumberWord::NotANumber, 0}, WordCase{"1.5", NumberWord::Number, 2},
        WordCase{"2.5", NumberWord::Number, 2}, WordCase{"3.5", NumberWord::Number, 4},
        WordCase{"-1.5", NumberWord::Number, -2}, WordCase{"-2.5", NumberWord::Number, -2},
        WordCase{"2.51", NumberWord::Number, 3}, WordCase{"0.5", NumberWord::Number, 0},
        WordCase{".7", NumberWord::Number, 1}, WordCase{"0.4", NumberWord::Number, 0},
        WordCase{"12abc", NumberWord::Number, 12}, WordCase{"+5", NumberWord::Number, 5},
        WordCase{"--5", NumberWord::NotANumber, 0}, WordCase{"-", NumberWord::NotANumber, 0},
        WordCase{".", NumberWord::NotANumber, 0}, WordCase{"1e3", NumberWord::Number, 1000},
        WordCase{"1E+2", NumberWord::Number, 100}, WordCase{"25e-1", NumberWord::Number, 2},
        WordCase{"1D2", NumberWord::Number, 100}, WordCase{"1e", NumberWord::Number, 1},
        WordCase{"7e+", NumberWord::Number, 7}, WordCase{"1.5.5", NumberWord::Number, 2},
        WordCase{"&HFF", NumberWord::Number, 255}, WordCase{"&hff", NumberWord::Number, 255},
        WordCase{"&H7FFF", NumberWord::Number, 32767}, WordCase{"&HFFFF", NumberWord::Number, -1},
        WordCase{"&H8000", NumberWord::Number, -32768}, WordCase{"&H10000", NumberWord::Number, 65536},
        WordCase{"&HFFFFFFFF", NumberWord::Number, -1}, WordCase{"&H1G", NumberWord::Number, 1},
        WordCase{"&O17", NumberWord::Number, 15}, WordCase{"&o177777", NumberWord::Number, -1},
        WordCase{"&O8", NumberWord::NotANumber, 0}, WordCase{"&", NumberWord::NotANumber, 0},
        // a tab does not separate words, and Val skips it inside a number
        WordCase{"1\t2", NumberWord::Number, 12}, WordCase{"\t5", NumberWord::Number, 5},
        WordCase{"2147483647", NumberWord::Number, 2147483647},
        WordCase{"-2147483648", NumberWord::Number, -2147483647 - 1},
        WordCase{"2147483648", NumberWord::OutOfRange, 0}, WordCase{"-2147483649", NumberWord::OutOfRange, 0},
        WordCase{"2147483647.5", NumberWord::OutOfRange, 0},
        WordCase{"2147483646.5", NumberWord::Number, 2147483646}, WordCase{"1e400", NumberWord::OutOfRange, 0},
        WordCase{"1e99999999999999999999", NumberWord::OutOfRange, 0},
        WordCase{"99999999999999999999999", NumberWord::OutOfRange, 0},
        WordCase{"&H100000000", NumberWord::OutOfRange, 0},
        WordCase{"1e-400", NumberWord::NotANumber, 0}, WordCase{"hsbw", NumberWord::NotANumber, 0},
        WordCase{"endchar", NumberWord::NotANumber, 0}, WordCase{"e5", NumberWord::NotANumber, 0}));

TEST_P(NumberWords, ReadLikeVal) {
  // The start value appears in no case, so the check below also shows that value is set to 0 when
  // the word is refused.
  int32_t value = 12345;
  EXPECT_EQ(ParseNumberWord(GetParam().word, value), GetParam().kind) << GetParam().word;
  EXPECT_EQ(value, GetParam().value) << GetParam().word;
}

// --- commands ------------------------------------------------------------------

TEST(CommandTable, EveryNameMapsToItsCodeAndBack) {
  // Walks the table itself, so a command added there is tested without a change here. A name
  // entered twice, or two names for one code, would break the way back.
  for (const auto& entry : CharStringCommands) {
    EXPECT_EQ(FindCommand(entry.Name), entry.Command) << entry.Name;
    EXPECT_EQ(CommandName(entry.Command), entry.Name);
    const std::string bytes = CommandBytes(entry.Command);
    // An escaped command takes two bytes, 12 and its own code; the others take one.
    EXPECT_EQ(bytes.size(), entry.Command.Escape ? 2u : 1u);
    EXPECT_EQ(DecodeCharString(bytes), std::string(entry.Name) + " ");
    // The reader is checked apart from the text form, since it hands out items and not words.
    CharStringReader reader(bytes);
    EXPECT_EQ(ItemCommand(reader.Next()), entry.Command);
  }
}

TEST(CommandTable, NamesAreCaseSensitiveAndComplete) {
  EXPECT_FALSE(FindCommand("HSBW"));
  EXPECT_FALSE(FindCommand("Hsbw"));
  EXPECT_FALSE(FindCommand("???"));
  EXPECT_FALSE(FindCommand(""));
  EXPECT_EQ(FindCommand("seac"), cmd::Seac);
  EXPECT_EQ(CommandBytes(cmd::Seac), B({12, 6}));
  EXPECT_EQ(CommandBytes(cmd::SetCurrentPoint), B({12, 33}));
  // Codes without a name.
  for (int code : {0, 2, 12, 15, 16, 17, 18, 19, 20, 23, 24, 25, 26, 27, 28, 29})
    EXPECT_TRUE(CommandName({false, static_cast<uint8_t>(code)}).empty()) << code;
  // These are the second bytes of escape pairs. The escape byte 12 stands in the list above
  // because it has no name of its own.
  for (int code : {3, 4, 5, 8, 11, 13, 32, 255})
    EXPECT_TRUE(CommandName({true, static_cast<uint8_t>(code)}).empty()) << code;
}

// --- decoding ------------------------------------------------------------------

struct DecodeCase {
  std::string body;
  std::string text;
};

class Decoding : public testing::TestWithParam<DecodeCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, Decoding,
    testing::Values(DecodeCase{B({139, 248, 136, 13, 14}), "0 500 hsbw endchar "}, DecodeCase{"", ""},
                    DecodeCase{B({32, 246}), "-107 107 "}, DecodeCase{B({255, 255, 255, 255, 255}), "-1 "},
                    DecodeCase{B({12, 3}), "??? "}, DecodeCase{B({12, 3, 14}), "??? endchar "},
                    DecodeCase{B({0, 2, 15, 20, 23, 29}), "??? ??? ??? ??? ??? ??? "},
                    DecodeCase{B({139, 12, 6}), "0 seac "}, DecodeCase{B({12, 33, 12, 12}), "setcurrentpoint div "},
                    // an item that the end of the body cuts short gives "???"
                    DecodeCase{B({139, 12}), "0 ??? "}, DecodeCase{B({247}), "??? "},
                    DecodeCase{B({139, 254}), "0 ??? "}, DecodeCase{B({255, 1, 2, 3}), "??? "},
                    DecodeCase{B({255}), "??? "}));

// Every item carries its own blank, so an empty body gives an empty text and not a lone blank.
TEST_P(Decoding, WritesEveryItemWithOneBlank) { EXPECT_EQ(DecodeCharString(GetParam().body), GetParam().text); }

TEST(Decoding, GrowsBeyondTheOldTextBuffer) {
  // A full body slot of callsubr commands decodes to 54000 characters.
  std::string body;
  for (int i = 0; i < 6000; ++i) body += static_cast<char>(10);  // callsubr, 9 characters each
  // Each command takes 8 letters and a blank, so the text is nine times as long as the body.
  const std::string text = DecodeCharString(body);
  EXPECT_EQ(text.size(), 6000u * 9u);
  EXPECT_EQ(text.substr(0, 18), "callsubr callsubr ");
}

TEST(Decoding, ReaderNeverReadsPastTheBody) {
  // The body is a view into a larger buffer; bytes past it must not be seen.
  const std::string buffer = B({139, 255, 0, 0, 1, 0, 14});
  EXPECT_EQ(DecodeCharString(std::string_view(buffer).substr(0, 3)), "0 ??? ");
  CharStringReader reader(std::string_view(buffer).substr(0, 1));
  reader.Next();
  ASSERT_TRUE(reader.AtEnd());
  // Reading at the end is allowed and gives a truncated item of length 0, so it never moves the
  // position.
  const CharStringItem past = reader.Next();
  EXPECT_EQ(past.kind, CharStringItem::Kind::Truncated);
  EXPECT_EQ(past.length, 0u);
}

// --- encoding ------------------------------------------------------------------

struct EncodeCase {
  std::string text;
  std::string hex;         // expected body; empty with an error
  std::string message;     // expected message, empty when none
  std::string normalized;  // the text afterwards (selection length 0)
};

class Encoding : public testing::TestWithParam<EncodeCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, Encoding,
    testing::Values(
        EncodeCase{"0 500 hsbw endchar", "8BF8880D0E", "", "0 500 hsbw endchar "},
        EncodeCase{"0 500 hsbw 0 callsubr endchar", "8BF8880D8B0A0E", "", "0 500 hsbw 0 callsubr endchar "},
        EncodeCase{"   0 500  hsbw   ", "8BF8880D", "", "0 500  hsbw "},
        EncodeCase{"0 500\r\nhsbw\nendchar\r\n", "8BF8880D0E", "", "0 500\r\nhsbw\nendchar\r\n "},
        EncodeCase{"", "", "", " "}, EncodeCase{"    ", "", "", " "},
        EncodeCase{"00 1.5 2.5 seac", "8B8D8D0C06", "", "00 1.5 2.5 seac "},
        EncodeCase{"0 -0 hsbw", "", "Unknown charstring command: '-0'", "0 -0 hsbw "},
        EncodeCase{"0 500 HSBW", "", "Unknown charstring command: 'HSBW'", "0 500 HSBW "},
        EncodeCase{"0 500 hsbw ???", "", "Unknown charstring command: '?\?\?'", "0 500 hsbw ??? "},
        // a tab does not separate words
        // ... so "500<tab>hsbw" is one word, read as the number 500
        EncodeCase{"0 500\thsbw", "8BF888", "", "0 500\thsbw "},
        EncodeCase{"hsbw\tendchar", "", "Unknown charstring command: 'hsbw\tendchar'", "hsbw\tendchar "},
        EncodeCase{"0 4294967296 hsbw", "", "Number out of range: '4294967296'", "0 4294967296 hsbw "},
        EncodeCase{"1e400", "", "Number out of range: '1e400'", "1e400 "},
        EncodeCase{"-2147483648 2147483647", "FF80000000FF7FFFFFFF", "", "-2147483648 2147483647 "}));

TEST_P(Encoding, EncodesOrRefuses) {
  const EncodeCase& c = GetParam();
  ScriptedHost host;
  std::string text = c.text;
  // The text is changed in place. The two numbers are the caret and the selection length; with a
  // length of 0 no caret byte is looked up, so both caret results have to be 0.
  const CharStringEncoding result = EncodeCharString(text, 0, 0, host);
  EXPECT_EQ(ToHex(result.Body), c.hex);
  EXPECT_EQ(text, c.normalized);
  EXPECT_EQ(result.CaretNumberByte, 0);
  EXPECT_EQ(result.CaretCommandByte, 0);
  if (c.message.empty()) {
    EXPECT_TRUE(result.Ok);
    EXPECT_TRUE(host.messages.empty());
  } else {
    EXPECT_FALSE(result.Ok);
    ASSERT_EQ(host.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(host.messages[0].style & mb::IconMask, mb::IconExclamation);
  }
}

// foo and bar are both unknown, yet only foo is reported: one mistake gives one message, and the
// valid 0 between them leaves nothing in the body.
TEST(Encoding, StopsAtTheFirstBadWord) {
  ScriptedHost host;
  std::string text = "foo 0 bar";
  EXPECT_TRUE(EncodeCharString(text, 0, 0, host).Body.empty());
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Unknown charstring command: 'foo'"});
}

// The limit is 6000 bytes of body, not a number of words. 1 takes one byte, 100000 takes five
// (1200 * 5 = 6000) and dotsection takes two, so each form is tried at exactly 6000 bytes and with
// one word more.
TEST(Encoding, RefusesMoreThanABodySlot) {
  struct LimitCase {
    std::string word;  // repeated
    int count;
    bool fits;
  };
  for (const LimitCase& c : {LimitCase{"1", 6000, true}, LimitCase{"1", 6001, false},
                             LimitCase{"100000", 1200, true}, LimitCase{"100000", 1201, false},
                             LimitCase{"dotsection", 3000, true}, LimitCase{"dotsection", 3001, false}}) {
    std::string text;
    for (int i = 0; i < c.count; ++i) text += c.word + " ";
    ScriptedHost host;
    const CharStringEncoding result = EncodeCharString(text, 0, 1, host);
    EXPECT_EQ(result.Ok, c.fits) << c.word << " x" << c.count;
    if (c.fits) {
      EXPECT_EQ(result.Body.size(), 6000u);
      EXPECT_TRUE(host.messages.empty());
    } else {
      // A body that is too long is dropped whole and not cut at the limit, since a cut could fall
      // inside a number.
      EXPECT_TRUE(result.Body.empty());
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text.rfind("Charstring too long", 0), 0u) << host.messages[0].text;
    }
  }
}

// Byte numbers count from 1, so 0 is free to mean none. At most one of the two is set in a case,
// depending on whether the word is a number or a command.
struct CaretCase {
  std::string text;
  // Character offset into the text as given; newCaret is the offset of the same place in the
  // tidied text.
  int caret;
  int numberByte;
  int commandByte;
  std::string normalized;
  int newCaret;
};

// Blanks belong to the word after them, and a caret beyond the text is moved to its end. In "0
// 500  hsbw" the caret at 8 stands on the second blank before hsbw; the tidied "0 500 hsbw" has
// hsbw at 6, so the caret becomes 6. In the last case 0, 500 and hsbw fill bytes 1 to 4, then 12
// and 6 take bytes 5 and 6, so seac starts at 7.
class CaretReport : public testing::TestWithParam<CaretCase> {};

// "0 500 hsbw endchar": 0 at byte 1, 500 at bytes 2-3, hsbw at 4, endchar at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaretReport,
    testing::Values(CaretCase{"0 500 hsbw endchar", 0, 1, 0, "0 500 hsbw endchar ", 0},
                    CaretCase{"0 500 hsbw endchar", 1, 2, 0, "0 500 hsbw endchar ", 1},   // on a blank: next word
                    CaretCase{"0 500 hsbw endchar", 3, 2, 0, "0 500 hsbw endchar ", 3},   // inside 500
                    CaretCase{"0 500 hsbw endchar", 5, 0, 4, "0 500 hsbw endchar ", 5},   // blank before hsbw
                    CaretCase{"0 500 hsbw endchar", 9, 0, 4, "0 500 hsbw endchar ", 9},   // last letter of hsbw
                    CaretCase{"0 500 hsbw endchar", 18, 0, 5, "0 500 hsbw endchar ", 18}, // after the last word
                    CaretCase{"0 500 hsbw endchar", 99, 0, 5, "0 500 hsbw endchar ", 18},
                    CaretCase{"0 500 hsbw endchar ", 19, 0, 0, "0 500 hsbw endchar ", 19}, // after the last blank
                    // runs of blanks collapse and the caret moves with them
                    CaretCase{"0   500  hsbw", 4, 2, 0, "0 500 hsbw ", 2},
                    CaretCase{"0   500  hsbw", 3, 2, 0, "0 500 hsbw ", 2},
                    CaretCase{"0   500  hsbw", 8, 0, 4, "0 500 hsbw ", 6},
                    CaretCase{"  hsbw", 2, 0, 1, "hsbw ", 0},
                    CaretCase{"  hsbw", 0, 0, 1, "hsbw ", 0},
                    CaretCase{"0\r\n500 hsbw", 1, 2, 0, "0\r\n500 hsbw ", 1},
                    CaretCase{"0 500 hsbw 12 6 seac", 16, 0, 7, "0 500 hsbw 12 6 seac ", 16}));

TEST_P(CaretReport, NamesTheFirstByteOfTheWordUnderTheCaret) {
  const CaretCase& c = GetParam();
  ScriptedHost host;
  std::string text = c.text;
  // Any length other than 0 would do here; it switches on the caret lookup and the joining of
  // blanks between words.
  const CharStringEncoding result = EncodeCharString(text, c.caret, 3, host);
  ASSERT_TRUE(result.Ok);
  EXPECT_EQ(result.CaretNumberByte, c.numberByte);
  EXPECT_EQ(result.CaretCommandByte, c.commandByte);
  EXPECT_EQ(text, c.normalized);
  EXPECT_EQ(result.Caret, c.newCaret);
}

// The caret stands on the 0, which would be byte 1 of a good text. The bad word comes last, so a
// position already found must be dropped again.
TEST(CaretReport, ErrorsReportNoCaretByte) {
  ScriptedHost host;
  std::string text = "0 500 hsbw bogus";
  const CharStringEncoding result = EncodeCharString(text, 0, 1, host);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.CaretNumberByte, 0);
  EXPECT_EQ(result.CaretCommandByte, 0);
}

// --- hexadecimal form ----------------------------------------------------------

TEST(HexForm, TemplateBodies) {
  for (const char* hex : {"EF06EF072706090B", "8BF8880D8B0A0E", "8BF8880D0E", ""}) {
    const auto bytes = FromHex(hex);
    // The result is optional: an empty text is a valid body of no bytes, which is different from a
    // refusal.
    ASSERT_TRUE(bytes) << hex;
    EXPECT_EQ(ToHex(*bytes), hex);
  }
  EXPECT_EQ(DecodeCharString(*FromHex("8BF8880D8B0A0E")), "0 500 hsbw 0 callsubr endchar ");
  // Two upper-case digits for each byte, with leading zeros kept, so the length of the text always
  // shows the length of the body.
  EXPECT_EQ(ToHex(B({0, 5, 10, 255})), "00050AFF");
}

// One CR LF at the very end is dropped, as from a line read with its ending. Alone it leaves an
// empty body and no error.
TEST(HexForm, FromHexAcceptsTrailingCrLfAndLowerCase) {
  EXPECT_EQ(FromHex("8BF8880D0E\r\n"), B({139, 248, 136, 13, 14}));
  EXPECT_EQ(FromHex("8bf8880d0e"), B({139, 248, 136, 13, 14}));
  EXPECT_EQ(FromHex("\r\n"), std::string());
}

TEST(HexForm, FromHexRefusesWhatIsNotHex) {
  // Only a single CR LF in that order is taken off the end: a bare LF, LF CR or two line ends are
  // refused, and so are blanks inside and a 0x prefix.
  for (const char* bad : {"8", "8BF", "8G", "GG", "8B F8", "8B\n", "0x8B", "8BF8880D0E\n\r", "8B\r\n\r\n"})
    EXPECT_FALSE(FromHex(bad)) << bad;
}

// --- encrypted entries ---------------------------------------------------------

struct RecoveredEntry {
  // Everything up to and including the blank after the RD token, for example "/period 9 RD ".
  std::string header;
  // Still under the charstring cipher and with the four lead-in bytes in front.
  std::string stored;  // the body bytes as they stand after eexec decryption
  std::string body;
};

// What a reader does: eexec-decrypt, split the header at the RD token, then
// charstring-decrypt and drop the lead-in.
RecoveredEntry Recover(const std::string& entry, uint16_t state, const std::string& rd) {
  Type1Cipher eexec(state);
  const std::string plain = eexec.Decrypt(entry);
  RecoveredEntry r;
  // The first match is the real token, because the readable header comes before the binary body,
  // where the same bytes could turn up by chance.
  const std::size_t end = plain.find(" " + rd + " ");
  // Without the token the entry stays empty, and the comparisons of the caller fail.
  if (end == std::string::npos) return r;
  // The 2 counts the blanks on both sides of the token.
  r.header = plain.substr(0, end + rd.size() + 2);
  r.stored = plain.substr(r.header.size());
  r.body = DecryptCharStringBody(r.stored);
  return r;
}

// The pattern is what the file shows after both ciphers. EncryptEntry therefore has to choose the
// lead-in bytes to suit the state that eexec has reached after the header, and those bytes must
// still drop out when the body is read.
TEST(EncryptEntry, BodyBytesBeginWithThePatternAndDecryptBack) {
  const std::string body = B({139, 248, 136, 13, 139, 10, 14});
  struct EntryCase {
    std::string prefix;
    std::string pattern;
    std::string rd;
    uint16_t state;
  };
  // The cases vary the cipher state up to 0xFFFF, the RD token, which may be several words, and
  // the pattern. The one with a zero byte needs its explicit length of 4.
  for (const EntryCase& c : {EntryCase{"dup 5", "\r\nab", "RD", EexecKey},
                             EntryCase{"/period", "\r\nZz", "-|", 1},
                             EntryCase{"/A", std::string("\r\n\0\xFF", 4), "RD", 0xFFFF},
                             EntryCase{"dup 0", "\r\n  ", "string currentfile exch readstring pop", 31337}}) {
    Type1Cipher eexec(c.state);
    const std::string entry = EncryptEntry(c.prefix, body, c.pattern, c.rd, eexec);
    // The length in the header counts the lead-in: 7 bytes of body and 4 in front make 11.
    const std::string header = c.prefix + " 11 " + c.rd + " ";
    ASSERT_EQ(entry.size(), header.size() + 4 + body.size());
    // The four bytes after the header, as written to the file, are the pattern.
    EXPECT_EQ(ToHex(entry.substr(header.size(), 4)), ToHex(c.pattern)) << c.prefix;
    const RecoveredEntry r = Recover(entry, c.state, c.rd);
    EXPECT_EQ(r.header, header);
    EXPECT_EQ(ToHex(r.body), ToHex(body));
    // The running state advanced over every byte written.
    Type1Cipher follow(c.state);
    // The next state depends on the encrypted byte, so decrypting the entry must end in the state
    // that writing it left behind.
    follow.Decrypt(entry);
    EXPECT_EQ(eexec.State(), follow.State());
  }
}

// One cipher runs through the whole stream. The text between entries has to pass through it too,
// in file order, or everything after it would decrypt wrongly.
TEST(EncryptEntry, SuccessiveEntriesShareTheRunningState) {
  Type1Cipher eexec = Type1Cipher::Eexec();
  std::string stream = eexec.Encrypt(std::string("/Subrs 2 array\n"));
  std::vector<std::string> bodies = {B({139, 139, 12, 16, 11}), B({139, 248, 136, 13, 14})};
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const std::string entry = EncryptEntry("dup " + std::to_string(i), bodies[i], "\r\nxy", "RD", eexec);
    entries.push_back(entry);
    stream += entry;
    stream += eexec.Encrypt(std::string(" NP\n"));
  }
  // Decrypted in one go from the start, as a font reader does, and not entry by entry.
  const std::string plain = DecryptBytes(stream, EexecKey);
  std::size_t at = 0;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const std::string header = "dup " + std::to_string(i) + " " + std::to_string(bodies[i].size() + 4) + " RD ";
    // The search goes on from the last match, so the entries must also stand in the order in which
    // they were written.
    at = plain.find(header, at);
    ASSERT_NE(at, std::string::npos);
    at += header.size();
    EXPECT_EQ(ToHex(DecryptCharStringBody(plain.substr(at, bodies[i].size() + 4))), ToHex(bodies[i]));
    // Looked up in the encrypted stream: the pattern must be readable there without any
    // decryption.
    EXPECT_EQ(stream.substr(stream.find(entries[i]) + header.size(), 4), "\r\nxy");
  }
}

// In the hex form only the charstring cipher applies, so no running state is passed. The header
// counts bytes, not digits: 5 + 4 = 9 bytes are written as 18 digits, and the first 8 digits are
// the pattern.
TEST(EncryptEntryHex, DigitsBeginWithThePattern) {
  const std::string body = B({139, 248, 136, 13, 14});
  for (const std::string& pattern : {std::string("\r\nab"), std::string("\r\nQQ"), std::string("\r\n\0\x7F", 4)}) {
    const std::string entry = EncryptEntryHex("/period", body, pattern, "RD");
    const std::string header = "/period 9 RD ";
    ASSERT_EQ(entry.rfind(header, 0), 0u);
    const std::string digits = entry.substr(header.size());
    EXPECT_EQ(digits.size(), 2 * (body.size() + 4));
    EXPECT_EQ(digits.substr(0, 8), ToHex(pattern));
    // Once the digits are bytes again, the same body decryption applies as in the binary form.
    const auto stored = FromHex(digits);
    ASSERT_TRUE(stored);
    EXPECT_EQ(ToHex(DecryptCharStringBody(*stored)), ToHex(body));
  }
}

// --- real fonts ----------------------------------------------------------------

// t1disasm's charstrings, keyed "subr N" or "/name": the words of each body
// joined by single blanks, with a blank after the last word.
std::map<std::string, std::string> DisassembledBodies(const std::string& path) {
  std::map<std::string, std::string> bodies;
  const std::string command = "/usr/bin/t1disasm '" + path + "'";
  // The pointer closes the pipe on every way out. If popen gives null the deleter is not called,
  // and the caller gets an empty map.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return bodies;
  std::string out;
  std::array<char, 65536> chunk;
  std::size_t n;
  while ((n = fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0) out.append(chunk.data(), n);
  std::istringstream lines(out);
  std::string line, key, words;
  bool inBody = false, afterSubrs = false;
  while (std::getline(lines, line)) {
    // Two states: outside a body a line ending in " {" may open one; inside, lines are collected
    // until a tab and a closing brace.
    if (!inBody) {
      if (line.find("/Subrs") != std::string::npos) afterSubrs = true;
      // Lines before /Subrs are passed over, since procedures in the font's dictionaries end in
      // the same " {".
      if (!afterSubrs || line.size() < 2 || line.substr(line.size() - 2) != " {") continue;
      const std::string head = line.substr(0, line.size() - 2);
      // "dup 4 {" loses its last two characters and the "dup ", which leaves the key "subr 4"; "/A
      // {" becomes "/A". A name line with a blank in it is not a glyph and is passed over.
      if (head.rfind("dup ", 0) == 0)
        key = "subr " + head.substr(4);
      else if (head.rfind("/", 0) == 0 && head.find(' ') == std::string::npos)
        key = head;
      else
        continue;
      inBody = true;
      words.clear();
    } else if (line.rfind("\t}", 0) == 0) {
      bodies[key] = words;
      inBody = false;
    } else {
      std::istringstream in(line);
      std::string word;
      while (in >> word) words += (word.rfind("UNKNOWN", 0) == 0 ? std::string("???") : word) + " ";
    }
  }
  return bodies;
}

TEST(RealFonts, EveryBodyDecodesLikeT1disasmAndEncodesBack) {
  if (!std::ifstream("/usr/bin/t1disasm")) GTEST_SKIP() << "t1disasm is not installed";
  int checked = 0;
  for (const std::string& name : test::SampleFonts) {
    const std::string path = test::SampleFontFolder + name;
    const auto font = test::LoadSampleFont(path);
    if (!font) continue;
    const auto oracle = DisassembledBodies(path);
    // Equal counts come first: a body that only t1disasm found would otherwise never be noticed,
    // because the loops below go over the loaded font.
    ASSERT_EQ(oracle.size(), font->Subrs.size() + font->CharStrings.size()) << name;
    // Decodes one body, compares it with the words of t1disasm and encodes it back. An ASSERT in
    // here leaves only the lambda, so the remaining bodies are still checked.
    const auto check = [&](const std::string& key, const std::string& body) {
      const std::string text = DecodeCharString(body);
      const auto it = oracle.find(key);
      ASSERT_NE(it, oracle.end()) << name << " " << key;
      EXPECT_EQ(text, it->second) << name << " " << key;
      ScriptedHost host;
      std::string edited = text;
      const CharStringEncoding again = EncodeCharString(edited, 0, 0, host);
      EXPECT_TRUE(again.Ok) << name << " " << key;
      EXPECT_EQ(ToHex(again.Body), ToHex(body)) << name << " " << key;
      EXPECT_EQ(edited, text);  // already in standard form
      ++checked;
    };
    for (const auto& [number, body] : font->Subrs) check("subr " + std::to_string(number), body);
    for (const auto& [glyph, body] : font->CharStrings) check("/" + glyph, body);
  }
  // A run that compared nothing is reported as skipped, not as passed.
  if (checked == 0) GTEST_SKIP() << "no sample fonts installed";
}

// Writes all bodies of a real font as new entries and loads them with the same loader as the
// original, so both sides of the comparison are read alike.
TEST(RealFonts, ReencryptedEntriesDecryptToTheSameBodies) {
  const auto font = test::LoadSampleFont(std::string(test::SampleFontFolder) + "NimbusSans-Regular.pfb");
  if (!font) GTEST_SKIP() << "sample font missing";
  Type1Cipher eexec = Type1Cipher::Eexec();
  // An eexec section begins with four lead-in bytes that a reader throws away; the two line ends
  // fill that place, so no part of /Subrs is lost.
  std::string stream = eexec.Encrypt(std::string("\r\n\r\n/Subrs ") + std::to_string(font->Subrs.size()) + " array\n");
  for (const auto& [number, body] : font->Subrs) {
    stream += EncryptEntry("dup " + std::to_string(number), body, "\r\nSu", "RD", eexec);
    stream += eexec.Encrypt(std::string(" NP\n"));
  }
  for (const auto& [glyph, body] : font->CharStrings) {
    stream += EncryptEntry("/" + glyph, body, "\r\nCh", "RD", eexec);
    stream += eexec.Encrypt(std::string(" ND\n"));
  }
  stream += eexec.Encrypt(std::string("end\nmark currentfile closefile\n"));
  test::TempDir dir;
  // A PFB of one binary segment around the stream, for the same loader.
  std::string pfb = B({0x80, 2});
  const auto len = static_cast<uint32_t>(stream.size());
  // The segment length is four bytes, lowest first: 1000 would be written as E8 03 00 00.
  for (int shift = 0; shift < 32; shift += 8) pfb += static_cast<char>((len >> shift) & 0xFF);
  pfb += stream;
  // The marker that ends a PFB file; it has no length field.
  pfb += B({0x80, 3});
  dir.Write("again.pfb", pfb);
  const auto again = test::LoadSampleFont(dir.File("again.pfb"));
  ASSERT_TRUE(again);
  // Whole containers are compared, so a missing, extra or renamed entry fails as well as a changed
  // body.
  EXPECT_EQ(again->Subrs, font->Subrs);
  EXPECT_EQ(again->CharStrings, font->CharStrings);
}

}  // namespace
}  // namespace vorn
