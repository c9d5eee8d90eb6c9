// The order in which the writer puts the charstrings into the file
// (CharStringOrder: 0 as held, 1 alphabetical, 2 by the list file SORT.CSL).
#pragma once

#include <string>
#include <vector>

namespace vorn {

class FontModel;
class Host;

inline constexpr const char* SortListFileName = "SORT.CSL";

// For each output position, the ordinal of the charstring written there.
// Order 2 reads SORT.CSL (FindDataFile); when it is missing the status line
// says so and the listing order is used.
std::vector<int> CharStringWriteOrder(const FontModel& model, Host& host);
// The same with the list file at listPath (empty: there is none).
std::vector<int> CharStringWriteOrder(const FontModel& model, Host& host, const std::string& listPath);

// The orders themselves, for a given model.
std::vector<int> ListingOrder(const FontModel& model);
// Sorted without regard to case, as a sorted list box holds them, except
// that the first name of that order goes last.
std::vector<int> AlphabeticalOrder(const FontModel& model);
// The charstrings names lists first, in its order, each at most once; the
// rest in listing order. Names that match no charstring are ignored.
std::vector<int> ListFileOrder(const FontModel& model, const std::vector<std::string>& names);

}  // namespace vorn
