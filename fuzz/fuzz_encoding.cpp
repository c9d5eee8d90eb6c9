// The encoding reader over a file made from the input: ReadEncoding with
// and without the import questions, ImportEncoding, and the written form of
// what was read read back.
//
// Input: a flags byte (bit 0: ask; bit 1: the listing is visible; bit 2: a
// metric character set is held, bits 3-7 choose it), a host byte, the file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/encoding.h"
#include "core/font_model.h"
#include "fuzz/fuzz_support.h"

namespace {

bool ProperName(std::string_view name) {
  if (name.size() < 2 || name.front() != '/') return false;
  for (const char c : name.substr(1))
    if (c == '/' || c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32) return false;
  // Words the definition scanner gives a meaning of their own.
  return name != "/dup" && name != "/put" && name != "/def";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorn::fuzz::InputCursor in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::uint8_t answers = in.Byte();
  const vorn::fuzz::InputFolder folder;
  const std::string path = folder.Write("table.vre", in.Rest());
  vorn::fuzz::FuzzHost host(answers);

  vorn::FontModel model;
  const bool taken = vorn::ReadEncoding(model, path, flags & 1, host);

  vorn::FontModel imported;
  const std::optional<std::uint8_t> charSet =
      (flags & 4) ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(flags >> 3) * 8) : std::nullopt;
  if (vorn::ImportEncoding(imported, path, host, flags & 2)) (void)vorn::WinCharsetVectorFor(imported, charSet);

  if (!taken) return 0;
  for (int code = 0; code < 256; code += 51) (void)vorn::EncodingListEntry(model, code);
  // The export file of a vector of proper names (each "/" and a word, as a
  // definition stores them) must read back as the same vector. Odd entries
  // (a "put" before any name stores an empty one) are kept as the program
  // keeps them, but need not survive the round trip.
  for (const std::string& name : model.EncodingVector)
    if (!ProperName(name)) return 0;
  std::string exported;
  vorn::WriteEncoding(model, &exported, true, true);
  std::string crText;
  vorn::WriteEncoding(model, &crText, false, true);
  const std::string again = folder.Write("again.vre", exported);
  vorn::FontModel reread;
  if (!vorn::ReadEncoding(reread, again, false, host)) vorn::fuzz::Violation("the exported table does not read back");
  if (reread.EncodingVector != model.EncodingVector) vorn::fuzz::Violation("the exported table reads back different");
  return 0;
}
