// The profile file layer over a file made from the input, with a script of
// reads, writes and deletions taken from the input too.
//
// Input: the file's text, then (after the first NUL byte) the script: one
// operation a line, "OP|section|key|value", OP one of
//   g GetString (the value byte's code sets the buffer size), i GetInt,
//   s SetString, d DeleteKey, D DeleteSection, h HasSection and HasKey,
//   w WriteString, f Flush.
// At the end the file is flushed and read again: it must read back as the
// text in memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/profile_file.h"
#include "fuzz/fuzz_support.h"

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator, std::size_t most) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < most) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) break;
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  parts.push_back(text);
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vorn::fuzz::Violation;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view text = input.substr(0, nul);
  const std::string_view script = nul == std::string_view::npos ? std::string_view{} : input.substr(nul + 1);
  const vorn::fuzz::InputFolder folder;
  const std::string path = folder.Write("vorn.ini", text);

  vorn::ProfileFile profile(path);
  if (!profile.Readable() || profile.Text() != text) Violation("the file does not read as written");

  int operations = 0;
  for (const std::string_view line : Split(script, '\n', 64)) {
    if (line.empty()) continue;
    const std::vector<std::string_view> f = Split(line.substr(1), '|', 4);
    const std::string_view section = f.size() > 1 ? f[1] : std::string_view{};
    const std::string_view key = f.size() > 2 ? f[2] : std::string_view{};
    const std::string_view value = f.size() > 3 ? f[3] : std::string_view{};
    ++operations;
    switch (line.front()) {
      case 'g': {
        const std::size_t buffer = value.empty() ? vorn::ProfileFile::DefaultBufferSize
                                                 : 1 + static_cast<unsigned char>(value.front());
        const std::string got = profile.GetString(section, key, value, buffer);
        if (got.size() > buffer - 1) Violation("GetString gave more than the buffer holds");
        break;
      }
      case 'i':
        (void)profile.GetInt(section, key, -1);
        (void)vorn::ProfileIntValue(value, 7);
        break;
      case 's':
        if (profile.SetString(section, key, value) && !profile.HasKey(section, key))
          Violation("a key just written is not there");
        break;
      case 'd':
        profile.DeleteKey(section, key);
        break;
      case 'D':
        profile.DeleteSection(section);
        break;
      case 'h':
        (void)profile.HasSection(section);
        (void)profile.HasKey(section, key);
        break;
      case 'w':
        (void)profile.WriteString(section, key, value);
        break;
      case 'f':
        (void)profile.Flush();
        break;
      default:
        --operations;
        break;
    }
  }
  (void)operations;

  std::string error;
  if (!profile.Flush(&error)) Violation("a file in a private folder could not be written");
  const vorn::ProfileFile reread(path);
  if (reread.Text() != profile.Text()) Violation("the flushed file reads back different");
  return 0;
}
