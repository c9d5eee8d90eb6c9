/*
 * Builds small Type 1 fonts as PFB bytes, hands them to the reader and takes them apart again by a
 * separate route. A FontSpec becomes the plain text of the encrypted part, which is encrypted as
 * one run and framed between clear-text and trailer segments. The way back joins the binary
 * segments, decrypts them and finds the bodies through the name the font gives its readstring
 * procedure. Encryption is nested: bodies use CharKey inside text that uses EexecKey, so decoding
 * goes in the opposite order. The listing helpers need a model that has already been read.
 */
#include "tests/fontfile/reader_test_support.h"

#include <algorithm>
#include <cstdlib>

#include "core/paths.h"
#include "fontfile/vorndll_binding.h"

namespace vorn::test::pfbfix {

namespace {

// Picks the shortest charstring form that holds v: one byte, two bytes, or 255 and four bytes with
// the high one first. 100 gives 239; 500 gives w = 392, so 247 + 1 = 248 and then 136; -1200 gives
// FF FF FF FB 50.
std::string Number(int v) {
  std::string out;
  if (v >= -107 && v <= 107) {
    out += static_cast<char>(v + 139);
  } else if (v >= 108 && v <= 1131) {
    const int w = v - 108;
    out += static_cast<char>(247 + w / 256);
    out += static_cast<char>(w % 256);
  } else if (v <= -108 && v >= -1131) {
    // Negating first keeps w in 0..1023, so the first byte is 251 to 254 and cannot be 255, the
    // mark of the long form.
    const int w = -v - 108;
    out += static_cast<char>(251 + w / 256);
    out += static_cast<char>(w % 256);
  } else {
    out += static_cast<char>(255);
    const auto u = static_cast<uint32_t>(v);
    for (int i = 3; i >= 0; --i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
  }
  return out;
}

std::string Join(const std::vector<std::string>& lines, const std::string& eol) {
  std::string out;
  for (const auto& l : lines) out += l + eol;
  return out;
}

// The size goes out with the low byte first, the reverse of the order in Number: 300 bytes of data
// are announced as 2C 01 00 00.
void AppendSegment(std::string& out, int type, std::string_view data) {
  out += static_cast<char>(128);
  out += static_cast<char>(type);
  const auto n = static_cast<uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
  out.append(data);
}

// The four lead-in bytes every encrypted body and the encrypted part start with.
const std::string LeadIn = "\x11\x22\x33\x44";

// A negative leadIn leaves the body unencrypted. Zero still encrypts, only without extra bytes,
// and above four the LeadIn bytes repeat: 6 gives 11 22 33 44 11 22.
std::string EncryptedBody(const std::string& body, int leadIn) {
  if (leadIn < 0) return body;
  std::string lead;
  for (int i = 0; i < leadIn; ++i) lead += LeadIn[static_cast<std::size_t>(i) % LeadIn.size()];
  return Encrypt(lead + body, CharKey);
}

}  // namespace

// Adds no lead-in; callers put those bytes in front of plain. With EexecKey (0xD971) the first
// LeadIn byte becomes 0x11 ^ 0xD9 = 0xC8.
std::string Encrypt(std::string_view plain, uint16_t key) {
  std::string out(plain.size(), '\0');
  uint16_t r = key;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const auto c = static_cast<uint8_t>(static_cast<uint8_t>(plain[i]) ^ (r >> 8));
    // The u suffix keeps the product unsigned: for c = 255 and r = 65535 it exceeds the largest
    // int. The cast then keeps the low 16 bits.
    r = static_cast<uint16_t>((c + r) * 52845u + 22719u);
    out[i] = static_cast<char>(c);
  }
  return out;
}

// Must start at the first byte of an encrypted run, because r depends on all cipher bytes before
// it. Lead-in bytes stay in the result for the caller to cut off.
std::string Decrypt(std::string_view cipher, uint16_t key) {
  std::string out(cipher.size(), '\0');
  uint16_t r = key;
  for (std::size_t i = 0; i < cipher.size(); ++i) {
    const auto c = static_cast<uint8_t>(cipher[i]);
    out[i] = static_cast<char>(c ^ (r >> 8));
    // Advances with the cipher byte, as Encrypt does; using the plain byte would lose step after
    // the first one.
    r = static_cast<uint16_t>((c + r) * 52845u + 22719u);
  }
  return out;
}

std::string CodeBody(std::size_t n) {
  // "0 500 hsbw", then pairs of small numbers and "pop"-free filler: numbers
  // are plain code, so any length works; the last byte is endchar.
  std::string body = Number(0) + Number(500) + "\x0D";
  while (body.size() + 1 < n) body += Number(static_cast<int>(body.size() % 200) - 100);
  // Each filler number lies in -100..99 and takes one byte, so the loop stops at exactly n - 1
  // bytes. The resize therefore cuts only when n is below 5, where it shortens the four-byte
  // opening; n = 0 gives an empty string.
  body.resize(n > 0 ? n - 1 : 0);
  if (n > 0) body += '\x0E';
  return body;
}

// The counts in the text, "/Subrs 3 array" here and "3 dict" in CharStringsLine, are plain
// strings. A test that adds or removes entries has to change them itself.
FontSpec SmallFont() {
  FontSpec fontSpec;
  fontSpec.ClearText = {
      "%!PS-AdobeFont-1.0: VornTest-Small 001.000",
      "%%Title: VornTest-Small",
      "12 dict begin",
      "/FontInfo 9 dict dup begin",
      "/version (001.000) readonly def",
      "/FullName (Vorn Test Small) readonly def",
      "/FamilyName (Vorn Test) readonly def",
      "end readonly def",
      "/FontName /VornTest-Small def",
      "/Encoding 256 array",
      "0 1 255 {1 index exch /.notdef put} for",
      "dup 65 /A put",
      "dup 66 /B put",
      "readonly def",
      "/PaintType 0 def",
      "/FontType 1 def",
      "/FontMatrix [0.001 0 0 0.001 0 0] readonly def",
      "/FontBBox {-10 -20 900 800} readonly def",
      "currentdict end",
      "currentfile eexec",
  };
  fontSpec.PrivateLines = {
      "dup /Private 8 dict dup begin",
      "/RD {string currentfile exch readstring pop} executeonly def",
      "/ND {noaccess def} executeonly def",
      "/NP {noaccess put} executeonly def",
      "/BlueValues [-20 0 700 720] def",
      "/MinFeature {16 16} def",
      "/password 5839 def",
      "/Subrs 3 array",
  };
  fontSpec.Subrs = {
      {0, Number(3) + Number(0) + "\x0C\x10\x0C\x11\x0C\x11\x0C\x21\x0B"},
      {1, Number(0) + Number(1) + "\x0C\x10\x0B"},
      {2, "\x0B"},
  };
  // Together these bodies use all three number lengths, and /B also calls subroutine 1.
  fontSpec.Glyphs = {
      {"/.notdef", Number(0) + Number(500) + "\x0D\x0E"},
      {"/A", Number(0) + Number(600) + "\x0D" + Number(100) + Number(0) + "\x15" + Number(400) + "\x06" + Number(0) +
                 Number(700) + "\x05\x09\x0E"},
      {"/B", Number(0) + Number(600) + "\x0D" + Number(1) + "\x0A" + Number(-1200) + Number(5) + "\x15\x09\x0E"},
  };
  for (int i = 0; i < 8; ++i) fontSpec.Trailer.push_back(std::string(64, '0'));
  fontSpec.Trailer.push_back("cleartomark");
  return fontSpec;
}

std::string EncryptedPartText(const FontSpec& fontSpec) {
  const std::string& eol = fontSpec.EexecLineEnd;
  std::string text = LeadIn + Join(fontSpec.PrivateLines, eol);
  for (const SubrSpec& s : fontSpec.Subrs) {
    const std::string key = "subr " + std::to_string(s.Number);
    const std::string enc = EncryptedBody(s.Body, fontSpec.LeadIn);
    // Entries are keyed "subr 0" for subroutines and "/A" for glyphs. A given length changes the
    // number but not the bytes, so a test can make the two disagree. Otherwise subroutine 0 of
    // SmallFont reads "dup 0 15 RD ": 4 lead-in bytes and 11 of code.
    const auto declared = fontSpec.DeclaredLength.count(key) ? fontSpec.DeclaredLength.at(key) : static_cast<int>(enc.size());
    text += "dup " + std::to_string(s.Number) + " " + std::to_string(declared) + " " + fontSpec.Rd + " " + enc + " " +
            fontSpec.Np + eol;
  }
  text += Join(fontSpec.SubrsClose, eol);
  text += fontSpec.CharStringsLine + eol;
  for (const GlyphSpec& g : fontSpec.Glyphs) {
    const std::string enc = EncryptedBody(g.Body, fontSpec.LeadIn);
    const auto declared = fontSpec.DeclaredLength.count(g.Name) ? fontSpec.DeclaredLength.at(g.Name) : static_cast<int>(enc.size());
    text += g.Name + " " + std::to_string(declared) + " " + fontSpec.Rd + " " + enc + " " + fontSpec.Nd + eol;
  }
  text += Join(fontSpec.Closing, eol);
  return text;
}

std::string BuildPfb(const FontSpec& fontSpec) { return BuildPfbFromText(fontSpec, EncryptedPartText(fontSpec)); }

std::string BuildPfbFromText(const FontSpec& fontSpec, const std::string& encryptedPartText) {
  std::string out;
  AppendSegment(out, 1, Join(fontSpec.ClearText, fontSpec.ClearLineEnd));
  // Encrypted before it is split, so the key state runs on across segment borders. A BinaryBlock
  // of 1000 cuts 2500 bytes into 1000, 1000 and 500.
  const std::string encrypted = Encrypt(encryptedPartText, EexecKey);
  if (fontSpec.BinaryBlock == 0) {
    AppendSegment(out, 2, encrypted);
  } else {
    for (std::size_t at = 0; at < encrypted.size(); at += fontSpec.BinaryBlock)
      AppendSegment(out, 2, std::string_view(encrypted).substr(at, fontSpec.BinaryBlock));
  }
  AppendSegment(out, 1, Join(fontSpec.Trailer, fontSpec.TrailerLineEnd));
  if (fontSpec.EndMarker) out += "\x80\x03";
  return out;
}

// Ok becomes true only when the scan reaches the end of the text. An early return leaves it false
// and keeps the bodies found so far.
Bodies DecryptBodies(const std::string& bytes) {
  Bodies result;
  std::string binary;
  std::size_t pos = 0;
  while (pos + 2 <= bytes.size() && static_cast<uint8_t>(bytes[pos]) == 128) {
    const int type = static_cast<uint8_t>(bytes[pos + 1]);
    if (type == 3 || pos + 6 > bytes.size()) break;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[pos + 2 + i])) << (8 * i);
    if (pos + 6 + n > bytes.size()) return result;
    if (type == 2) binary += bytes.substr(pos + 6, n);
    pos += 6 + n;
  }
  const std::string plain = Decrypt(binary, EexecKey);

  // The name the private dictionary gives the readstring procedure, written
  // "{string ... pop}" or "{ string ... pop }".
  const auto readstring = plain.find("currentfile exch readstring pop");
  if (readstring == std::string::npos) return result;
  const auto proc = plain.rfind('{', readstring);
  if (proc == std::string::npos) return result;
  const auto slash = plain.rfind('/', proc);
  if (slash == std::string::npos) return result;
  // For "/RD {string currentfile ..." this takes the text between slash and brace, "RD ", and the
  // loop below trims it to "RD".
  std::string rd = plain.substr(slash + 1, proc - slash - 1);
  while (!rd.empty() && (rd.back() == ' ' || rd.back() == '\t')) rd.pop_back();

  // The lead-in of every body: /lenIV when the font gives one, else 4.
  int leadIn = 4;
  if (const auto key = plain.find("/lenIV"); key != std::string::npos) leadIn = std::atoi(plain.c_str() + key + 6);

  std::vector<std::string> words;  // the last three words
  bool charStrings = false;
  std::size_t i = 0;
  std::string word;
  const auto isSep = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  while (i < plain.size()) {
    const char c = plain[i++];
    if (!isSep(c)) {
      word += c;
      continue;
    }
    if (word.empty()) continue;
    if (word == "/CharStrings") charStrings = true;
    // In "dup 0 15 RD " the last two words are the index and the length. The one separator after
    // the name has been consumed, so i stands on the first body byte. The definition itself is the
    // word "/RD" and does not match.
    if (word == rd && words.size() >= 2) {
      const std::size_t length = std::stoul(words[words.size() - 1]);
      if (i + length > plain.size()) return result;
      const std::string encrypted = plain.substr(i, length);
      // The min gives an empty body when the data is shorter than the lead-in; substr would throw
      // on a start past the end.
      const std::string body = leadIn < 0 ? encrypted
                                          : Decrypt(encrypted, CharKey).substr(std::min<std::size_t>(leadIn, length));
      // Skips the binary data, whose bytes could otherwise pass for separators or words.
      i += length;
      if (charStrings)
        result.Glyphs.emplace_back(words[words.size() - 2], body);
      else
        result.Subrs[std::stoi(words[words.size() - 2])] = body;
      words.clear();
    } else {
      words.push_back(word);
      if (words.size() > 3) words.erase(words.begin());
    }
    word.clear();
  }
  result.Ok = true;
  return result;
}

