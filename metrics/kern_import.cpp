/*
 * Turns the text lines of a kern file into changes to the pair list and the track list.
 * AddKernPairs reads the whole file, cuts it into lines and tracks whether the current line lies
 * in a wanted section; lines that do are split into fields and handed to DataLine. DataLine
 * resolves glyph names to codes, works out an amount and passes pairs to PairAdder, which decides
 * between adding, overwriting and ignoring. PairAdder's index and its overwrite switch last for
 * one import, so the order of lines matters: later lines see the pairs and the switch that earlier
 * lines left.
 */
#include "metrics/kern_import.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

#include "core/font_model.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/plain_file.h"
#include "core/text_util.h"
#include "metrics/kern_lists.h"
#include "metrics/metrics_limits.h"
#include "metrics/metrics_messages.h"

namespace vorn {

namespace {

// Follows symbolic links and accepts regular files only; a failing stat counts as a missing file.
bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Changes ASCII letters only, whatever the locale; other bytes stay as they are.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// Case matters here. A text shorter than start is simply unequal, because substr cuts to what is
// there.
bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// A number field as Basic's Val reads it, rounded to a whole number.
double Number(std::string_view field) {
  // A number that overflows counts as 0, so the rest of its line is still used.
  const text::ValResult value = text::BasicVal(field);
  return value.Overflow ? 0 : value.Value;
}
// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4. The
// negated range test also turns away NaN, which would pass a plain "outside" test.
std::optional<int> Whole(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= metrics_limits::WordMin && rounded <= metrics_limits::WordMax)) return std::nullopt;
  return static_cast<int>(rounded);
}

// The pair list with its index by codes: the first item of each pair, as a
// search of the index finds it.
class PairAdder {
 public:
  // The low 16 bits are first code x 256 + second code, so codes 65 and 86 give key 16726. emplace
  // keeps the entry already there, which makes the first of repeated pairs the one found.
  explicit PairAdder(MetricData& data) : data_(data) {
    for (std::size_t k = 0; k < data.KernPairList.size(); ++k) index_.emplace(data.KernPairList[k].Packed & 65535, k);
  }

  // nullopt means the pair is not listed, which differs from a listed pair with amount 0.
  std::optional<int> Amount(int first, int second) const {
    const auto found = index_.find(first * 256 + second);
    if (found == index_.end()) return std::nullopt;
    return KernAmount(data_.KernPairList[found->second].Packed);
  }

  // An amount outside the range of Whole drops the pair without a count. A listed pair changes
  // only while overwrite is on, and may then become 0; a new pair with amount 0 is not added.
  // Overwriting counts its metric change here, while additions are counted once at the end of
  // AddKernPairs.
  void Add(int first, int second, double amount, KernAddResult& result) {
    const auto whole = Whole(amount);
    if (!whole) return;
    const auto found = index_.find(first * 256 + second);
    if (found != index_.end()) {
      if (!overwrite) return;
      data_.KernPairList[found->second] = MakeKernPairItem(data_, first, second, *whole);
      ++data_.MetricsChanged;
      ++result.PairsChanged;
      return;
    }
    if (*whole == 0) return;
    // The list size before push_back is the new pair's position, so the index entry has to be made
    // first.
    index_.emplace(first * 256 + second, data_.KernPairList.size());
    data_.KernPairList.push_back(MakeKernPairItem(data_, first, second, *whole));
    ++result.PairsAdded;
  }

  // Off at the start of each import. A new section does not reset it; only an OVERWRITE line
  // changes it.
  bool overwrite = false;

 private:
  MetricData& data_;
  std::unordered_map<int, std::size_t> index_;
};

