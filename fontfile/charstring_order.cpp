/*
 * Works out the sequence in which charstrings are written, as a vector that maps output position
 * to ordinal. CharStringWriteOrder picks one of three orders from the model's setting and falls
 * back to the listing order when no list can be read. Each order holds every ordinal from 0 to the
 * count less one exactly once, so no charstring is lost or written twice, even when names repeat.
 */
#include "fontfile/charstring_order.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "core/encoding.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/paths.h"
#include "fontfile/fontfile_messages.h"

namespace vorn {

namespace {

const std::string& NameOf(const FontModel& model, int ordinal) {
  return model.LineText(model.CharStringsLine + 1 + ordinal);
}

// When one text is the start of the other, the shorter comes first. The casts matter because
// tolower is undefined for negative char values.
bool LessIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

}  // namespace

std::vector<int> ListingOrder(const FontModel& model) {
  std::vector<int> order(static_cast<std::size_t>(std::max(0, model.CharStringCount)));
  std::iota(order.begin(), order.end(), 0);
  return order;
}

std::vector<int> AlphabeticalOrder(const FontModel& model) {
  std::vector<int> order = ListingOrder(model);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return LessIgnoringCase(NameOf(model, a), NameOf(model, b)); });
  if (order.empty()) return order;
  // The first name goes last: every definition of it, in their listing
  // order, so that the one that prints (the last) is still written last.
  const std::string& first = NameOf(model, order.front());
  // The comparison here is exact, unlike the sort's: the names b, A, a, b sort to ordinals 1, 2,
  // 0, 3, and only "A" moves, giving 2, 0, 3, 1.
  std::stable_partition(order.begin(), order.end(), [&](int k) { return NameOf(model, k) != first; });
  return order;
}

std::vector<int> ListFileOrder(const FontModel& model, const std::vector<std::string>& names) {
  const int count = std::max(0, model.CharStringCount);
  // The first charstring of each name; later ones of the same name keep
  // their listing place.
  std::unordered_map<std::string_view, int> firstByName;
  // Running backwards lets the lowest ordinal of a repeated name overwrite the later ones. With
  // the listing A, B, A and the names B, A, A the result is 1, 0, 2.
  for (int k = count - 1; k >= 0; --k) firstByName[NameOf(model, k)] = k;

  std::vector<char> written(static_cast<std::size_t>(count), 0);
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(count));
  for (const std::string& name : names) {
    const auto it = firstByName.find(name);
    if (it == firstByName.end()) continue;
    const int k = it->second;
    if (written[static_cast<std::size_t>(k)]) continue;
    written[static_cast<std::size_t>(k)] = 1;
    order.push_back(k);
  }
  for (int k = 0; k < count; ++k)
    if (!written[static_cast<std::size_t>(k)]) order.push_back(k);
  return order;
}

std::vector<int> CharStringWriteOrder(const FontModel& model, Host& host) {
  return CharStringWriteOrder(model, host, model.CharStringOrder == 2 ? FindDataFile(SortListFileName) : std::string());
}

std::vector<int> CharStringWriteOrder(const FontModel& model, Host& host, const std::string& listPath) {
  switch (model.CharStringOrder) {
    case 1:
      return AlphabeticalOrder(model);
    case 2: {
      std::optional<std::vector<std::string>> names;
      if (!listPath.empty()) names = ReadCharStringsList(listPath);
      // Only a list that could not be read gets the message; one that was read but is empty passes
      // on and gives the listing order silently.
      if (!names) {
        host.SetStatus(std::string(" ") + JoinPath(ProgramFolder(), SortListFileName) +
                       std::string(fontfile_msg::NotFound));
        return ListingOrder(model);
      }
      return ListFileOrder(model, *names);
    }
    default:
      return ListingOrder(model);
  }
}

}  // namespace vorn