ReadOutcome ReadPath(const std::string& path, FontModel& model, ScriptedHost& host, const ReaderSettings& settings,
                     const ReadOptions& options) {
  // ReadFont is given no path, so the folder and file name must be in the model before the call.
  SplitPath(path, model.FontFolder, model.FontFileName);
  VornDll library;
  return ReadFont(model, settings, host, library, options);
}

ReadOutcome ReadBytes(const TempDir& dir, const std::string& name, const std::string& bytes, FontModel& model,
                      ScriptedHost& host, const ReaderSettings& settings) {
  dir.Write(name, bytes);
  return ReadPath(dir.File(name), model, host, settings);
}

std::vector<std::string> ListingTexts(const FontModel& model) {
  std::vector<std::string> out;
  for (const auto& line : model.FontListing) out.push_back(line.Text);
  return out;
}

std::vector<std::string> SubrLines(const FontModel& model) {
  // One named copy, because both iterators below must come from the same vector. The range leaves
  // out the /Subrs and /CharStrings lines themselves.
  const std::vector<std::string> all = ListingTexts(model);
  return {all.begin() + model.SubrsLine + 1, all.begin() + model.CharStringsLine};
}

std::vector<std::string> CharStringNames(const FontModel& model) {
  const std::vector<std::string> all = ListingTexts(model);
  // LastCharStringLine is itself a charstring line, hence the + 1 on the exclusive end.
  return {all.begin() + model.CharStringsLine + 1, all.begin() + model.LastCharStringLine + 1};
}

}  // namespace vorn::test::pfbfix
