// A fixture for the editing commands: the new font (or a read one), a
// scripted host, a memory clipboard, a real interpreter and a window fake
// that shows lines as the editor does (the interpreter writes the code text,
// so a seac composite becomes the accent's owner).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/clipboard_records.h"
#include "app/edit_context.h"
#include "app/insert_records.h"
#include "app/settings.h"
#include "core/charstring_codec.h"
#include "core/encoding.h"
#include "core/font_model.h"
#include "fontfile/new_font.h"
#include "app/glyph_options.h"
#include "glyph/charstring_display.h"
#include "tests/support/model_consistency.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {

// It serves as the window for the commands and as the sink for the interpreter: Show passes the
// object itself, so the decoded text lands in code, where CodeText reads it. The state is public
// so that a test can set the cursor or selection and read the counters directly.
class FakeEditView : public EditView, public GlyphSink {
 public:
  FakeEditView(FontModel& font, ListingState& listing, CharStringDisplay& machine, const Settings& settings)
      : font_(font), listing_(listing), machine_(machine), settings_(settings) {}

  // A line outside the listing is counted but otherwise ignored. On a change of line the old
  // line's cursor is packed away and the new line's one restored; choosing the current line again
  // keeps the cursor and only redraws.
  void SelectLine(int line) override {
    ++selections;
    if (line < 0 || line >= font_.LineCount()) return;
    if (listing_.CurrentLine != line) {
      // The old line is checked against the present count, because an edit may have shortened the
      // listing since it was chosen.
      if (listing_.CurrentLine >= 0 && listing_.CurrentLine < font_.LineCount()) {
        font_.ReturnLine = listing_.CurrentLine;
        // The cursor has to be stored before the assignment below overwrites it.
        listing_.SetCursorMemory(listing_.CurrentLine, cursor.Pack());
      }
      cursor = CodeCursor::Unpack(listing_.CursorMemory(line));
    }
    // Set before Show, which takes the line to draw from the listing state.
    listing_.CurrentLine = line;
    Show();
  }
  void ShowLineAgain() override {
    ++redisplays;
    Show();
  }
  void ListingChanged() override { ++listingChanges; }
  int ListingTop() const override { return top; }
  void SetListingTop(int value) override { top = value; }
  void FocusListing() override { ++focusListing; }
  ClipList ActiveList() const override { return active; }

  std::string CodeText() const override { return code; }
  int CodeSelectionStart() const override { return selStart; }
  int CodeSelectionLength() const override { return selLength; }
  void SelectCodeText(int start, int length) override {
    selStart = start;
    selLength = length;
  }
  // The caret ends up behind the last character with nothing selected, so 5 characters give start
  // 5 and length 0.
  void ShowCodeText(std::string_view text) override {
    code = std::string(text);
    selStart = static_cast<int>(code.size());
    selLength = 0;
    ++codeShows;
  }
  void PreviewLine() override {
    ++previews;
    Show();
  }
  CodeCursor GetCodeCursor() const override { return cursor; }
  void SetCodeCursor(const CodeCursor& value) override { cursor = value; }

  void UndoChanged(const UndoRecord& record) override { undoCaption = record.Caption; }

  int SelectedEncodingSlot() const override { return slot; }
  void SelectEncodingSlot(int code) override { slot = code; }
  // A set keeps a slot once, however often it is reported.
  void EncodingSlotChanged(int code) override { changedSlots.insert(code); }
  void EncodingNamesChanged(bool rebuild) override {
    ++encodingNameChanges;
    // Rebuilds are counted apart, so a test can tell a plain change of names from one that also
    // asks for new kerning.
    if (rebuild) ++kernRebuilds;
  }
  void KernPairsChanged() override { ++kernChanges; }
  int SelectedKernPair() const override { return kernSelected; }
  void SelectKernPair(int index) override { kernSelected = index; }
  void CaptionChanged() override { ++captionChanges; }
  void FontNameChanged(const std::string& oldName) override { renamedFonts.push_back(oldName); }
  void DrawMarkBox(const GlyphBox& box, int colour) override { boxes.push_back({box, colour}); }

  // GlyphSink: the code text of the shown line.
  bool WantsText() const override { return true; }
  void ClearCodeText() override { code.clear(); }
  void AppendCodeText(std::string_view text) override { code += text; }

