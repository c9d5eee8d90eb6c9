// The PFB reader over a font file made from the input.
//
// Input: a flags byte, a host byte (the answers to questions), then the
// file. flags bits 0-1: Main.FixAnswer (0, 1, 2; 3 reads as 2); bit 2: the
// rest is a font program in plain text (see BuildPfb) rather than the raw
// file; bit 3: the encrypted part goes into several binary segments; bit 4:
// Main.hungarumlaut; bits 5-7: the DoEvents call that requests an abort
// (0 never).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/font_model.h"
#include "core/limits.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr std::uint16_t EexecKey = 55665;
constexpr std::uint16_t CharKey = 4330;

// Type 1 encryption (Adobe Type 1 Font Format, chapter 7), kept here so that
// the inputs do not depend on the code under test.
void Encrypt(std::string& bytes, std::size_t from, std::size_t count, std::uint16_t key) {
  std::uint16_t r = key;
  for (std::size_t i = from; i < from + count; ++i) {
    const auto c = static_cast<std::uint8_t>(static_cast<std::uint8_t>(bytes[i]) ^ (r >> 8));
    r = static_cast<std::uint16_t>((c + r) * 52845u + 22719u);
    bytes[i] = static_cast<char>(c);
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Charstring-encrypts every body of the plain private part in place: the n
// bytes after "n RD " or "n -| " (the body's four lead-in bytes included).
void EncryptBodies(std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsDigit(text[i]) || (i > 0 && text[i - 1] != ' ')) {
      ++i;
      continue;
    }
    std::size_t j = i;
    std::size_t n = 0;
    while (j < text.size() && IsDigit(text[j])) {
      if (n < 1'000'000) n = n * 10 + static_cast<std::size_t>(text[j] - '0');
      ++j;
    }
    const std::string_view after = std::string_view(text).substr(j);
    if (after.size() >= 4 && after[0] == ' ' && (after.substr(1, 2) == "RD" || after.substr(1, 2) == "-|") &&
        after[3] == ' ') {
      const std::size_t start = j + 4;
      const std::size_t count = std::min(n, text.size() - start);
      Encrypt(text, start, count, CharKey);
      i = start + count;
    } else {
      i = j;
    }
  }
}

void AppendSegment(std::string& out, int type, std::string_view data) {
  out += static_cast<char>(128);
  out += static_cast<char>(type);
  const auto n = static_cast<std::uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
  out.append(data);
}

std::size_t AfterLineEnds(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == '\r' || text[at] == '\n')) ++at;
  return at;
}

// A PFB from the plain text of a font program: the clear text through the
// line with "eexec", the private part (its lead-in bytes written out,
// bodies in plain) through the line with "closefile", then the trailer.
std::string BuildPfb(std::string_view text, bool blocks) {
  const std::size_t eexec = text.find("eexec");
  const std::size_t clearEnd = eexec == std::string_view::npos ? text.size() : AfterLineEnds(text, eexec + 5);
  std::size_t privateEnd = text.size();
  const std::size_t close = text.find("closefile", clearEnd);
  if (close != std::string_view::npos) privateEnd = AfterLineEnds(text, close + 9);

  std::string out;
  AppendSegment(out, 1, text.substr(0, clearEnd));
  if (clearEnd < text.size()) {
    std::string secret(text.substr(clearEnd, privateEnd - clearEnd));
    EncryptBodies(secret);
    Encrypt(secret, 0, secret.size(), EexecKey);
    const std::size_t block = blocks ? 97 : secret.size() + 1;
    for (std::size_t at = 0; at < secret.size(); at += block)
      AppendSegment(out, 2, std::string_view(secret).substr(at, block));
    if (privateEnd < text.size()) AppendSegment(out, 1, text.substr(privateEnd));
  }
  out += static_cast<char>(128);
  out += static_cast<char>(3);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorn::fuzz::InputCursor in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::uint8_t answers = in.Byte();
  const std::string_view rest = in.Rest();
  const std::string file = (flags & 4) ? BuildPfb(rest, flags & 8) : std::string(rest);
  const vorn::fuzz::InputFolder folder;
  folder.Write("font.pfb", file);

  vorn::fuzz::FuzzHost host(answers, (flags >> 5) & 7);
  // Loaded once; the library's only state is the eexec key each read sets.
  static vorn::VornDll library;
  if (!library.Loaded() && !library.Load(host)) vorn::fuzz::Violation("libvorndll.so is not beside the program");

  vorn::ReaderSettings settings;
  settings.FixAnswer = (flags & 3) == 3 ? 2 : flags & 3;
  settings.hungarumlaut = (flags >> 4) & 1;
  vorn::FontModel model;
  model.FontFolder = folder.Path();
  model.FontFileName = "font.pfb";
  const vorn::ReadOutcome outcome = vorn::ReadFont(model, settings, host, library);

  // What the reader promises the caller about the model it leaves.
  if (outcome.kind == vorn::ReadOutcome::Done || outcome.kind == vorn::ReadOutcome::Stopped ||
      outcome.kind == vorn::ReadOutcome::Aborted) {
    if (outcome.selectLine < -1 || outcome.selectLine >= model.LineCount())
      vorn::fuzz::Violation("the line to select is outside the listing");
  }
  if (outcome.kind == vorn::ReadOutcome::Done) {
    if (model.SubrBodies.size() < static_cast<std::size_t>(model.SubrCount) ||
        model.CharStringBodies.size() < static_cast<std::size_t>(model.CharStringCount))
      vorn::fuzz::Violation("fewer bodies than the counts say");
    for (const auto* bodies : {&model.SubrBodies, &model.CharStringBodies})
      for (const std::string& body : *bodies)
        if (body.size() > vorn::limits::BodySlot) vorn::fuzz::Violation("a body longer than its slot");
  }
  return 0;
}
