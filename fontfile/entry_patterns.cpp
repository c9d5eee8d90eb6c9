/*
 * Supplies the four lead-in bytes of encrypted bodies, taken from six stored texts. Encipher runs
 * at compile time and Decipher at program start, both drawing the same key stream from KeyStep, so
 * the second XOR restores the text. The public arrays are views of the deciphered strings, and
 * EntryPattern cuts one pair of characters from whichever text it is given.
 */
#include "fontfile/entry_patterns.h"

#include <cstddef>
#include <random>

namespace vorn {

namespace {

// The texts are kept enciphered in the program, so that they are not lying
// about in the executable as plain strings; they are deciphered once, when
// the program starts. The cipher is a byte-wise XOR with a small
// linear-congruential key stream: nothing secret, only not plain.
constexpr unsigned char KeyStep(unsigned& state) {
  // Relies on unsigned arithmetic wrapping, which is well defined; the changed state carries over
  // to the next byte.
  state = state * 1103515245u + 12345u;
  return static_cast<unsigned char>(state >> 16);
}

// N counts the literal's closing NUL, which is left out of the array; in Decipher N is already the
// text's own length.
template <std::size_t N>
consteval std::array<char, N - 1> Encipher(const char (&text)[N]) {
  std::array<char, N - 1> out{};
  unsigned state = 0x564F524Eu;
  for (std::size_t i = 0; i + 1 < N; ++i)
    out[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ KeyStep(state));
  return out;
}

template <std::size_t N>
std::string Decipher(const std::array<char, N>& cipher) {
  std::string text(N, '\0');
  // Must equal the starting state in Encipher, or the texts come out garbled.
  unsigned state = 0x564F524Eu;
  for (std::size_t i = 0; i < N; ++i)
    text[i] = static_cast<char>(static_cast<unsigned char>(cipher[i]) ^ KeyStep(state));
  return text;
}

constexpr auto kSubr1 = Encipher("Subroutines of this font were written by Vorn(TM), a Type 1 edit");
constexpr auto kSubr2 = Encipher(
    "Every subroutine body here begins with two bytes of this text; the bytes after them are the Type 1 "
    "charstring itself....");
constexpr auto kSubr3 = Encipher("Vorn(TM) wrote these subroutines; a reader can ignore the lead-in bytes.");
constexpr auto kChar1 = Encipher("CharStrings written by Vorn(TM) - PostScript Type 1 font editor, v1.075.");
constexpr auto kChar2 = Encipher(
    "The four lead-in bytes of every charstring in this font hold a line break and two letters of this text, so "
    "that a font program saved twice is easy to compare; they carry no data.");
constexpr auto kChar3 = Encipher(
    "Each charstring of this font was encrypted by Vorn(TM) - PostScript Type 1 font editor. The lead-in bytes of "
    "a charstring are free by the Type 1 format; Vorn(TM) fills them with a line break and two letters of this "
    "note.");

// Even lengths let the texts divide into whole pairs; an odd one would leave its last character
// unused.
static_assert(kSubr1.size() == 64 && kSubr2.size() == 120 && kSubr3.size() == 72);
static_assert(kChar1.size() == 72 && kChar2.size() == 178 && kChar3.size() == 220);

// Deciphered in definition order, before the arrays below refer to them.
const std::string kSubrTexts[EntryPatternTextCount] = {Decipher(kSubr1), Decipher(kSubr2), Decipher(kSubr3)};
const std::string kCharTexts[EntryPatternTextCount] = {Decipher(kChar1), Decipher(kChar2), Decipher(kChar3)};

}  // namespace

const std::array<std::string_view, EntryPatternTextCount> SubrPatternTexts{kSubrTexts[0], kSubrTexts[1],
                                                                           kSubrTexts[2]};
const std::array<std::string_view, EntryPatternTextCount> CharStringPatternTexts{kCharTexts[0], kCharTexts[1],
                                                                                 kCharTexts[2]};

// For a text of 64 characters n is 32, so entry 33 wraps to pair 1, characters 2 and 3: with the
// first subroutine text, CR, LF, "br".
std::string EntryPattern(std::string_view text, int k) {
  std::string pattern = "\r\n";
  const int n = static_cast<int>(text.size() / 2);
  // Avoids a division by zero and a negative index; two blanks keep the pattern at four bytes.
  if (n == 0 || k < 0) return pattern + "  ";
  const auto at = static_cast<std::size_t>(2 * (k % n));
  pattern += text[at];
  pattern += text[at + 1];
  return pattern;
}

// Every call draws anew, so a caller that wants one text throughout must keep the index.
int RandomPatternText() {
  std::random_device device;
  return static_cast<int>(device() % EntryPatternTextCount);
}

}  // namespace vorn
