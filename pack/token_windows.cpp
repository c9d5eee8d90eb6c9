#include "pack/token_windows.h"

#include <algorithm>

namespace vorn {

namespace {

constexpr std::uint64_t Modulus = (std::uint64_t{1} << 61) - 1;
constexpr std::uint64_t Base = 0x1F3D5B79A2C4E687ull % Modulus;

std::uint64_t MulMod(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  std::uint64_t r = static_cast<std::uint64_t>(product & Modulus) + static_cast<std::uint64_t>(product >> 61);
  if (r >= Modulus) r -= Modulus;
  return r;
}

std::uint64_t AddMod(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r = a + b;
  if (r >= Modulus) r -= Modulus;
  return r;
}

// Base to the powers 0, 1, ..., grown on demand; shared by every hash.
const std::vector<std::uint64_t>& Powers(std::size_t upTo) {
  thread_local std::vector<std::uint64_t> powers{1};
  while (powers.size() <= upTo) powers.push_back(MulMod(powers.back(), Base));
  return powers;
}

// A token's value in the hash: never 0, so that runs of different lengths
// differ.
std::uint64_t Digit(char16_t c) { return static_cast<std::uint64_t>(c) + 1; }

}  // namespace

void TokenHashes::Reset(TokenView s) {
  prefix_.resize(s.size() + 1);
  prefix_[0] = 0;
  for (std::size_t i = 0; i < s.size(); ++i) prefix_[i + 1] = AddMod(MulMod(prefix_[i], Base), Digit(s[i]));
  Powers(s.size());
}

std::uint64_t TokenHashes::Run(std::size_t begin, std::size_t length) const {
  const std::uint64_t high = MulMod(prefix_[begin], Powers(length)[length]);
  return AddMod(prefix_[begin + length], Modulus - high);
}

std::uint64_t TokenHashes::Of(TokenView run) {
  std::uint64_t h = 0;
  for (char16_t c : run) h = AddMod(MulMod(h, Base), Digit(c));
  return h;
}

void WindowClasses::Build(const std::vector<TokenString>& items, int width) {
  width_ = width;
  const std::size_t w = static_cast<std::size_t>(width);
  start_.assign(items.size() + 1, 0);
  std::size_t total = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    start_[i] = total;
    if (items[i].size() >= w) total += items[i].size() - w + 1;
  }
  start_[items.size()] = total;
  classes_.assign(total, 0);

  // Hash -> the newest class of that hash; classes of one hash are chained.
  std::unordered_map<std::uint64_t, std::int32_t> heads;
  heads.reserve(total);
  std::vector<std::int32_t> chain;
  std::vector<WindowOccurrence> representative;
  std::vector<std::size_t> counts;
  TokenHashes hashes;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TokenString& s = items[i];
    if (s.size() < w) continue;
    hashes.Reset(s);
    const std::size_t windows = s.size() - w + 1;
    for (std::size_t pos = 0; pos < windows; ++pos) {
      const auto [head, inserted] = heads.try_emplace(hashes.Run(pos, w), -1);
      std::int32_t c = head->second;
      while (c >= 0) {
        const WindowOccurrence& r = representative[static_cast<std::size_t>(c)];
        if (std::equal(s.begin() + static_cast<std::ptrdiff_t>(pos), s.begin() + static_cast<std::ptrdiff_t>(pos + w),
                       items[static_cast<std::size_t>(r.Item - 1)].begin() + r.Pos))
          break;
        c = chain[static_cast<std::size_t>(c)];
      }
      if (c < 0) {
        c = static_cast<std::int32_t>(representative.size());
        representative.push_back({static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(pos)});
        chain.push_back(head->second);
        counts.push_back(0);
        head->second = c;
      }
      classes_[start_[i] + pos] = c;
      ++counts[static_cast<std::size_t>(c)];
    }
  }

  classFirst_.assign(counts.size() + 1, 0);
  for (std::size_t c = 0; c < counts.size(); ++c) classFirst_[c + 1] = classFirst_[c] + counts[c];
  occurrences_.resize(total);
  std::vector<std::size_t> next(classFirst_.begin(), classFirst_.end() - 1);
  for (std::size_t i = 0; i < items.size(); ++i)
    for (std::size_t k = start_[i]; k < start_[i + 1]; ++k)
      occurrences_[next[static_cast<std::size_t>(classes_[k])]++] = {static_cast<std::int32_t>(i + 1),
                                                                      static_cast<std::int32_t>(k - start_[i])};
}

int WindowClasses::WindowCount(int item) const {
  const std::size_t i = static_cast<std::size_t>(item - 1);
  if (i + 1 >= start_.size()) return 0;
  return static_cast<int>(start_[i + 1] - start_[i]);
}

std::span<const WindowOccurrence> WindowClasses::Occurrences(std::int32_t cls) const {
  const std::size_t c = static_cast<std::size_t>(cls);
  return std::span<const WindowOccurrence>(occurrences_).subspan(classFirst_[c], classFirst_[c + 1] - classFirst_[c]);
}

void ItemsByKey::Add(std::uint64_t key, std::int32_t item) {
  std::vector<std::int32_t>& items = map_[key];
  items.insert(std::upper_bound(items.begin(), items.end(), item), item);
}

void ItemsByKey::Remove(std::uint64_t key, std::int32_t item) {
  const auto found = map_.find(key);
  if (found == map_.end()) return;
  std::vector<std::int32_t>& items = found->second;
  const auto at = std::lower_bound(items.begin(), items.end(), item);
  if (at != items.end() && *at == item) items.erase(at);
  if (items.empty()) map_.erase(found);
}

void ItemsByKey::AddWindows(TokenView s, int width, std::int32_t item) {
  const std::size_t w = static_cast<std::size_t>(width);
  if (s.size() < w) return;
  hashes_.Reset(s);
  for (std::size_t pos = 0; pos + w <= s.size(); ++pos) Add(hashes_.Run(pos, w), item);
}

void ItemsByKey::RemoveWindows(TokenView s, int width, std::int32_t item) {
  const std::size_t w = static_cast<std::size_t>(width);
  if (s.size() < w) return;
  hashes_.Reset(s);
  for (std::size_t pos = 0; pos + w <= s.size(); ++pos) Remove(hashes_.Run(pos, w), item);
}

std::span<const std::int32_t> ItemsByKey::Items(std::uint64_t key) const {
  const auto found = map_.find(key);
  if (found == map_.end()) return {};
  return found->second;
}

}  // namespace vorn
