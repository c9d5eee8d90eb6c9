// Indexes over the token strings of the packer's fast core. Windows are
// runs of a fixed number of tokens; a window's hash is a polynomial hash of
// its tokens, the same wherever the run stands, so that a pattern's hash
// can be looked up among the windows of every item. WindowClasses groups the
// windows of one search round into classes of equal content (compared, not
// only hashed); ItemsByKey maps a hash to the items that hold it, for items
// that change while it is in use.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <unordered_map>
#include <vector>

#include "pack/token_form.h"

namespace vorn {

// Hashes of token runs (polynomial, modulo 2^64); runs of different content
// may share a hash, so every user compares the tokens where it must be exact.
class TokenHashes {
 public:
  // The prefix hashes of s, for Run.
  void Reset(TokenView s);
  // The hash of the run of length tokens at token index begin of the last s.
  std::uint64_t Run(std::size_t begin, std::size_t length) const;
  // The hash of a whole run, as Run gives it for the same tokens anywhere.
  static std::uint64_t Of(TokenView run);

 private:
  std::vector<std::uint64_t> prefix_;
  std::vector<std::uint64_t> powers_;
};

// The hashes of every window of width tokens of s, in order (none when s
// is shorter).
void WindowHashes(TokenView s, int width, std::vector<std::uint64_t>& out);

struct WindowOccurrence {
  std::int32_t Item = 0;  // item number, from 1
  std::int32_t Pos = 0;   // token index of the window in the item
};

// Every window of Width tokens of a set of items, in classes of equal
// content, with each class's occurrences in item and position order.
class WindowClasses {
 public:
  // items[0] is item 1. An item shorter than width holds no window.
  void Build(const std::vector<TokenString>& items, int width);
  // The same with the windows' hashes given, hashes[i] as WindowHashes
  // gives them for items[i] (kept by a caller from round to round).
  void Build(const std::vector<TokenString>& items, int width, const std::vector<std::vector<std::uint64_t>>& hashes);
  int Width() const { return width_; }
  // Windows of an item (0 for one shorter than the width, or one added
  // after Build).
  int WindowCount(int item) const;
  // The class of the window at token index pos of item. A window that
  // occurs nowhere else may have NoClass (most do) or a class of its own.
  static constexpr std::int32_t NoClass = -1;
  std::int32_t ClassAt(int item, int pos) const { return classes_[start_[static_cast<std::size_t>(item - 1)] + static_cast<std::size_t>(pos)]; }
  std::size_t ClassCount() const { return classFirst_.size() - 1; }
  std::span<const WindowOccurrence> Occurrences(std::int32_t cls) const;

 private:
  int width_ = 0;
  std::vector<std::size_t> start_;       // per item: its first window in classes_
  std::vector<std::int32_t> classes_;    // per window, items in order
  std::vector<std::size_t> classFirst_;  // per class: its first occurrence
  std::vector<WindowOccurrence> occurrences_;
  // Kept from round to round so that their storage is reused.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed_;
  std::vector<WindowOccurrence> where_;
  std::vector<std::uint8_t> bucketCounts_;  // windows a hash bucket holds: 0, 1, or 2 for more
};

// Hash -> the items that hold a run of that hash, once per occurrence, in
// item order. It may name items that do not hold the run (another run of
// the same hash): a candidate list, to be checked against the tokens.
class ItemsByKey {
 public:
  void Clear() { map_.clear(); }
  void Add(std::uint64_t key, std::int32_t item);
  void Remove(std::uint64_t key, std::int32_t item);
  void AddKeys(std::span<const std::uint64_t> keys, std::int32_t item);
  void RemoveKeys(std::span<const std::uint64_t> keys, std::int32_t item);
  // Every window of width tokens of s, for item.
  void AddWindows(TokenView s, int width, std::int32_t item);
  void RemoveWindows(TokenView s, int width, std::int32_t item);
  // The items of key, in order, with repeats; empty when none.
  std::span<const std::int32_t> Items(std::uint64_t key) const;

 private:
  std::unordered_map<std::uint64_t, std::vector<std::int32_t>> map_;
  std::vector<std::uint64_t> scratch_;  // the windows' hashes, storage kept
};

}  // namespace vorn
