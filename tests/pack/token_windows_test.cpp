// The window indexes of the packer's core against plain comparisons: on
// strings of a small alphabet (many equal windows), two windows share a
// class exactly when their tokens are equal, only a window met once may
// have none, and a class lists its windows in item and position order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "pack/token_windows.h"

namespace vorn {
namespace {

// Checks the hashing and indexing of token windows, partly on fixed strings and partly on random
// items against a brute-force comparison. The random items come from a seeded generator reduced by
// remainder, so a failing seed can be run again with the same data. Their lengths run from 0 to
// 39, which brings in empty items and items shorter than the window.
std::vector<TokenString> RandomItems(unsigned seed, int count, int alphabet) {
  std::mt19937 random(seed);
  std::vector<TokenString> items;
  for (int i = 0; i < count; ++i) {
    TokenString s;
    const int length = static_cast<int>(random() % 40);
    for (int k = 0; k < length; ++k) s += static_cast<char16_t>(random() % static_cast<unsigned>(alphabet));
    items.push_back(s);
  }
  return items;
}

TEST(TokenHashes, ARunHasTheSameHashWhereverItStands) {
  const TokenString s = u"abcabcxabc";
  TokenHashes hashes;
  hashes.Reset(s);
  EXPECT_EQ(hashes.Run(0, 3), hashes.Run(3, 3));
  EXPECT_EQ(hashes.Run(0, 3), hashes.Run(7, 3));
  EXPECT_EQ(hashes.Run(7, 3), TokenHashes::Of(u"abc"));
  // The run at 1 is bca: the same tokens in another order must hash differently.
  EXPECT_NE(hashes.Run(0, 3), hashes.Run(1, 3));
  EXPECT_NE(TokenHashes::Of(u"a"), TokenHashes::Of(u"\0a"));
}

TEST(WindowClasses, EqualWindowsShareAClassAndOnlyThey) {
  for (const int width : {1, 2, 3, 5}) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
      const std::vector<TokenString> items = RandomItems(seed, 12, 3);
      WindowClasses classes;
      classes.Build(items, width);
      // Items are numbered from 1 as the index numbers them, positions from 0; hence the - 1
      // wherever the vector is read.
      struct Window {
        int Item, Pos;
      };
      std::vector<Window> all;
      for (int i = 1; i <= static_cast<int>(items.size()); ++i) {
        // An item of 7 tokens has 7 - 5 + 1 = 3 windows of width 5; one of 2 tokens would give -2,
        // which is raised to 0.
        const int windows = std::max(0, static_cast<int>(items[i - 1].size()) - width + 1);
        ASSERT_EQ(classes.WindowCount(i), windows);
        for (int p = 0; p < windows; ++p) all.push_back({i, p});
      }
      auto tokens = [&](const Window& w) { return TokenView(items[w.Item - 1]).substr(w.Pos, width); };
      for (const Window& x : all) {
        const std::int32_t c = classes.ClassAt(x.Item, x.Pos);
        int equal = 0;
        // The window is also compared with itself, so equal is at least 1.
        for (const Window& y : all) {
          if (tokens(x) != tokens(y)) continue;
          ++equal;
          EXPECT_EQ(classes.ClassAt(y.Item, y.Pos), c);
        }
        if (c == WindowClasses::NoClass) {
          EXPECT_EQ(equal, 1);
          continue;
        }
        const auto occurrences = classes.Occurrences(c);
        // This is what catches unequal windows in one class: a foreign window would make the list
        // longer than the count of equal ones.
        EXPECT_EQ(static_cast<int>(occurrences.size()), equal);
        for (std::size_t k = 1; k < occurrences.size(); ++k)
          EXPECT_TRUE(occurrences[k - 1].Item < occurrences[k].Item ||
                      (occurrences[k - 1].Item == occurrences[k].Item && occurrences[k - 1].Pos < occurrences[k].Pos));
      }
    }
  }
}

// abab holds ab at 0 and 2, so item 7 is listed twice, and item 3 comes first although it was
// added later. Removal takes out both entries of 7, and ba, which only that item had, is left with
// none.
TEST(ItemsByKey, ListsItemsInOrderOncePerOccurrenceAndForgetsRemovedOnes) {
  ItemsByKey index;
  index.AddWindows(u"abab", 2, 7);
  index.AddWindows(u"xab", 2, 3);
  const std::uint64_t ab = TokenHashes::Of(u"ab");
  const auto items = index.Items(ab);
  EXPECT_EQ(std::vector<std::int32_t>(items.begin(), items.end()), (std::vector<std::int32_t>{3, 7, 7}));
  index.RemoveWindows(u"abab", 2, 7);
  const auto left = index.Items(ab);
  EXPECT_EQ(std::vector<std::int32_t>(left.begin(), left.end()), std::vector<std::int32_t>{3});
  EXPECT_TRUE(index.Items(TokenHashes::Of(u"ba")).empty());
}

}  // namespace
}  // namespace vorn
