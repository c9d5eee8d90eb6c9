// The reader over a PFA font file made from the input, and the PFA
// conversions: a PFA's PFB image turned back into PFA reads as the same font.
//
// Input: as the PFB target's (fuzz_pfb_reader.cpp): a flags byte, a host
// byte, then the file, raw or (flags bit 2) a font program in plain text that
// the target writes as PFA; with bit 3 its hexadecimal is uppercase, 32
// digits a line, ended by CR LF (else lowercase, 64 digits, LF).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fontfile/pfa_format.h"
#include "fontfile/pfb_source.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/reader_check.h"
#include "fuzz/type1_input.h"

namespace {

struct Segment {
  int type;
  std::string_view data;
};

// The segments of a PFB image, as the reader walks them.
std::vector<Segment> Segments(std::string_view image) {
  std::vector<Segment> segments;
  for (const vorn::PfbSegment& s : vorn::PfbSource::WalkSegments(image))
    segments.push_back({s.Type, image.substr(static_cast<std::size_t>(s.Start), static_cast<std::size_t>(s.End - s.Start))});
  return segments;
}

bool EndsLine(std::string_view text) { return !text.empty() && (text.back() == '\r' || text.back() == '\n'); }

// Whether the PFA form can hold the image's encrypted parts so that a
// reader tells them apart. Encrypted bytes that end in zeros can end in a
// line of zeros, which no reader tells from the trailer's: such an image may
// come back shorter, or (all zeros) not as a PFA at all. An encrypted part of
// one byte is two hexadecimal digits, and a reader takes the hexadecimal
// form only from four digits on: it reads back as binary. No font has such
// parts: they begin with four seed bytes.
bool PfaCanHold(const std::vector<Segment>& segments) {
  for (const Segment& segment : segments)
    if (segment.type == 2 && (segment.data.size() < 2 || segment.data.back() == '\0')) return false;
  return true;
}

// Whether the image read back from the written PFA is the same font: the
// same binary bytes, and the same text, where the writer may have ended a
// text segment's last line that had no line end (the hexadecimal starts on
// a line of its own), and where blanks and line ends that begin the text
// after an encrypted part may have gone to the hexadecimal (a reader takes
// them as part of it).
bool SameFont(const std::vector<Segment>& a, const std::string& again) {
  const std::vector<Segment> b = Segments(again);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].type != b[i].type) return false;
    std::string_view was = a[i].data, is = b[i].data;
    if (a[i].type != 2 && i > 0 && a[i - 1].type == 2) {
      constexpr std::string_view Blanks = " \t\r\n\f";
      was.remove_prefix(std::min(was.size(), was.find_first_not_of(Blanks)));
      is.remove_prefix(std::min(is.size(), is.find_first_not_of(Blanks)));
    }
    if (was == is) continue;
    if (a[i].type == 2 || EndsLine(was) || !is.starts_with(was)) return false;
    const std::string_view added = is.substr(was.size());
    if (added != "\n" && added != "\r" && added != "\r\n") return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vorn::fuzz::Violation;
  vorn::fuzz::InputCursor in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::uint8_t answers = in.Byte();
  const std::string_view rest = in.Rest();
  const bool upper = (flags & 8) != 0;
  const std::string file =
      (flags & 4) ? vorn::fuzz::BuildPfa(rest, upper ? 32 : 64, upper, upper ? "\r\n" : "\n") : std::string(rest);

  if (const std::optional<std::string> image = vorn::PfaToPfb(file)) {
    if (!vorn::LooksLikePfa(file)) Violation("a file that is no PFA converted");
    const std::optional<std::string> pfa = vorn::PfbToPfa(*image);
    if (!pfa) Violation("the PFB image of a PFA does not convert back");
    const std::vector<Segment> segments = Segments(*image);
    if (PfaCanHold(segments)) {
      const std::optional<std::string> again = vorn::PfaToPfb(*pfa);
      if (!again || (*again != *image && !SameFont(segments, *again)))
        Violation("a PFA written from a PFA's image reads as another font");
    }
  }
  vorn::fuzz::ReadFontAndCheck(file, (flags & 1) ? "font.t1" : "font.pfa", flags, answers);
  return 0;
}
