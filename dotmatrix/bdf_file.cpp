/*
 * Turns the text of a BDF font into a BdfFont in one forward pass, line by line. Read handles the
 * font-level lines and hands over to ReadGlyph at STARTCHAR, which hands over to ReadBitmap at
 * BITMAP. They share one position in the text, so each goes on where the one before it stopped.
 * The first error shows a single message with its line number and ends the reading, and no partial
 * font is returned. Reading from a path loads the bytes first and then takes the same way.
 */
#include "dotmatrix/bdf_file.h"

#include <algorithm>
#include <array>

#include "core/host.h"
#include "core/text_util.h"
#include "dotmatrix/dmf_file.h"
#include "dotmatrix/dmf_limits.h"
#include "dotmatrix/dmf_messages.h"

namespace vorn {

namespace {

namespace msg = dmf_messages;

constexpr std::string_view Blanks = " \t";

// The words of a line, at most N; the last takes the rest of the line.
template <std::size_t N>
std::array<std::string_view, N> Words(std::string_view line) {
  // Words the line does not have stay empty views. With N = 2, "BBX  8 16 0 -4" gives "BBX" and "8
  // 16 0 -4". The views point into the line and own nothing.
  std::array<std::string_view, N> words{};
  line = text::Trim(line, Blanks);
  for (std::size_t i = 0; i < N && !line.empty(); ++i) {
    if (i + 1 == N) {
      words[i] = line;
      break;
    }
    const std::size_t end = line.find_first_of(Blanks);
    words[i] = line.substr(0, end);
    line = end == std::string_view::npos ? std::string_view{} : text::TrimLeft(line.substr(end), Blanks);
  }
  return words;
}

// A whole-word integer within +-BdfMaxCoordinate.
std::optional<int> Coordinate(std::string_view word) {
  // The range check comes before the cast, so the narrowing to int cannot lose anything.
  const std::optional<long long> value = text::SignedDecimalValue(word);
  if (!value || *value < -BdfMaxCoordinate || *value > BdfMaxCoordinate) return std::nullopt;
  return static_cast<int>(*value);
}

// Holds only a view of the text, which must outlive the reader. The font it returns has its own
// copies of names and dots.
class Reader {
 public:
  Reader(std::string_view content, Host& host) : content_(content), host_(host) {
    // Editors of other systems may put a byte order mark in front.
    if (content_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  }

  std::optional<BdfFont> Read() {
    BdfFont font;
    // A font-level DWIDTH or FONTBOUNDINGBOX serves as default only for the glyphs that come after
    // it.
    std::optional<int> fontAdvance;
    std::array<int, 4> fontBox{};
    bool haveFontBox = false;
    bool started = false, inProperties = false;
    std::string_view line;
    while (NextLine(line)) {
      const auto words = Words<2>(line);
      const std::string_view key = words[0];
      if (key.empty() || key == "COMMENT") continue;
      // Only blank lines and COMMENT may stand before STARTFONT; this turns away other kinds of
      // file at their first real line.
      if (!started) {
        if (key != "STARTFONT") return Fail(msg::BdfNoStart);
        started = true;
        continue;
      }
      // Inside the properties all keys but these three are passed over, even those with a meaning
      // elsewhere, so a property cannot be taken for a font line.
      if (inProperties) {
        if (key == "ENDPROPERTIES") {
          inProperties = false;
        } else if (key == "FONT_ASCENT" || key == "FONT_DESCENT") {
          const std::optional<int> value = Coordinate(words[1]);
          if (!value) return Fail(msg::BdfBadNumber);
          (key == "FONT_ASCENT" ? font.Ascent : font.Descent) = *value;
        }
        continue;
      }
      if (key == "STARTPROPERTIES") {
        inProperties = true;
      } else if (key == "FONTBOUNDINGBOX") {
        // As a glyph's BBX: glyphs without one take this size for their bitmaps.
        if (!Numbers(words[1], fontBox) || fontBox[0] < 0 || fontBox[1] < 0) return Fail(msg::BdfBadNumber);
        haveFontBox = true;
      } else if (key == "DWIDTH") {
        std::array<int, 2> d{};
        if (!Numbers(words[1], d)) return Fail(msg::BdfBadNumber);
        fontAdvance = d[0];
      } else if (key == "STARTCHAR") {
        // Checked before the glyph is read, so the list never grows beyond BdfMaxGlyphs.
        if (font.Glyphs.size() >= BdfMaxGlyphs) return Fail(msg::BdfTooManyGlyphs);
        if (words[1].size() > BdfMaxNameLength) return Fail(msg::BdfLongName);
        BdfGlyph glyph;
        glyph.Name = std::string(words[1]);
        // ReadGlyph has already shown its message, so there is no Fail here, which would show a
        // second one.
        if (!ReadGlyph(glyph, fontAdvance, haveFontBox ? &fontBox : nullptr)) return std::nullopt;
        font.Glyphs.push_back(std::move(glyph));
      } else if (key == "ENDFONT") {
        // The one successful way out: a text that stops without ENDFONT is refused, even when its
        // glyphs are complete.
        return font;
      } else if (key == "ENDCHAR" || key == "BITMAP" || key == "BBX" || key == "ENDPROPERTIES") {
        return Fail(msg::BdfUnexpected);
      }
      // FONT, SIZE, CHARS, SWIDTH, METRICSSET and the like: not needed.
    }
    lineNumber_ = lineCount_;
    return Fail(started ? msg::BdfEndsEarly : msg::BdfNoStart);
  }

 private:
  bool NextLine(std::string_view& line) {
    if (pos_ >= content_.size()) return false;
    std::size_t end = content_.find('\n', pos_);
    // A last line without a line end counts too. pos_ then lies one past the size, which the test
    // with >= at the top covers.
    if (end == std::string_view::npos) end = content_.size();
    line = content_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end + 1;
    lineNumber_ = ++lineCount_;
    return true;
  }

  template <std::size_t N>
  static bool Numbers(std::string_view text, std::array<int, N>& out) {
    // One word more than needed is split off, so that text after the N numbers lands in a slot
    // nobody reads. With N = 2, "8 0 x" gives 8 and 0. On failure out may be partly filled.
    const auto words = Words<N + 1>(text);
    for (std::size_t i = 0; i < N; ++i) {
      const std::optional<int> value = Coordinate(words[i]);
      if (!value) return false;
      out[i] = *value;
    }
    return true;
  }

  // From the line after STARTCHAR up to its ENDCHAR.
  bool ReadGlyph(BdfGlyph& glyph, const std::optional<int>& fontAdvance, const std::array<int, 4>* fontBox) {
    // Starts from the font's defaults; the glyph's own DWIDTH and BBX replace them if they come
    // before BITMAP.
    std::optional<int> advance = fontAdvance;
    bool haveBox = false;
    if (fontBox) {
      glyph.Width = (*fontBox)[0], glyph.Height = (*fontBox)[1];
      glyph.OffsetX = (*fontBox)[2], glyph.OffsetY = (*fontBox)[3];
    }
    std::string_view line;
    while (NextLine(line)) {
      const auto words = Words<2>(line);
      const std::string_view key = words[0];
      if (key == "ENCODING") {
        // Code points go beyond the coordinates' range.
        const std::optional<long long> value = text::SignedDecimalValue(Words<2>(words[1])[0]);
        // -1 is let through as the value of an unencoded glyph. In "-1 65" only the first number
        // counts.
        if (!value || *value < -1 || *value > BdfMaxEncoding) return FailFalse(msg::BdfBadNumber);
        glyph.Encoding = static_cast<int>(*value);
      } else if (key == "DWIDTH") {
        std::array<int, 2> d{};
        if (!Numbers(words[1], d)) return FailFalse(msg::BdfBadNumber);
        advance = d[0];
      } else if (key == "BBX") {
        std::array<int, 4> box{};
        if (!Numbers(words[1], box) || box[0] < 0 || box[1] < 0) return FailFalse(msg::BdfBadNumber);
        glyph.Width = box[0], glyph.Height = box[1], glyph.OffsetX = box[2], glyph.OffsetY = box[3];
        haveBox = true;
      } else if (key == "BITMAP") {
        // Box and advance must be known by now, because ReadBitmap sizes the dots by the box and
        // reads on to ENDCHAR without looking at other keys.
        if (!haveBox && !fontBox) return FailFalse(msg::BdfNoBox);
        if (!advance) return FailFalse(msg::BdfNoWidth);
        glyph.Advance = *advance;
        return ReadBitmap(glyph);
      } else if (key == "ENDCHAR") {
        // A glyph without a bitmap draws nothing.
        if (!advance) return FailFalse(msg::BdfNoWidth);
        glyph.Advance = *advance;
        // Bits stays empty here, so the size must be 0 as well, even if a BBX was given: a loop
        // over Width and Height would otherwise call Dot beyond the end of Bits.
        glyph.Width = glyph.Height = 0;
        return true;
      } else if (key == "STARTCHAR" || key == "ENDFONT") {
        return FailFalse(msg::BdfUnexpected);
      }
    }
    lineNumber_ = lineCount_;
    return FailFalse(msg::BdfEndsEarly);
  }

  bool ReadBitmap(BdfGlyph& glyph) {
    // Must come before the assign below, as it bounds the memory a file can ask for with its box.
    if (glyph.Width > BdfMaxBitmapSide || glyph.Height > BdfMaxBitmapSide) return FailFalse(msg::BdfBitmapTooBig);
    const std::size_t width = static_cast<std::size_t>(glyph.Width);
    // Rows are padded to whole bytes of two hex digits: a width of 9 gives (9 + 7) / 8 * 2 = 4
    // digits. Longer rows are accepted and the surplus digits ignored, though they must be
    // hexadecimal.
    const std::size_t digits = (width + 7) / 8 * 2;
    glyph.Bits.assign(width * static_cast<std::size_t>(glyph.Height), 0);
    int row = 0;
    std::string_view line;
    while (NextLine(line)) {
      line = text::Trim(line, Blanks);
      if (line.empty()) continue;
      if (line == "ENDCHAR") {
        if (row != glyph.Height) return FailFalse(msg::BdfRowCount);
        return true;
      }
      if (row >= glyph.Height) return FailFalse(msg::BdfRowCount);
      if (line.size() < digits) return FailFalse(msg::BdfBadHex);
      for (const char c : line)
        if (text::HexDigitValue(c) > 15) return FailFalse(msg::BdfBadHex);
      for (std::size_t x = 0; x < width; ++x) {
        // Each digit holds four dots, the leftmost in its highest bit. For width 5 and "A8", A is
        // 1010 and gives columns 0 to 3 as 1, 0, 1, 0; the top bit of 8 gives column 4 as 1.
        const int nibble = text::HexDigitValue(line[x / 4]);
        if ((nibble >> (3 - x % 4)) & 1) glyph.Bits[static_cast<std::size_t>(row) * width + x] = 1;
      }
      ++row;
    }
    lineNumber_ = lineCount_;
    return FailFalse(msg::BdfEndsEarly);
  }

  void Report(std::string_view what) {
    host_.MessageBox(std::string(msg::BdfLine) + std::to_string(std::max(lineNumber_, 1)) + ": " + std::string(what),
                     mb::IconExclamation);
  }
  std::optional<BdfFont> Fail(std::string_view what) {
    Report(what);
    return std::nullopt;
  }
  bool FailFalse(std::string_view what) {
    Report(what);
    return false;
  }

  std::string_view content_;
  Host& host_;
  std::size_t pos_ = 0;
  int lineNumber_ = 0;
  int lineCount_ = 0;
};

}  // namespace

std::optional<BdfFont> ReadBdfText(std::string_view content, Host& host) { return Reader(content, host).Read(); }

std::optional<BdfFont> ReadBdfFile(const std::string& path, Host& host) {
  const std::optional<std::string> bytes = ReadDmfBytes(path);
  if (!bytes) {
    host.MessageBox(std::string(dmf_messages::FileNotFoundPrefix) + path + std::string(dmf_messages::FileNotFoundSuffix),
                    mb::IconExclamation);
    return std::nullopt;
  }
  return ReadBdfText(*bytes, host);
}

}  // namespace vorn
