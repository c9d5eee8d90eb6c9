// Helpers for the reader's tests: PFB fonts built from text with an
// encryption of the tests' own, and an independent decryptor that takes the
// bodies out of a real font without the reader's code.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/font_model.h"
#include "fontfile/pfb_reader.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn::test::pfbfix {

// Type 1 encryption (Adobe Type 1 Font Format, chapter 7), written here
// again so that fixtures do not depend on the code under test.
std::string Encrypt(std::string_view plain, uint16_t key);
std::string Decrypt(std::string_view cipher, uint16_t key);
inline constexpr uint16_t EexecKey = 55665;
inline constexpr uint16_t CharKey = 4330;

struct SubrSpec {
  int Number = 0;
  std::string Body;  // plain, without lead-in bytes
};
struct GlyphSpec {
  std::string Name;  // with "/"
  std::string Body;
};

// A font program as text, and how to frame it.
struct FontSpec {
  std::vector<std::string> ClearText;     // through the "currentfile eexec" line
  std::string ClearLineEnd = "\n";
  std::vector<std::string> PrivateLines;  // after "eexec", through the /Subrs line
  std::string EexecLineEnd = "\n";
  std::vector<SubrSpec> Subrs;
  std::vector<std::string> SubrsClose = {"ND"};  // lines between the Subrs array and /CharStrings
  std::string CharStringsLine = "2 index /CharStrings 3 dict dup begin";
  std::vector<GlyphSpec> Glyphs;
  std::vector<std::string> Closing = {"end", "end", "readonly put", "noaccess put",
                                      "dup /FontName get exch definefont pop", "mark currentfile closefile"};
  std::vector<std::string> Trailer;  // the zeros and cleartomark
  std::string TrailerLineEnd = "\n";
  std::string Rd = "RD", Nd = "ND", Np = "NP";
  // The declared length written before a body (lead-in included); -1: the true one.
  std::map<std::string, int> DeclaredLength;
  // Split the encrypted part into binary segments of at most this many bytes (0: one).
  std::size_t BinaryBlock = 0;
  bool EndMarker = true;
  // The lead-in bytes of every body (the font's /lenIV; -1: bodies without
  // charstring encryption). The private lines say so themselves.
  int LeadIn = 4;
};

// A small complete font: three subroutines, three charstrings.
FontSpec SmallFont();
// A charstring body of n bytes that is plain code (numbers), ending in endchar.
std::string CodeBody(std::size_t n);

// The decrypted text of the encrypted part (what an eexec decryption gives).
std::string EncryptedPartText(const FontSpec& fontSpec);
// The whole PFB file.
std::string BuildPfb(const FontSpec& fontSpec);
// The PFB file of a font whose encrypted part is the given text (for
// entries a FontSpec cannot describe: tabs, two on a line, a damaged byte).
std::string BuildPfbFromText(const FontSpec& fontSpec, const std::string& encryptedPartText);

// The bodies of a PFB as an independent decryption finds them.
struct Bodies {
  std::map<int, std::string> Subrs;
  std::vector<std::pair<std::string, std::string>> Glyphs;  // in file order
  bool Ok = false;
};
Bodies DecryptBodies(const std::string& pfbBytes);

// Reads path into model with a scripted host; the outcome.
ReadOutcome ReadPath(const std::string& path, FontModel& model, ScriptedHost& host,
                     const ReaderSettings& settings = {}, const ReadOptions& options = {});
// Writes bytes as name into dir and reads it.
ReadOutcome ReadBytes(const TempDir& dir, const std::string& name, const std::string& bytes, FontModel& model,
                      ScriptedHost& host, const ReaderSettings& settings = {});

// The listing's texts.
std::vector<std::string> ListingTexts(const FontModel& model);
// The texts of the lines between /Subrs and /CharStrings, and the
// charstring lines.
std::vector<std::string> SubrLines(const FontModel& model);
std::vector<std::string> CharStringNames(const FontModel& model);

}  // namespace vorn::test::pfbfix
