// Walks a binary charstring item by item. The one decoding loop that the
// text decoder and the interpreter share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorn {

struct CharStringItem {
  enum class Kind {
    Number,     // value holds the number
    Command,    // code holds the command byte (0..31 except 12)
    Escape,     // code holds the byte after 12
    Truncated,  // the body ended inside an item (a number or an escape)
  };
  Kind kind = Kind::Number;
  int32_t value = 0;
  int code = 0;
  std::size_t offset = 0;  // 0-based position of the item's first byte
  std::size_t length = 0;  // bytes the item used
};

class CharStringReader {
 public:
  explicit CharStringReader(std::string_view body, std::size_t start = 0) : body_(body), pos_(start) {}

  bool AtEnd() const { return pos_ >= body_.size(); }
  std::size_t Position() const { return pos_; }
  void Seek(std::size_t pos) { pos_ = pos; }

  // The next item; never reads past the body. At the end it returns an
  // empty Truncated item (length 0).
  CharStringItem Next() {
    CharStringItem item;
    item.offset = pos_;
    if (AtEnd()) {
      item.kind = CharStringItem::Kind::Truncated;
      item.offset = body_.size();
      return item;
    }
    const auto at = [&](std::size_t i) { return static_cast<uint8_t>(body_[i]); };
    const std::size_t left = body_.size() - pos_;
    const uint8_t b = at(pos_);
    std::size_t need = 1;
    if (b >= 32 && b <= 246) {
      item.value = static_cast<int32_t>(b) - 139;
    } else if (b >= 247 && b <= 254) {
      need = 2;
      if (left >= 2) {
        const int32_t w = (static_cast<int32_t>(b >= 251 ? b - 251 : b - 247) << 8) + at(pos_ + 1) + 108;
        item.value = b >= 251 ? -w : w;
      }
    } else if (b == 255) {
      need = 5;
      if (left >= 5) {
        const uint32_t u = (static_cast<uint32_t>(at(pos_ + 1)) << 24) | (static_cast<uint32_t>(at(pos_ + 2)) << 16) |
                           (static_cast<uint32_t>(at(pos_ + 3)) << 8) | static_cast<uint32_t>(at(pos_ + 4));
        item.value = static_cast<int32_t>(u);
      }
    } else if (b == 12) {
      need = 2;
      item.kind = CharStringItem::Kind::Escape;
      if (left >= 2) item.code = at(pos_ + 1);
    } else {
      item.kind = CharStringItem::Kind::Command;
      item.code = b;
    }
    if (left < need) {
      item.kind = CharStringItem::Kind::Truncated;
      item.code = b;
      item.length = left;
      pos_ = body_.size();
      return item;
    }
    item.length = need;
    pos_ += need;
    return item;
  }

 private:
  std::string_view body_;
  std::size_t pos_;
};

}  // namespace vorn
