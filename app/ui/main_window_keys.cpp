// The main window's keyboard: the listing's key table, its character keys,
// the code cursor, and the commands of the table that the window carries
// out itself (navigation, bounding box, zoom, multiple masters).
#include <QAction>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QTextCursor>
#include <algorithm>

#include "app/app_messages.h"
#include "app/key_table.h"
#include "app/listing_navigation.h"
#include "app/status_text.h"
#include "app/ui/code_box.h"
#include "app/ui/listing_model.h"
#include "app/ui/main_window.h"
#include "core/quiet_host.h"
#include "app/ui/qt_host.h"
#include "app/ui/text_codec.h"
#include "core/charstring_codec.h"
#include "core/host.h"
#include "glyph/charstring_display.h"
#include "glyph/mm_weights.h"
#include "glyph/ui/glyph_widget.h"
#include "glyph/ui/qpainter_canvas.h"

namespace vorn::ui {

namespace {

namespace lc = listing_command;

// The frame drawn around a character's bounding box.
constexpr Colour kCharBoxColour = PaletteColour(8);
// Ctrl+0 leaves this much room around the character.
constexpr double kZoomMargin = 20;

}  // namespace

// RegisterCommand takes commands without an argument, RegisterKeyCommand those that use the key
// table's Argument. RunListingKey looks among the second kind first.
void MainWindow::RegisterKeyCommands() {
  for (std::string_view id : {lc::FontNameLine, lc::EncodingLine, lc::SubrsLine, lc::CharStringsLine, lc::PreviousLine}) {
    // The lambda outlives the loop, so it captures its own string rather than the loop's view.
    const std::string command(id);
    RegisterCommand(command, [this, command] {
      const auto jump = JumpFor(session_.Font(), command);
      if (!jump) return;
      SelectLine(jump->Line);
      // Scrolling follows the selection so that it has the last word on what is visible. A
      // negative TopRow leaves the scroll position alone.
      if (jump->TopRow >= 0) listing_->scrollTo(listingModel_->index(jump->TopRow), QAbstractItemView::PositionAtTop);
    });
  }
  RegisterCommand(std::string(lc::Redraw), [this] {
    // A fresh start for the code cursor's analysis.
    glyph_->View().Cursor = {};
    // The interpreter's cursor state is dropped together with the view's, and both before
    // Redisplay, so that the redraw starts from neither.
    interpreter_->ForgetCursorSubr();
    Redisplay();
  });
  RegisterKeyCommand(std::string(lc::WordBack), [this](int extend) { MoveCodeCursor(false, extend != 0); });
  RegisterKeyCommand(std::string(lc::WordForward), [this](int extend) { MoveCodeCursor(true, extend != 0); });
  RegisterCommand(std::string(lc::CharBoundingBox), [this] { ShowCharBoundingBox(); });
  RegisterCommand(std::string(lc::ZoomToChar), [this] { ZoomToCharacter(); });
  RegisterCommand(std::string(lc::ReadWeightVector), [this] {
    FontModel& font = session_.Font();
    // Without masters there is no weight vector to read.
    if (font.MasterCount == 0) return;
    font.ParseWeightVector(*host_);
    Redisplay();
  });
  RegisterKeyCommand(std::string(lc::NextAccent), [this](int letter) {
    if (session_.Config().Main.hungarumlaut == 0) return;
    // The key's argument is the accent's letter as a character code. The search is given the
    // current line, and a negative result leaves the selection where it is.
    const int line = NextAccentLine(session_.Font(), static_cast<char>(letter), session_.Listing().CurrentLine);
    if (line >= 0) SelectLine(line);
  });
  RegisterKeyCommand(std::string(lc::ShowMaster), [this](int k) {
    FontModel& font = session_.Font();
    if (font.MasterCount == 0) return;
    const auto status = ShowMasterAlone(font, k);
    if (!status) return;
    Redisplay();
    // Set after the redraw, so that a text posted while redrawing cannot replace it.
    host_->SetStatus(*status);
  });
}

// False means only that the table does not know the combination; it says nothing about whether a
// command succeeded.
bool MainWindow::ListingKey(int keyCombination) {
  const auto key = FindListingKey(keyCombination);
  if (!key) return false;
  RunListingKey(*key);
  // Every key of the table is the listing's own, done or not.
  return true;
}

void MainWindow::RunListingKey(const vorn::ListingKey& key) {
  // Escape and Enter are handled ahead of the Busy test below, so Escape still gets through while
  // a long operation runs.
  if (key.Command == lc::Escape) {
    EscapePressed();
    return;
  }
  if (key.Command == lc::Enter) {
    const FontModel& font = session_.Font();
    // The test for >= 0 matters when there is neither a current line nor an encoding line: two
    // values of -1 would otherwise count as a match.
    if (session_.Listing().CurrentLine >= 0 && session_.Listing().CurrentLine == font.EncodingLine && encodingList_->isVisible()) {
      encodingList_->setFocus(Qt::TabFocusReason);
    } else if (codeBox_->isVisible() && codeBox_->isEnabled()) {
      codeBox_->setFocus(Qt::TabFocusReason);
    }
    return;
  }
  // The remaining keys are dropped, not queued, while an operation is running.
  if (host_->Busy()) return;
  const std::string id(key.Command);
  const auto withArgument = keyCommands_.find(id);
  // An entry with an empty function counts as absent, and the key falls through to the plain
  // command of the same id.
  if (withArgument != keyCommands_.end() && withArgument->second) {
    withArgument->second(key.Argument);
    return;
  }
  RunCommand(id);
}

void MainWindow::ListingCharacter(int code) {
  if (!SelectsByCharacter(code) || !session_.FontLoaded()) return;
  FontModel& font = session_.Font();
  const int line = CharStringLineForCode(font, code);
  if (line >= 0) {
    // A line that is already current is drawn again instead of being selected a second time.
    if (line == session_.Listing().CurrentLine)
      Redisplay();
    else
      SelectLine(line);
  }
  // The number is shown even when no line has this code, but a text already in the status line is
  // kept. Code 65 gives the prefix followed by 65.
  if (host_->Status().empty()) host_->SetStatus(std::string(CharNumberPrefix()) + std::to_string(code));
}

int MainWindow::ShownCharStringIndex() const {
  const FontModel& font = session_.Font();
  if (!font.IsCharStringLine(session_.Listing().CurrentLine)) return -1;
  return session_.Listing().CurrentLine - font.CharStringsLine - 1;
}

// Moves by one word in the code text, has the encoder translate that text position into a cursor,
// stores it in the glyph view and redraws. Selecting the word in the box is left to Redisplay;
// extending the selection is done here afterwards.
void MainWindow::MoveCodeCursor(bool forward, bool extend) {
  FontModel& font = session_.Font();
  const int line = session_.Listing().CurrentLine;
  if (!font.IsCharStringLine(line) && !font.IsSubrLine(line)) return;
  // The code text carries body positions only in its plain form.
  if (session_.Config().View.Subroutines == 0) return;
  std::string text = ToLatin1(codeBox_->toPlainText());
  if (text.empty()) return;
  CodeCursor& code = glyph_->View().Cursor;
  const QTextCursor before = codeBox_->textCursor();
  // A cursor that is already set wins over the box's selection, which an extended selection may
  // have widened beyond the current word.
  const int from = code.Set() ? code.Caret : before.selectionStart();
  // A move without Shift ends the extension; -1 marks that there is no starting word.
  if (!extend) {
    extendFrom_ = {-1, -1};
  } else if (extendFrom_.first < 0) {
    // The selection grows from the word it held when Shift was first used.
    extendFrom_ = {before.selectionStart(), before.selectionEnd()};
  }
  const int caret = forward ? NextWordStart(text, from) : PreviousWordStart(text, from);

  // The text is encoded only to locate the caret, so the encoder's messages go to a quiet host. If
  // encoding fails, the cursor stays where it was.
  QuietHost silent;
  const CharStringEncoding located = EncodeCharString(text, caret, 1, silent);
  if (!located.Ok) return;
  code.Caret = located.Caret;
  code.NumberByte = located.CaretNumberByte;
  code.CommandByte = located.CaretCommandByte;
  // Where the encoder's result does not count as a set cursor, the plain text position from the
  // word search stands in for it.
  if (!code.Set()) code.Caret = caret;
  Redisplay();
  if (extend) {
    // Read again after Redisplay, since the selection taken at the top belongs to the old word.
    const QTextCursor word = codeBox_->textCursor();
    QTextCursor extended = codeBox_->textCursor();
    // The new selection spans the starting word and the current one. Starting from 10 to 14, a
    // move to the word at 20 to 25 selects 10 to 25, and a move back to 3 to 6 selects 3 to 14.
    extended.setPosition(std::min(extendFrom_.first, word.selectionStart()));
    extended.setPosition(std::max(extendFrom_.second, word.selectionEnd()), QTextCursor::KeepAnchor);
    codeBox_->setTextCursor(extended);
  }
}

void MainWindow::ShowCharBoundingBox() {
  const int index = ShownCharStringIndex();
  if (index < 0) return;
  const GlyphBox box = interpreter_->CharBoundingBox(index);
  // The frame goes onto the drawing as it stands.
  glyph_->Refresh();
  // The frame is painted straight into the widget's own picture and is not stored anywhere else.
  auto& image = const_cast<QImage&>(glyph_->Image());
  {
    // The block ends the canvas, and with it the painting on the image, before the widget is asked
    // to show that image.
    QPainterCanvas canvas(&image);
    canvas.SetTransform(glyph_->View().Transform());
    canvas.SetPen(kCharBoxColour, 1, PenStyle::Solid);
    canvas.Rectangle(box.XMin, box.YMax, box.XMax, box.YMin);
    canvas.Flush();
  }
  glyph_->update();
  // A diagnostic in the status line is worth more than the numbers and is not overwritten.
  if (IsDiagnostic(host_->Status())) return;
  host_->SetStatus(std::string(app_msg::CharBoundingBoxOpen) + std::to_string(box.XMin) + " " +
                   std::to_string(box.YMin) + " " + std::to_string(box.XMax) + " " + std::to_string(box.YMax) +
                   std::string(app_msg::CharBoundingBoxClose));
}

void MainWindow::ZoomToCharacter() {
  const int index = ShownCharStringIndex();
  if (index < 0) return;
  const GlyphBox box = interpreter_->CharBoundingBox(index);
  // The corners go in as upper left, then lower right, so the margin is added to YMax and taken
  // from YMin. A box from 50, -10 to 550, 700 becomes 30, 720 to 570, -30.
  glyph_->View().ZoomToRectangle(box.XMin - kZoomMargin, box.YMax + kZoomMargin, box.XMax + kZoomMargin,
                                 box.YMin - kZoomMargin);
}

// Works on the line it is given, which need not be the current one.
void MainWindow::UpdatePopupEntries(int line) {
  const FontModel& font = session_.Font();
  const int index = font.IsCharStringLine(line) ? line - font.CharStringsLine - 1 : -1;
  // Without the test for index >= 0, a line that is no charstring would match an AccentOwner of
  // -1.
  const bool seac = index >= 0 && interpreter_->AccentOwner() == index;
  const PopupState state = PopupStateFor(font, line, seac);
  const std::pair<const char*, bool> ruled[] = {
      {"popup.insertTextLine", state.InsertTextLine}, {"popup.rename", state.Rename},
      {"popup.copyUnbound", state.CopyUnbound},       {"popup.expoundSubrs", state.ExpoundSubrs},
      {"popup.decompose", state.Decompose},
  };
  for (const std::string& id : menu_.EntryIds()) {
    if (!id.starts_with("popup.")) continue;
    // An entry needs a registered command in any case; the rules can only switch it off further.
    // Popup entries without a rule depend on the command alone.
    bool on = HasCommand(id);
    for (const auto& [ruledId, allowed] : ruled)
      if (id == ruledId) on = on && allowed;
    Action(id)->setEnabled(on);
  }
}

}  // namespace vorn::ui
