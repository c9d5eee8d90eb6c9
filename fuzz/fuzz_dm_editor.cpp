// The dot matrix editor over arbitrary clipboard text and a script of its
// commands: pasting, the grid keys, the mouse, the commands on the selected
// characters, Copy and Delete. Whatever is pasted, every row stays 64 cells
// and a blank, the cursor stays in the grid, and what Copy gives pastes
// back as the same characters.
//
// Input: a script length byte n, n script bytes (each one step: bits 0-3
// the step, bits 4-7 its argument), then the clipboard text.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "dotmatrix/dm_editor.h"
#include "fuzz/fuzz_support.h"

namespace {

using vorn::DmEditor;
using vorn::DmKey;
using vorn::DmModifiers;
using vorn::DmOperation;

void Check(const DmEditor& e) {
  using vorn::fuzz::Violation;
  for (int r = 1; r <= vorn::MatrixRows; ++r)
    if (e.Rows()[static_cast<std::size_t>(r)].size() != vorn::PaddedRowLength) Violation("a row lost its padding");
  if (!e.InsideGrid(e.CursorColumn(), e.CursorRow())) Violation("the cursor left the grid");
  if (e.Current() >= e.Count()) Violation("the current entry is beyond the list");
}

void Step(DmEditor& e, std::uint8_t step) {
  const int argument = step >> 4;
  switch (step & 15) {
    case 0: e.GridKey(static_cast<DmKey>(argument % 13), {}); break;
    case 1: e.GridKey(static_cast<DmKey>(argument % 4), DmModifiers{true, false, false}); break;
    case 2: e.GridKey(static_cast<DmKey>(argument % 4), DmModifiers{false, (argument & 4) != 0, (argument & 8) != 0}); break;
    case 3: e.ShiftReleased(); break;
    case 4: e.ApplyToSelected(static_cast<DmOperation>(argument % 9)); break;
    case 5: e.SetGridColumns(argument * 5); break;
    case 6: e.SetGridRows(argument * 5); break;
    case 7: e.MousePaint(argument, argument / 2, (argument & 1) != 0); break;
    case 8: e.Change(); break;
    case 9: e.SelectOnly(argument % (e.Count() + 1)); break;
    case 10: e.SetSelected(argument % (e.Count() + 1), (argument & 1) != 0); break;
    case 11: e.DeleteSelected(); break;
    case 12: e.TypeCharacter(argument * 16 + 33); break;
    case 13: e.SelectAll(); break;
    case 14: e.SetCurrent(argument - 1); break;
    default:
      // Copying everything and pasting it doubles the list: a few steps would
      // make the input's cost grow without bound, not the editor's. A list
      // of up to 128 characters shows what a longer one would.
      if (e.Count() <= 64) e.Paste(e.Copy());
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vorn::fuzz::Violation;
  if (size == 0) return 0;
  const std::size_t scriptLength = std::min<std::size_t>(data[0], size - 1);
  const std::uint8_t* script = data + 1;
  const std::string_view clipboard(reinterpret_cast<const char*>(script + scriptLength), size - 1 - scriptLength);

  vorn::fuzz::FuzzHost host;
  DmEditor editor("/nonexistent/FUZZ.DMF", host);
  editor.Open();
  editor.Paste(clipboard);
  Check(editor);

  // What is copied pastes back as the same characters.
  editor.SelectAll();
  const std::string copied = editor.Copy();
  DmEditor again("/nonexistent/FUZZ.DMF", host);
  again.Open();
  again.Paste(copied);
  // A row that begins with "/" would start a block of its own, and a block
  // near the length limit may grow by a digit when its metrics are rewritten.
  bool comparable = true;
  for (int i = 0; i < editor.Count(); ++i)
    if (editor.Char(i).Block.find("\r\n/") != std::string::npos || editor.Char(i).Block.size() > 5900)
      comparable = false;
  if (comparable) {
    if (again.Count() != editor.Count()) Violation("a copy pastes back as another number of characters");
    again.SelectAll();
    if (again.Copy() != copied) Violation("a copy pastes back as other characters");
  }

  for (std::size_t i = 0; i < scriptLength; ++i) {
    Step(editor, script[i]);
    Check(editor);
  }
  return 0;
}
