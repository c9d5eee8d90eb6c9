// Writes clipboard outline blocks (the private outline formats' data) from
// an outline, so that the import is tested on blocks nobody wrote by hand:
// a header, the name after 01 01, the start record, one record per move,
// line and curve, the end record with the metrics, and the hint part. Each
// number takes one of the forms the block allows for it, chosen by a seed,
// and records of unknown kinds may be scattered between the real ones.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vorn::test {

struct BlockPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(BlockPoint, BlockPoint) = default;
};

// One drawing step in glyph units (absolute, y upwards, from the origin).
struct BlockSegment {
  enum Kind { Move, Line, Curve } What = Move;
  BlockPoint P1, P2, P3;  // Move and Line use P1 only
};

struct BlockOutline {
  std::string Name;
  int Width = 0;        // wx of the end record
  int SideBearing = 0;  // s of the end record
  std::vector<BlockSegment> Segments;
  // Stems in glyph units: (y, dy) and (x, dx), x from the origin.
  std::vector<std::pair<int, int>> HStems, VStems;
  // The distribution pairs (kind, index) and (255, m); empty: count 0, all stems.
  std::vector<std::pair<int, int>> Distribution;
  bool WithHintPart = true;
};

struct BlockWriterOptions {
  unsigned Seed = 1;
  bool NamePair = true;      // the 01 01 pair before the name, else none at all
  bool UnknownRecords = false;  // unknown records between the real ones
  bool LineAsAlwaysR = false;   // lines as 04 records
};

// The bytes of one number by the block's number rule; nullopt when the
// value has no form (beyond 1131 in magnitude, other than 255).
inline std::optional<std::string> BlockNumberBytes(int v, std::mt19937& random) {
  const auto byte = [](int b) { return std::string(1, static_cast<char>(static_cast<unsigned char>(b))); };
  if (((v >= 0 && v < 32) || v == 255) && (random() & 1)) return byte(v);
  if (v >= -107 && v <= 107) return byte(v + 139);
  if (v >= 108 && v <= 1131) return byte(247 + (v - 108) / 256) + byte((v - 108) % 256);
  if (v <= -108 && v >= -1131) return byte(251 + (-v - 108) / 256) + byte((-v - 108) % 256);
  if (v == 255) return byte(255);
  return std::nullopt;
}

// The block; nullopt when a value cannot be written, or when a block
// without the name pair would hold one further on.
inline std::optional<std::string> WriteOutlineBlock(const BlockOutline& outline, const BlockWriterOptions& options) {
  std::mt19937 random(options.Seed);
  std::string block;
  bool fits = true;
  const auto put = [&](int b) { block += static_cast<char>(static_cast<unsigned char>(b)); };
  const auto number = [&](int v) {
    if (const auto bytes = BlockNumberBytes(v, random))
      block += *bytes;
    else
      fits = false;
  };
  // A header that holds neither 08 nor a 01 01 pair.
  for (int i = 0; i < 18; ++i) put(0x40 + static_cast<int>(random() % 0x40));
  if (options.NamePair) {
    put(1);
    put(1);
  } else {
    put(0x21);
    put(0x22);
  }
  number(static_cast<int>(outline.Name.size()));
  block += outline.Name;

  const auto unknown = [&]() {
    if (!options.UnknownRecords || random() % 3 != 0) return;
    static constexpr int kinds[] = {0x05, 0x06, 0x07, 0x09, 0x0A, 0x40, 0x7E, 0xF9};
    const int kind = kinds[random() % std::size(kinds)];
    put(kind);
    if (kind >= 247) put(static_cast<int>(random() % 256));
    put(static_cast<int>(random() % 256));  // the byte skipped
  };

  put(0x08);
  number(static_cast<int>(random() % 100));
  number(static_cast<int>(random() % 100));
  number(static_cast<int>(random() % 100));
  static constexpr int moveBytes[] = {0x00, 0x10, 0x20, 0x30};
  static constexpr int lineBytes[] = {0x01, 0x11, 0x21, 0x31};
  static constexpr int curveBytes[] = {0x03, 0x13, 0x23, 0x33};
  // The block counts from (s, 0) and, after a curve, from its second
  // control point.
  BlockPoint ref{outline.SideBearing, 0};
  for (const BlockSegment& s : outline.Segments) {
    unknown();
    switch (s.What) {
      case BlockSegment::Move:
      case BlockSegment::Line:
        put(s.What == BlockSegment::Move ? moveBytes[random() % 4]
            : options.LineAsAlwaysR      ? 0x04
                                         : lineBytes[random() % 4]);
        number(s.P1.X - ref.X);
        number(s.P1.Y - ref.Y);
        ref = s.P1;
        break;
      case BlockSegment::Curve:
        put(curveBytes[random() % 4]);
        number(s.P3.X - ref.X);
        number(s.P3.Y - ref.Y);
        number(s.P1.X - s.P3.X);
        number(s.P1.Y - s.P3.Y);
        number(s.P2.X - s.P1.X);
        number(s.P2.Y - s.P1.Y);
        ref = s.P2;
        break;
    }
  }
  unknown();
  put(0x02);
  number(outline.Width);
  number(outline.SideBearing);
  if (outline.WithHintPart) {
    put(0x03);
    number(static_cast<int>(outline.HStems.size()));
    for (const auto& [y, dy] : outline.HStems) {
      number(y);
      number(dy);
    }
    number(static_cast<int>(outline.VStems.size()));
    for (const auto& [x, dx] : outline.VStems) {
      number(x - outline.SideBearing);
      number(dx);
    }
    number(static_cast<int>(outline.Distribution.size()));
    for (const auto& [kind, index] : outline.Distribution) {
      if (kind == 255)
        put(255);
      else
        number(kind);
      number(index);
    }
  }
  if (!fits) return std::nullopt;
  // A block without the pair must hold none further on either, or the name
  // would be looked for there.
  if (!options.NamePair && block.find("\x01\x01", 18) != std::string::npos) return std::nullopt;
  return block;
}

}  // namespace vorn::test