// Up to six fields, split at runs of blanks and tabs.
std::array<std::string, 6> Fields(std::string_view line) {
  // Fields the line does not have stay empty strings, so callers can read all six; text after the
  // sixth is ignored.
  std::array<std::string, 6> fields;
  std::size_t count = 0, at = 0;
  while (count < fields.size()) {
    at = line.find_first_not_of(text::BlanksAndTabs, at);
    if (at == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(text::BlanksAndTabs, at), line.size());
    fields[count++] = std::string(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

// Any first field that is not a keyword makes the line a general pair line. A name without a code
// drops the whole line silently, and so does a track value out of range.
void DataLine(MetricData& data, PairAdder& pairs, const std::array<std::string, 6>& f, KernAddResult& result) {
  const auto code = [&data](std::string_view name) { return GlyphCode(data, name); };
  // Only the keyword is folded to upper case; glyph names are looked up as written, since /a and
  // /A differ.
  const std::string kind = Upper(f[0]);
  if (kind == "OVERWRITE") {
    const std::string value = Upper(f[1]);
    if (value == "ON") pairs.overwrite = true;
    if (value == "OFF") pairs.overwrite = false;
  } else if (kind == "KPX") {
    // KPX lines name glyphs without the slash that the code lookup expects; the other pair lines
    // are looked up as they stand.
    const auto first = code("/" + f[1]), second = code("/" + f[2]);
    if (first && second) pairs.Add(*first, *second, Number(f[3]), result);
  } else if (kind == "TRACKKERN") {
    // Sizes are taken as they are and amounts in hundredths: "TrackKern -1 10 -0.25 60 -1.5" is
    // stored as -1, 10, -25, 60, -150.
    const auto degree = Whole(Number(f[1])), minSize = Whole(Number(f[2])), minAmount = Whole(Number(f[3]) * 100),
               maxSize = Whole(Number(f[4])), maxAmount = Whole(Number(f[5]) * 100);
    if (!degree || !minSize || !minAmount || !maxSize || !maxAmount) return;
    const std::string entry = TrackKernText({*degree, *minSize, *minAmount, *maxSize, *maxAmount});
    // Compared as whole texts, so a second entry of the same degree with other numbers is still
    // added.
    if (std::find(data.TrackKernList.begin(), data.TrackKernList.end(), entry) != data.TrackKernList.end()) return;
    data.TrackKernList.push_back(entry);
    ++result.TracksAdded;
  } else if (kind == "AF" || kind == "AS") {
    // Gives the target the model's pairs, with the fourth field added to each amount. With /A /V
    // -80 in the list, "AF /Aacute /A 5" yields /Aacute /V -75; AS does the same for the second
    // glyph.
    const auto target = code(f[1]), model = code(f[2]);
    if (!target || !model) return;
    const bool first = kind == "AF";
    // Pairs this line adds are not models of it: they take the target's code.
    const std::size_t count = data.KernPairList.size();
    for (std::size_t k = 0; k < count; ++k) {
      // Taken by value and by index, because Add may grow the list and move its items.
      const int32_t packed = data.KernPairList[k].Packed;
      if ((first ? KernFirst(packed) : KernSecond(packed)) != *model) continue;
      const double amount = KernAmount(packed) + Number(f[3]);
      if (first) pairs.Add(*target, KernSecond(packed), amount, result);
      else pairs.Add(KernFirst(packed), *target, amount, result);
    }
  } else if (kind == "CF" || kind == "CS") {
    const bool first = kind == "CF";
    // CF runs over first glyphs: its range is fields 1 and 2, and field 3 is the fixed second
    // glyph. CS has the fixed first glyph in field 1 and the range in fields 2 and 3.
    const auto from = code(first ? f[1] : f[2]), to = code(first ? f[2] : f[3]), other = code(first ? f[3] : f[1]);
    if (!from || !to || !other) return;
    // The ends may come in either order, and both are included.
    for (int c = std::min(*from, *to); c <= std::max(*from, *to); ++c) {
      const int a = first ? c : *other, b = first ? *other : c;
      // A pair not in the list starts from 0, so an adjustment of 10 adds it with 10. A listed -80
      // becomes -70, but only with overwrite on.
      pairs.Add(a, b, pairs.Amount(a, b).value_or(0) + Number(f[4]), result);
    }
  } else {
    const auto first = code(f[0]), second = code(f[1]);
    if (!first || !second) return;
    // The fifth field is an extra amount in both forms. "/Aacute /V /A /V 5" takes the amount of
    // /A /V, say -80, and stores -75; "/A /V -80" has its amount in the third field.
    double amount = Number(f[4]);
    if (StartsWith(f[2], "/")) {
      const auto modelFirst = code(f[2]), modelSecond = code(f[3]);
      if (!modelFirst || !modelSecond) return;
      // A model pair that is not listed counts as 0, which leaves the extra amount alone.
      amount += pairs.Amount(*modelFirst, *modelSecond).value_or(0);
    } else {
      amount += Number(f[2]);
    }
    pairs.Add(*first, *second, amount, result);
  }
}

}  // namespace

KernSource KernPairListSource() {
  return {FindDataFile(metrics_msg::KernPairListFile), std::string(metrics_msg::KernPairListFile), false};
}

KernSource AfmSourceFor(const FontModel& font, const MetricData& data) {
  const std::string& display = font.DisplayName;
  // Cuts an extension with its dot: "Font.PFB" gives "Font". A name shorter than four characters
  // gives an empty stem instead of wrapping the length below zero.
  const std::string stem = display.substr(0, display.size() >= 4 ? display.size() - 4 : 0);
  const std::string& folder = data.MetricFolder.empty() ? font.FontFolder : data.MetricFolder;
  KernSource source{JoinPath(folder, stem + ".AFM"), stem + ".AFM", true};
  // Names keep their case on this system: a font's lower-case AFM is its AFM.
  if (!FileExists(source.Path) && FileExists(JoinPath(folder, stem + ".afm")))
    source = {JoinPath(folder, stem + ".afm"), stem + ".afm", true};
  // When neither spelling exists, the upper-case path is returned, and the open error then names
  // it.
  return source;
}

KernAddResult AddKernPairs(MetricData& data, Host& host, const KernSource& source, std::string_view language) {
  KernAddResult result;
  // A plain file only: a FIFO at the name would block the program.
  PlainFileRead read;
  if (source.Path.empty())
    read.Error = ENOENT;
  else
    read = ReadPlainFile(source.Path, metrics_limits::KernFileMaxBytes);
  // A file over the limit is refused as a whole instead of being imported in part.
  if (read.Ok && read.Bytes.size() > metrics_limits::KernFileMaxBytes) read = {false, EFBIG, {}};
  if (!read.Ok) {
    host.MessageBox(metrics_msg::OpenKernFileError(std::strerror(read.Error), source.Path), mb::IconExclamation);
    return result;
  }
  // The line views in the loop point into this string, so it must stay unchanged until the loop
  // ends.
  const std::string content = std::move(read.Bytes);
  result.Opened = true;

  PairAdder pairs(data);
  // Tells whether data lines count at present; SectionFound, once set, stays set.
  bool active = false;
  int lines = 0;
  std::size_t at = 0;
  while (at < content.size()) {
    // CR, LF and CR LF each end a line.
    std::size_t end = content.find_first_of("\r\n", at);
    if (end == std::string::npos) end = content.size();
    const std::string_view line = text::TrimLeft(std::string_view(content).substr(at, end - at), text::BlanksAndTabs);
    at = end;
    if (at < content.size() && content[at] == '\r') {
      ++at;
      // Without this step the LF of a CR LF would count as an extra empty line in the progress.
      if (at < content.size() && content[at] == '\n') ++at;
    } else if (at < content.size()) {
      ++at;
    }
    if (++lines % metrics_limits::ProgressLines == 0)
      host.SetStatus(metrics_msg::Processing(static_cast<int>(100.0 * static_cast<double>(at) /
                                                              static_cast<double>(content.size()))));

    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      if (!source.FromAfm) {
        const std::size_t close = line.find(']');
        // For "[English]" the bracket is at 8 and seven characters are taken. Without a closing
        // bracket the rest of the line is the name.
        const std::string_view name = line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        // Any other header ends the section, and a second section of the same language is read
        // too.
        active = Upper(name) == Upper(language);
        if (active) result.SectionFound = true;
      }
      continue;
    }
    if (StartsWith(line, "StartKernPairs") || StartsWith(line, "StartTrackKern")) {
      if (source.FromAfm) active = result.SectionFound = true;
      continue;
    }
    if (!active) continue;
    const auto fields = Fields(line);
    const std::string kind = Upper(fields[0]);
    // These end a section in either kind of file; in the kern pair file, data lines are then
    // skipped until a matching header.
    if (kind == "ENDKERNPAIRS" || kind == "ENDTRACKKERN") {
      active = false;
      continue;
    }
    DataLine(data, pairs, fields, result);
  }

  if (source.FromAfm)
    host.SetStatus(result.SectionFound ? metrics_msg::AddedFromAfm(result.PairsAdded, result.TracksAdded, source.ShownName)
                                       : metrics_msg::StartKernPairsNotFound(source.ShownName));
  else
    host.SetStatus(result.SectionFound ? metrics_msg::PairsAddedForLanguage(result.PairsAdded, language)
                                       : metrics_msg::LanguageNotFound(language));
  // All additions together count as one change: three new pairs and two overwritten ones raise
  // MetricsChanged by three.
  if (result.PairsAdded + result.TracksAdded != 0) ++data.MetricsChanged;
  return result;
}

}  // namespace vorn
