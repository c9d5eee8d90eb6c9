// The charstring text and its binary form: the command names, the number
// encoding, the text codec, the hexadecimal form and the encrypted entries
// with which bodies are written into font programs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/charstring_reader.h"
#include "core/type1_crypt.h"

namespace vorn {

class Host;

// --- commands ----------------------------------------------------------------

// A command: a one-byte command (0..31 except 12) or an escape (12, code).
struct CharStringCommand {
  bool Escape = false;
  uint8_t Code = 0;
  friend constexpr bool operator==(CharStringCommand, CharStringCommand) = default;
};

// Command codes, for the interpreter and the code transformations.
namespace cmd {
inline constexpr CharStringCommand HStem{false, 1};
inline constexpr CharStringCommand VStem{false, 3};
inline constexpr CharStringCommand VMoveTo{false, 4};
inline constexpr CharStringCommand RLineTo{false, 5};
inline constexpr CharStringCommand HLineTo{false, 6};
inline constexpr CharStringCommand VLineTo{false, 7};
inline constexpr CharStringCommand RRCurveTo{false, 8};
inline constexpr CharStringCommand ClosePath{false, 9};
inline constexpr CharStringCommand CallSubr{false, 10};
inline constexpr CharStringCommand Return{false, 11};
inline constexpr CharStringCommand Hsbw{false, 13};
inline constexpr CharStringCommand EndChar{false, 14};
inline constexpr CharStringCommand RMoveTo{false, 21};
inline constexpr CharStringCommand HMoveTo{false, 22};
inline constexpr CharStringCommand VHCurveTo{false, 30};
inline constexpr CharStringCommand HVCurveTo{false, 31};
inline constexpr CharStringCommand DotSection{true, 0};
inline constexpr CharStringCommand VStem3{true, 1};
inline constexpr CharStringCommand HStem3{true, 2};
inline constexpr CharStringCommand Seac{true, 6};
inline constexpr CharStringCommand Sbw{true, 7};
inline constexpr CharStringCommand Div{true, 12};
inline constexpr CharStringCommand CallOtherSubr{true, 16};
inline constexpr CharStringCommand Pop{true, 17};
inline constexpr CharStringCommand SetCurrentPoint{true, 33};
}  // namespace cmd

inline constexpr uint8_t EscapeByte = 12;

struct CharStringCommandName {
  std::string_view Name;
  CharStringCommand Command;
};

// Every named command; names are case-sensitive.
inline constexpr std::array<CharStringCommandName, 25> CharStringCommands{{
    {"hstem", cmd::HStem},           {"vstem", cmd::VStem},
    {"vmoveto", cmd::VMoveTo},       {"rlineto", cmd::RLineTo},
    {"hlineto", cmd::HLineTo},       {"vlineto", cmd::VLineTo},
    {"rrcurveto", cmd::RRCurveTo},   {"closepath", cmd::ClosePath},
    {"callsubr", cmd::CallSubr},     {"return", cmd::Return},
    {"hsbw", cmd::Hsbw},             {"endchar", cmd::EndChar},
    {"rmoveto", cmd::RMoveTo},       {"hmoveto", cmd::HMoveTo},
    {"vhcurveto", cmd::VHCurveTo},   {"hvcurveto", cmd::HVCurveTo},
    {"dotsection", cmd::DotSection}, {"vstem3", cmd::VStem3},
    {"hstem3", cmd::HStem3},         {"seac", cmd::Seac},
    {"sbw", cmd::Sbw},               {"div", cmd::Div},
    {"callothersubr", cmd::CallOtherSubr}, {"pop", cmd::Pop},
    {"setcurrentpoint", cmd::SetCurrentPoint},
}};

// The word written for a command without a name, and for an item that the
// end of the body cuts short.
inline constexpr std::string_view UnnamedCommandWord = "???";

// The command's name; empty when it has none.
std::string_view CommandName(CharStringCommand command);
// The command a name stands for; nullopt for any other word.
std::optional<CharStringCommand> FindCommand(std::string_view name);
// The command's bytes (one, or 12 and the code).
std::string CommandBytes(CharStringCommand command);
// The command of a reader item; nullopt for numbers and truncated items.
std::optional<CharStringCommand> ItemCommand(const CharStringItem& item);

// --- numbers -----------------------------------------------------------------

// The shortest Type 1 encoding of v.
std::string EncodeNumber(int32_t value);

struct DecodedNumber {
  int32_t Value = 0;
  std::size_t Length = 0;  // bytes used
};
// The number the bytes begin with. A first byte below 32 is no number:
// "Invalid number: " + its value, value 0, one byte used. A number that the
// end of the bytes cuts short gets the same message and uses what is left;
// empty bytes give value 0 and length 0.
DecodedNumber DecodeNumber(std::string_view bytes, Host& host);

// --- text codec --------------------------------------------------------------

// Appends one item's word and its blank: the one formatting of the command
// text, shared with the interpreter's code display.
void AppendItemWord(std::string& text, const CharStringItem& item);

// The command text of a body: every item's word followed by one blank.
std::string DecodeCharString(std::string_view body);

struct CharStringEncoding {
  std::string Body;  // empty on error
  bool Ok = true;
  // 1-based byte position in Body of the word under the caret, when a
  // selection length was given: for a number or a command word; else 0.
  int CaretNumberByte = 0;
  int CaretCommandByte = 0;
  int Caret = 0;  // the caret in the normalised text
};

// Encodes text into a body. The text is changed in place: with a non-zero
// selection length its runs of blanks are collapsed first (moving the caret
// with them); then it is trimmed and one blank appended. Errors go through
// host as message boxes and give an empty body with Ok false.
CharStringEncoding EncodeCharString(std::string& text, int caret, int selectionLength, Host& host);

// The value of a word when it is a number word, as the encoder reads it.
enum class NumberWord { Number, NotANumber, OutOfRange };
NumberWord ParseNumberWord(std::string_view word, int32_t& value);

// --- hexadecimal form --------------------------------------------------------

// Two upper-case hexadecimal digits per byte.
std::string ToHex(std::string_view bytes);
// A trailing CR LF pair is dropped; nullopt when what is left is not pairs
// of hexadecimal digits (either case).
std::optional<std::string> FromHex(std::string_view text);

// --- encrypted entries -------------------------------------------------------

// prefix + " " + (length + 4) + " " + rdToken + " " and the doubly encrypted
// body, all eexec-encrypted with the writer's running state (advanced). The
// lead-in bytes are chosen so that the first four encrypted body bytes are
// the pattern itself.
std::string EncryptEntry(std::string_view prefix, std::string_view body, std::string_view pattern,
                         std::string_view rdToken, Type1Cipher& eexec);

// The same header in clear text followed by the charstring-encrypted body
// in hexadecimal, whose digits begin with the pattern's bytes.
std::string EncryptEntryHex(std::string_view prefix, std::string_view body, std::string_view pattern,
                            std::string_view rdToken);

}  // namespace vorn
