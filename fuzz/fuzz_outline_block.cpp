// The clipboard outline import over a block made from the input: both
// readings, the hint part and the trace in a glyph view on a recording
// canvas. A record, when there is one, must be one "UnboundChr " record
// that the paste can split; a damaged block gives its message instead.
//
// Input: a flags byte (bit 0: no listing line selected; bit 1: the view's
// Closepath and Hinting options), then the block.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/outline_import.h"
#include "core/font_model.h"
#include "fontfile/new_font.h"
#include "fuzz/fuzz_support.h"
#include "glyph/glyph_view.h"
#include "glyph/recording_canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string_view block(reinterpret_cast<const char*>(data + 1), size - 1);

  vorn::fuzz::FuzzHost host;
  vorn::FontModel font;
  vorn::CreateNewFont(font, host, 0);
  vorn::RecordingCanvas canvas;
  vorn::GlyphViewOwner owner;
  vorn::GlyphView view(canvas, owner);
  view.Layout(800, 600);
  vorn::GlyphViewOptions options;
  options.Closepath = options.Hinting = options.PenDownPoints = options.AnchorPoints = (flags & 2) != 0;
  const bool selected = (flags & 1) == 0;

  const vorn::ForeignOutline out = vorn::ImportForeignOutline(block, font, host, &view, options, selected);
  if (!out.Fault.empty() && !out.Record.empty()) vorn::fuzz::Violation("a damaged block gave a record");
  if (!out.Fault.empty() && out.Fault.front() != ' ') vorn::fuzz::Violation("a fault that is no diagnostic");
  if (!selected && !out.Record.empty()) vorn::fuzz::Violation("a record without a selected line");
  if (!out.Record.empty()) {
    const std::string head = "UnboundChr /" + out.Name + " ";
    if (out.Record.compare(0, head.size(), head) != 0) vorn::fuzz::Violation("a record that is not UnboundChr");
    if (out.Record.find_first_of("\r\n") != std::string::npos) vorn::fuzz::Violation("a line end inside the record");
    if (out.Name.empty() || out.Name.find(' ') != std::string::npos) vorn::fuzz::Violation("a name that splits");
  }
  return 0;
}
