// The settings file: LoadSettings over a file made from the input, then
// settings named as vorn-cli's --set names them (SetSettingByName), then
// SaveSettings into the same file. Setting every listed value again by its
// name must change nothing, and (with the round trip) a file saved from
// loaded settings must load as the same settings and save to the same bytes.
//
// Input: a flags byte (bit 0: the round trip), the file's text, then (after
// the first NUL byte) one "Section.Key=value" a line.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "app/settings_file.h"
#include "core/text_util.h"
#include "fuzz/fuzz_support.h"

namespace {

using vorn::fuzz::Violation;

constexpr std::size_t MaxSets = 32;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool roundTrip = (data[0] & 1) != 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t nul = input.find('\0');
  const std::string_view text = input.substr(0, nul);
  std::string_view sets = nul == std::string_view::npos ? std::string_view{} : input.substr(nul + 1);

  const vorn::fuzz::InputFolder folder;
  const std::string path = folder.Write("VORN(TM).INI", text);
  vorn::Settings settings;
  vorn::LoadSettings(settings, path);

  for (std::size_t n = 0; n < MaxSets && !sets.empty(); ++n) {
    const std::size_t end = sets.find('\n');
    const std::string_view line = sets.substr(0, end);
    sets = end == std::string_view::npos ? std::string_view{} : sets.substr(end + 1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, equals);
    (void)vorn::SetSettingByName(settings, name, line.substr(equals + 1));
  }
  // Setting a listed value again changes nothing (a value can be set by
  // name as one line without blanks around it; the file's values may hold a
  // lone CR).
  const auto listed = vorn::ListSettings(settings);
  vorn::Settings again = settings;
  for (const auto& [key, value] : listed) {
    vorn::Settings probe = again;
    if (!vorn::SetSettingByName(probe, key, value)) Violation("a listed setting cannot be set by its name");
    if (value.find_first_of("\r\n") == std::string::npos && vorn::text::Trim(value, vorn::text::BlanksAndLineEnds) == value)
      again = probe;
  }
  if (vorn::ListSettings(again) != listed) Violation("setting the listed values changed the settings");

  vorn::fuzz::FuzzHost host;
  if (!vorn::SaveSettings(settings, path, host)) Violation("a settings file in a private folder could not be saved");
  // Two more loads and saves: the round trip is taken only when asked, so
  // that the plain load and save run faster.
  if (!roundTrip) return 0;
  // A value holding a lone CR reads whole but is written only up to the CR
  // (a line break would make it a second line): such a file settles only
  // after one more save.
  for (std::size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', cr + 1))
    if (cr + 1 >= text.size() || text[cr + 1] != '\n') return 0;
  // A save of loaded settings is what the next load and save keep: once the
  // file went through one load (empty texts take their defaults there), it
  // saves to the same bytes.
  vorn::Settings reloaded;
  vorn::LoadSettings(reloaded, path);
  if (!vorn::SaveSettings(reloaded, path, host)) Violation("a saved settings file could not be saved again");
  const std::string first = ReadAll(path);
  vorn::Settings third;
  vorn::LoadSettings(third, path);
  if (!vorn::SaveSettings(third, path, host)) Violation("a saved settings file could not be saved again");
  if (ReadAll(path) != first) Violation("saving loaded settings again changed the file");
  if (vorn::ListSettings(third) != vorn::ListSettings(reloaded)) Violation("a saved file loads as other settings");
  return 0;
}
