/*
 * Builds the text of one message box from the font model, which it only reads. The subroutine
 * bodies are scanned first for their bytes, missing returns and repeats, then the charstring
 * bodies are summed, and the metric data and file names are added last. The working lengths link
 * the turns of the subroutine loop: a repeat marked in one turn drops out of the later ones. The
 * status line follows the scan and is cleared before the text is returned.
 */
#include "pack/font_info.h"

#include <algorithm>
#include <vector>

#include "core/font_model.h"
#include "core/host.h"
#include "pack/check_messages.h"

namespace vorn {

namespace {

constexpr unsigned char kReturn = 11;
// The status line follows every this many subroutines.
constexpr int kProgressStep = 10;

// Cuts the trailing ", " that the list builders leave behind. A list shorter than two characters
// stays as it is.
void DropSeparator(std::string& list) {
  if (list.size() >= 2) list.resize(list.size() - 2);
}

}  // namespace

std::string FontInfoText(const FontModel& font, const FontInfoMetrics& metrics, Host& host) {
  if (font.CharStringsLine == 0) return {};
  namespace m = check_msg;
  // The count and the number of stored bodies may differ, so the loops stop at the smaller one,
  // while the text further down prints font.SubrCount itself.
  const int subrCount = std::min(font.SubrCount, static_cast<int>(font.SubrBodies.size()));
  // Working lengths: a subroutine found equal to an earlier one takes part
  // in no further comparison.
  std::vector<long long> working(static_cast<std::size_t>(std::max(subrCount, 0)));
  for (int i = 0; i < subrCount; ++i) working[static_cast<std::size_t>(i)] = static_cast<long long>(font.SubrBodies[static_cast<std::size_t>(i)].size());

  std::string noReturn, duplicates;
  long long subrBytes = 0, duplicateBytes = 0;
  int duplicateCount = 0;
  for (int i = 0; i < subrCount; ++i) {
    if (i % kProgressStep == 0) {
      host.SetStatus(m::CheckingSubrs(i, font.SubrCount));
      host.DoEvents();
    }
    const std::string& body = font.SubrBodies[static_cast<std::size_t>(i)];
    // An empty body has no return to end with, so it is listed. It then skips the comparison, and
    // two empty subroutines are not called duplicates.
    if (body.empty()) {
      noReturn += std::to_string(i) + ", ";
      continue;
    }
    subrBytes += static_cast<long long>(body.size());
    if (static_cast<unsigned char>(body.back()) != kReturn) noReturn += std::to_string(i) + ", ";
    bool first = true;
    for (int j = i + 1; j < subrCount; ++j) {
      // The length test spares most body comparisons and also shuts out subroutines already marked
      // as repeats.
      if (working[static_cast<std::size_t>(j)] != working[static_cast<std::size_t>(i)] ||
          font.SubrBodies[static_cast<std::size_t>(j)] != body)
        continue;
      // With equal bodies at 5, 9 and 12 the list first gets "5=9, ", then its last two characters
      // are replaced and it reads "5=9=12, ".
      if (first)
        duplicates += std::to_string(i) + "=" + std::to_string(j) + ", ";
      else
        duplicates.replace(duplicates.size() - 2, 2, "=" + std::to_string(j) + ", ");
      first = false;
      duplicateBytes += static_cast<long long>(font.SubrBodies[static_cast<std::size_t>(j)].size());
      ++duplicateCount;
      // The mark differs for each j (9 becomes -10, 12 becomes -13), so two marked subroutines do
      // not match each other either.
      working[static_cast<std::size_t>(j)] = -j - 1;  // below every length, 0 included
    }
  }

  std::string text = std::string(m::SubrsArraySize) + std::to_string(font.SubrCount) + std::string(m::EntriesSeparator) +
                     std::to_string(subrBytes) + std::string(m::BytesInVm);
  if (!noReturn.empty()) {
    DropSeparator(noReturn);
    text += "\n" + std::string(m::NoReturn) + noReturn;
  }
  if (!duplicates.empty()) {
    DropSeparator(duplicates);
    text += "\n" + std::string(m::DuplicatedSubrs) + duplicates;
  }

  host.SetStatus(m::CheckingChars(font.CharStringCount));
  long long charBytes = 0;
  const int charCount = std::min(font.CharStringCount, static_cast<int>(font.CharStringBodies.size()));
  for (int i = 0; i < charCount; ++i) charBytes += static_cast<long long>(font.CharStringBodies[static_cast<std::size_t>(i)].size());
  text += "\n" + std::string(m::CharStringsDictSize) + std::to_string(font.CharStringCount) +
          std::string(m::EntriesSeparator) + std::to_string(charBytes) + std::string(m::BytesInVm);
  if (font.FontChanged != 0) text += "\n" + std::string(m::ChangesInPfb) + std::to_string(font.FontChanged);
  if (metrics.Held) {
    text += "\n\n" + std::string(m::KernPairs) + std::to_string(metrics.KernPairs);
    if (metrics.MetricsChanged != 0) text += "\n" + std::string(m::ChangesInPfm) + std::to_string(metrics.MetricsChanged);
  }
  host.SetStatus("");
  // The first of each equal group is not counted: three equal bodies of 20 bytes give 40 bytes in
  // 2 duplicates.
  if (!duplicates.empty())
    text += "\n\n" + std::to_string(duplicateBytes) + std::string(m::BytesIn) + std::to_string(duplicateCount) +
            std::string(m::DuplicatedSubrsCount);
  text += "\n\n" + std::string(m::OutlineFontFile) + font.FontFolder + "/" + font.FontFileName;
  text += "\n" + std::string(m::FontMetricFile);
  if (!metrics.MetricFileName.empty()) text += metrics.MetricFolder + "/";
  text += metrics.MetricFileName;
  return text;
}

}  // namespace vorn