  int selections = 0, redisplays = 0, listingChanges = 0, focusListing = 0;
  int codeShows = 0, previews = 0;
  int encodingNameChanges = 0, kernRebuilds = 0, kernChanges = 0, captionChanges = 0;
  int top = 0;
  ClipList active = ClipList::Listing;
  std::string code;
  int selStart = 0, selLength = 0;
  CodeCursor cursor;
  std::string undoCaption = "&Undo";
  int slot = 0;
  std::set<int> changedSlots;
  int kernSelected = -1;
  std::vector<std::string> renamedFonts;
  std::vector<std::pair<GlyphBox, int>> boxes;

 private:
  // Picks the display by the kind of line. Charstrings and subroutines go through the interpreter,
  // other lines show their plain text, and a line outside the listing leaves the code text as it
  // was.
  void Show() {
    const int line = listing_.CurrentLine;
    // Cleared first, or a composite shown earlier would still count as the accent's owner after a
    // move to another line.
    machine_.SetAccentOwner(-1);
    // Read from the settings at each display, so a test may change them between two selections.
    machine_.SetOptions(DisplayOptionsFrom(settings_));
    if (font_.IsCharStringLine(line)) {
      // The interpreter wants a zero-based index: the line right below the charstrings' header
      // line is number 0.
      machine_.ShowCharstring(line - font_.CharStringsLine - 1, false, *this);
    } else if (font_.IsSubrLine(line)) {
      // AppendCodeText only adds, so the former line's text must go first.
      code.clear();
      machine_.ShowSubroutine(font_.SubrNumberOfLine(line), *this);
    } else if (line >= 0 && line < font_.LineCount()) {
      code = font_.LineText(line);
    }
  }

  // The view owns none of these; they have to outlive it.
  FontModel& font_;
  ListingState& listing_;
  CharStringDisplay& machine_;
  const Settings& settings_;
};

class EditFixture : public ::testing::Test {
 protected:
  EditFixture() : machine(font, host), view(font, listing, machine, settings) {
    // A fixed creation date keeps the header's texts the same in every run.
    CreateNewFont(font, host, 0);
    // Whatever making the font reported is dropped, so a test counts only its own messages and
    // beeps.
    host.messages.clear();
    host.beeps = 0;
  }

  // Adds a charstring of command text at the end of the charstrings.
  int AddCharString(const std::string& name, std::string text) {
    const CharStringEncoding encoded = EncodeCharString(text, 0, 0, host);
    // The record carries the body as hexadecimal text, in the same form as the undo records.
    const InsertResult result = InsertRecords(
        font, host, font.LastCharStringLine + 1, "CharString " + name + " " + ToHex(encoded.Body) + "\r\n");
    // The insertion is preparation and not an edit under test, so the change count starts again
    // from zero.
    font.FontChanged = 0;
    return result.LastInsertedLine;
  }
  // Encodes and inserts like AddCharString, but right below the subroutines' header line. The 0 in
  // the record is not the final number: in the nudge test the added subroutine is number 1.
  int AddSubroutine(std::string text) {
    const CharStringEncoding encoded = EncodeCharString(text, 0, 0, host);
    const InsertResult result =
        InsertRecords(font, host, font.SubrsLine + 1, "Subroutine 0 " + ToHex(encoded.Body) + "\r\n");
    font.FontChanged = 0;
    return result.LastInsertedLine;
  }
  std::string Code(int line) const {
    const std::string* body = font.BodyOfLine(line);
    return body ? DecodeCharString(*body) : std::string("<none>");
  }
  // Both ends are inclusive, from the line below the header to the last charstring; the order is
  // that of the listing.
  std::vector<std::string> CharStringNames() const {
    std::vector<std::string> names;
    for (int i = font.CharStringsLine + 1; i <= font.LastCharStringLine; ++i) names.push_back(font.LineText(i));
    return names;
  }
  std::vector<std::string> SubrLines() const {
    std::vector<std::string> lines;
    for (int i = font.SubrsLine + 1; i <= font.LastSubrLine; ++i) lines.push_back(font.LineText(i));
    return lines;
  }

  // Members are built in this order. The machine, the view and ctx are bound to objects declared
  // above them, so those must stay ahead.
  ScriptedHost host;
  Settings settings;
  FontModel font;
  MetricData metrics;
  ListingState listing;
  CharStringDisplay machine;
  MemoryClipboard clipboard;
  FakeEditView view;
  EditState state;
  EditContext ctx{font, metrics, listing, settings, host, machine, clipboard, view, state};
};

}  // namespace vorn::test
