// The fonts a benchmark is given on its command line.
#pragma once

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vorn::bench {

// Appends where to fonts: a folder's .pfb files in name order, or the file.
inline void AddPfbFonts(const std::filesystem::path& where, std::vector<std::filesystem::path>& fonts) {
  std::error_code ec;
  if (std::filesystem::is_directory(where, ec)) {
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(where, ec))
      if (e.path().extension() == ".pfb") found.push_back(e.path());
    std::sort(found.begin(), found.end());
    fonts.insert(fonts.end(), found.begin(), found.end());
  } else {
    fonts.push_back(where);
  }
}

}  // namespace vorn::bench
