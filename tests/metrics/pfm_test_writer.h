// A small PFM writer for the tests: metric data taken from an AFM file and
// laid out as other tools lay PFM files out (the standard layout, names
// after the tables or between them, the extended metrics at the end, no
// count WORD in the pair table, a last character below 255, padding).
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "metrics/pfm_layout.h"

namespace vorn::test {

struct PfmPair {
  int first, second, amount;
};

struct PfmSource {
  std::string face = "Test Face";
  std::string psName = "TestFont";
  int firstChar = 32;
  int lastChar = 255;
  std::map<int, int> widths;  // by code
  std::vector<PfmPair> pairs;
  std::vector<std::array<int, 5>> tracks;
};

// The AFM's widths and KPX pairs at the Windows ANSI codes of their glyphs
// (the first code of a name that stands twice).
inline PfmSource SourceFromAfm(const std::string& afmPath, const std::string& psName) {
  PfmSource src;
  src.psName = psName;
  src.face = psName.substr(0, 31);
  std::map<std::string, int> codeOf;
  for (int k = 255; k >= 0; --k) codeOf[std::string(WinAnsiNames[static_cast<std::size_t>(k)]).substr(1)] = k;
  std::ifstream in(afmPath);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "C") {
      std::string wx, name, item;
      int width = 0;
      while (words >> item) {
        if (item == "WX") words >> width;
        if (item == "N") words >> name;
      }
      if (auto it = codeOf.find(name); it != codeOf.end() && it->second >= 32) src.widths[it->second] = width;
    } else if (key == "KPX") {
      std::string a, b;
      int amount = 0;
      words >> a >> b >> amount;
      const auto ia = codeOf.find(a), ib = codeOf.find(b);
      if (ia != codeOf.end() && ib != codeOf.end() && ia->second >= 32 && ib->second >= 32)
        src.pairs.push_back({ia->second, ib->second, amount});
    }
  }
  return src;
}

enum class PfmLayout {
  Standard,          // as the program writes it
  NamesAfterTables,  // PostScript name after the kern tables
  EtmAtEnd,          // the names right after the header, the extended metrics last
  NoCountWord,       // pair entries without their count WORD
  CountZero,         // the pair table's count WORD is 0
  NameAfterWidths,   // the PostScript name between the widths and the pairs
  Padded,            // the standard layout padded to a 128-byte block
};

inline void Put(std::string& s, std::size_t at, uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) s[at + static_cast<std::size_t>(k)] = static_cast<char>((value >> (8 * k)) & 255);
}
inline std::string Word(int value) {
  std::string s(2, '\0');
  Put(s, 0, static_cast<uint32_t>(value) & 0xFFFF, 2);
  return s;
}

inline std::string BuildPfm(const PfmSource& src, PfmLayout layout) {
  namespace L = pfm_layout;
  std::string header(L::HeaderBytes, '\0');
  Put(header, L::Version, 256, 2);
  const std::string copyright = "Test copyright";
  header.replace(L::Copyright, copyright.size(), copyright);
  Put(header, 66, 129, 2);
  Put(header, 68, 10, 2);
  Put(header, 70, 300, 2);
  Put(header, 72, 300, 2);
  Put(header, 74, 900, 2);
  Put(header, L::Weight, 400, 2);
  Put(header, 88, 1000, 2);
  header[90] = 49;
  Put(header, 91, 500, 2);
  Put(header, 93, 1000, 2);
  header[L::FirstChar] = static_cast<char>(src.firstChar);
  header[L::LastChar] = static_cast<char>(src.lastChar);
  Put(header, 117, 30, 2);

  std::string etm(L::ExtMetricsBytes, '\0');
  Put(etm, 0, 52, 2);
  Put(etm, 2, 240, 2);
  Put(etm, 14, 718, 2);  // cap height
  Put(etm, L::EtmKernPairs - L::ExtMetrics, static_cast<uint32_t>(src.pairs.size()), 2);
  Put(etm, L::EtmKernTracks - L::ExtMetrics, static_cast<uint32_t>(src.tracks.size()), 2);

  const std::string device(L::DeviceText);
  const std::string face = src.face + '\0';
  const std::string ps = src.psName + '\0';
  std::string widths;
  for (int code = src.firstChar; code <= src.lastChar; ++code) {
    const auto it = src.widths.find(code);
    widths += Word(it == src.widths.end() ? 0 : it->second);
  }
  std::string pairs;
  if (!src.pairs.empty()) {
    if (layout == PfmLayout::CountZero)
      pairs = Word(0);
    else if (layout != PfmLayout::NoCountWord)
      pairs = Word(static_cast<int>(src.pairs.size()));
    for (const PfmPair& p : src.pairs) pairs += std::string{static_cast<char>(p.first), static_cast<char>(p.second)} + Word(p.amount);
  }
  std::string tracks;
  if (!src.tracks.empty()) {
    tracks = Word(static_cast<int>(src.tracks.size()));
    for (const auto& t : src.tracks)
      for (int v : t) tracks += Word(v);
  }

  // The pieces in file order, each with the header field that points at it.
  std::vector<std::pair<std::size_t, const std::string*>> order;
  std::size_t etmField = 0;
  const std::size_t none = 0;
  if (layout == PfmLayout::NamesAfterTables)
    order = {{etmField, &etm}, {L::Device, &device}, {L::Face, &face}, {L::ExtentTable, &widths},
             {L::PairKernTable, &pairs}, {L::TrackKernTable, &tracks}, {L::DriverInfo, &ps}};
  else if (layout == PfmLayout::NameAfterWidths)
    order = {{etmField, &etm}, {L::Device, &device}, {L::Face, &face}, {L::ExtentTable, &widths},
             {L::DriverInfo, &ps}, {L::PairKernTable, &pairs}, {L::TrackKernTable, &tracks}};
  else if (layout == PfmLayout::EtmAtEnd)
    order = {{L::Device, &device}, {L::Face, &face}, {L::DriverInfo, &ps}, {L::ExtentTable, &widths},
             {L::PairKernTable, &pairs}, {L::TrackKernTable, &tracks}, {etmField, &etm}};
  else
    order = {{etmField, &etm}, {L::Device, &device}, {L::Face, &face}, {L::DriverInfo, &ps},
             {L::ExtentTable, &widths}, {L::PairKernTable, &pairs}, {L::TrackKernTable, &tracks}};
  (void)none;
  std::string file = header;
  for (const auto& [field, piece] : order) {
    if (piece->empty()) continue;
    Put(file, field == etmField ? L::ExtMetricsOffset : field, static_cast<uint32_t>(file.size()), 4);
    file += *piece;
  }
  if (layout == PfmLayout::Padded) file.append(128 - file.size() % 128, '\x1a');
  Put(file, L::Size, static_cast<uint32_t>(file.size()), 4);
  return file;
}

}  // namespace vorn::test
