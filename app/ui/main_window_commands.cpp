// The main window's encoding list, the File menu's encoding and font
// commands, and the Settings and Saving options dialogs.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QListWidget>

#include "app/app_messages.h"
#include "app/clip_tags.h"
#include "app/engine_settings.h"
#include "app/menu_groups.h"
#include "app/rename.h"
#include "app/saving_options.h"
#include "app/settings_dialog_rules.h"
#include "app/ui/code_box.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "app/ui/saving_options_dialog.h"
#include "app/ui/settings_dialog.h"
#include "app/ui/text_codec.h"
#include "app/ui/window_glyph_owner.h"
#include "core/app_title.h"
#include "core/encoding.h"
#include "core/host.h"
#include "core/paths.h"
#include "fontfile/pfb_writer.h"
#include "app/glyph_options.h"
#include "glyph/charstring_display.h"
#include "glyph/mm_weights.h"
#include "glyph/ui/glyph_widget.h"

namespace vorn::ui {

namespace {

std::string Titled(std::string_view suffix) { return std::string(AppTitle) + std::string(suffix); }

// Joins the parts with ";;", so "A" and "B" give "A;;B". The separator depends on the text
// gathered so far, so an empty first part leaves no leading ";;".
std::string Filters(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += ";;";
    out += p;
  }
  return out;
}

// The engine keeps paths as byte strings in the system's file name encoding. This overload and the
// next convert in opposite directions, so a path chosen in a Qt dialog reaches the engine in the
// form it passes back later.
QString Local(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

void MainWindow::RegisterEncodingAndDialogCommands() {
  RegisterCommand("file.importEncoding", [this] { ImportEncodingCommand(); });
  RegisterCommand("file.exportEncoding", [this] { ExportEncodingCommand(); });
  RegisterCommand("file.exportCharStrings", [this] { ExportCharStringsCommand(); });
  RegisterCommand("edit.settings", [this] { SettingsCommand(); });
  RegisterCommand("edit.savingOptions", [this] { SavingOptionsCommand(); });
  // The save check saves through the same commands until the open and
  // save dialogs bring their own.
  saveActions_.SaveFont = [this] { SaveFontCommand(); };
  // Hands the result on, so the caller can tell a written file from a cancelled choice or a failed
  // write.
  saveActions_.ExportEncoding = [this] { return ExportEncodingCommand(); };
}

// A chooser that has been set answers alone, and no Qt dialog is built. Either way an empty string
// means that nothing was chosen, and callers must test for it before using the path.
std::string MainWindow::ChooseFile(const FileDialogRequest& request) {
  if (fileChooser_) return fileChooser_(request);
  QFileDialog dialog(this, FromEngine(request.Title), Local(request.Folder));
  // QFileDialog takes its name filters as a list, so the joined string is split again at ";;".
  dialog.setNameFilters(FromEngine(request.Filter).split(QStringLiteral(";;")));
  if (request.Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet, which saving needs; opening asks for
    // ExistingFile instead.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt appends this only to a name typed without a suffix.
    if (!request.DefaultSuffix.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.DefaultSuffix));
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return Local(dialog.selectedFiles().front());
}

int MainWindow::RunDialog(QDialog& dialog) {
  // Ctrl+X and Ctrl+C belong to the dialog's fields meanwhile.
  DisableGroup(menu_group::DialogEdit);
  // A replacement runner has to return a QDialog result code, because the callers compare it with
  // QDialog::Accepted.
  const int result = dialogRunner_ ? dialogRunner_(dialog) : dialog.exec();
  EnableGroup(menu_group::DialogEdit);
  return result;
}

// --- the encoding list -------------------------------------------------------------

void MainWindow::RefreshEncodingList() {
  const FontModel& font = session_.Font();
  // Raised while the rows are rewritten, since adding items and setting the current row emit
  // signals that do not come from the user.
  fillingEncodingList_ = true;
  // The first call builds the 256 rows, one for each character code. Later calls only replace the
  // texts, which keeps the user's current row; clearing and refilling would lose it.
  if (encodingList_->count() != 256) {
    encodingList_->clear();
    for (int k = 0; k < 256; ++k) encodingList_->addItem(FromLatin1(EncodingListEntry(font, k)));
    encodingList_->setCurrentRow(0);
  } else {
    for (int k = 0; k < 256; ++k) encodingList_->item(k)->setText(FromLatin1(EncodingListEntry(font, k)));
  }
  fillingEncodingList_ = false;
}

// Finds the slot's glyph by name: the encoding vector gives the name for the code, and the
// charstring lines are searched for the first one with that text. If none matches, the view stays
// as it was.
void MainWindow::EncodingSlotSelected(int code) {
  if (code < 0 || code > 255) return;
  // Recorded before the font test, so the slots are tracked even without a font. Selecting 65 and
  // then 66 leaves 65 as the previous slot; selecting 66 again makes both 66.
  previousEncodingSlot_ = encodingSlot_;
  encodingSlot_ = code;
  FontModel& font = session_.Font();
  if (!session_.FontLoaded()) return;
  const std::string& name = font.EncodingVector[static_cast<std::size_t>(code)];
  // The charstrings start on the line after CharStringsLine. The LineCount test keeps the search
  // inside the listing.
  for (int line = font.CharStringsLine + 1; line <= font.LastCharStringLine && line < font.LineCount(); ++line) {
    if (font.LineText(line) != name) continue;
    // The code box keeps the Encoding line while a slot's glyph is shown.
    glyphOwner_->KeepCodeBox = session_.Listing().CurrentLine == font.EncodingLine;
    glyph_->View().ShowCharStringIndex(font, line - font.CharStringsLine - 1, GlyphViewOptionsFrom(session_.Config()),
                                       *interpreter_);
    glyphOwner_->KeepCodeBox = false;
    glyph_->Refresh();
    return;
  }
}

// The edit is done by the free function of the same name; without its qualifier the call would
// find this method again. The slot is shown afterwards whether or not its name changed.
void MainWindow::EditEncodingSlot(int code) {
  if (code < 0 || code > 255) return;
  // An imported encoding is edited in the list even before a font is open.
  vorn::EditEncodingSlot(Editing(), code);
  EncodingSlotSelected(code);
}

// The menu group stays disabled until EncodingListLeft enables it again, so each entry needs its
// matching leave.
void MainWindow::EncodingListEntered() {
  encodingListActive_ = true;
  DisableGroup(menu_group::ImportEncoding);
}

void MainWindow::EncodingListLeft() {
  encodingListActive_ = false;
  EnableGroup(menu_group::ImportEncoding);
}

// --- File menu: encodings ----------------------------------------------------------

namespace {

// The encoding list's files come through the file commands' in-process
// dialog; a chooser that the window tests set answers in its place.
std::string PickEncodingFile(const FileChooser& chooser, FileCommands& commands, const SystemDialogRequest& request) {
  if (!chooser) return commands.PickFile(request);
  FileDialogRequest asked;
  asked.Save = request.Save;
  asked.Title = request.Title;
  // The request's filter is converted to the ";;" form that a FileChooser expects.
  asked.Filter = ToLatin1(QtNameFilters(request.Filter).join(QStringLiteral(";;")));
  asked.DefaultSuffix = request.DefaultExtension;
  asked.Folder = request.InitialFolder;
  return chooser(asked);
}

}  // namespace

void MainWindow::ImportEncodingCommand() {
  FontModel& font = session_.Font();
  const std::string path = PickEncodingFile(
      fileChooser_, *fileCommands_,
      ImportEncodingRequest(font.FontFolder.empty() ? Local(QDir::currentPath()) : font.FontFolder));
  // A name this short names no file.
  if (path.size() < 5) return;

  // Taken once before the import, because it is used twice: for the import itself and for deciding
  // below where the result is shown.
  const bool listingVisible = listing_->isVisible();
  if (!ImportEncoding(font, path, *host_, listingVisible)) return;
  session_.Metrics().UpdateWinCharsetVector(font);
  encodingAvailable_ = true;
  if (hooks_.EncodingChanged) hooks_.EncodingChanged();
  RefreshEncodingList();
  // Has to follow the setting of encodingAvailable_, on which the export entry depends when no
  // font is open.
  UpdateEntryStates();
  if (listingVisible && session_.FontLoaded() && font.EncodingLine >= 0) {
    SelectLine(font.EncodingLine);
  } else {
    // Without a listing to select in, the list itself shows the vector.
    encodingList_->setEnabled(true);
    encodingList_->show();
    encodingList_->raise();
  }
}

bool MainWindow::ExportEncodingCommand() {
  const FontModel& font = session_.Font();
  const std::string path = PickEncodingFile(fileChooser_, *fileCommands_, ExportEncodingRequest(font.FontFolder));
  if (path.empty()) return false;
  host_->SetHourglass(true);
  const bool written = ExportEncoding(font, path, *host_);
  host_->SetHourglass(false);
  return written;
}

void MainWindow::ExportCharStringsCommand() {
  const FontModel& font = session_.Font();
  const std::string path = PickEncodingFile(fileChooser_, *fileCommands_, ExportCharStringsRequest(font.FontFolder));
  if (path.empty()) return;
  ExportCharStringsList(font, path, *host_);
}

// --- File menu: saving the font ---------------------------------------------------------

bool MainWindow::SaveFontCommand() {
  FontModel& font = session_.Font();
  if (!session_.FontLoaded() || font.FontFileName.empty()) return false;
  const std::string path = JoinPath(font.FontFolder.empty() ? "." : font.FontFolder, font.FontFileName);
  if (!WriteFont(font, WriterSettingsFrom(session_.Config()), *host_, path)) return false;
  ClearEditUndo();
  if (hooks_.ClearUndo) hooks_.ClearUndo();
  RefreshCaption();
  return true;
}

void MainWindow::SaveFontAsCommand() {
  FontModel& font = session_.Font();
  if (!session_.FontLoaded()) return;
  FileDialogRequest request;
  request.Save = true;
  request.Title = Titled(app_msg::TitleSaveFontAs);
  request.Filter = Filters({std::string(app_msg::FilterPfb), std::string(app_msg::FilterAll)});
  request.DefaultSuffix = "PFB";
  // This is the current file's whole path, not just its directory.
  request.Folder = JoinPath(font.FontFolder.empty() ? "." : font.FontFolder, font.FontFileName);
  const std::string path = ChooseFile(request);
  if (path.empty()) return;
  if (!WriteFont(font, WriterSettingsFrom(session_.Config()), *host_, path)) return;
  std::string folder, name;
  SplitPath(path, folder, name);
  // The font takes its new folder and name only after a successful write, so after a cancel or a
  // failure "&Save" still goes to the old file.
  font.FontFolder = folder.empty() ? "." : folder;
  font.FontFileName = name;
  font.DisplayName = name;
  ClearEditUndo();
  if (hooks_.ClearUndo) hooks_.ClearUndo();
  RefreshCaption();
}

// --- the dialogs ---------------------------------------------------------------------------

void MainWindow::SettingsCommand() {
  FontModel& font = session_.Font();
  GlyphView& view = glyph_->View();
  const ViewTransform& t = view.Transform();
  // Height over width: a client area of 800 by 600 gives 0.75. Before the client has a size, the
  // view's own extent is used, and 0.75 if that has no width either.
  const double ratio = t.ClientWidth() > 0 && t.ClientHeight() > 0
                           ? static_cast<double>(t.ClientHeight()) / t.ClientWidth()
                           : (t.ViewWidth > 0 ? t.ViewHeight / t.ViewWidth : 0.75);
  SettingsDialog dialog(settings_dialog::Opening(session_.Config(), t, font), ratio, this);
  const bool accepted = RunDialog(dialog) == QDialog::Accepted;
  if (!accepted) return;
  settings_dialog::StoreOnOk(dialog.Result(), session_.Config(), view.Transform(), font);
  // Tested after every accepted dialog, not only when the option has just been changed.
  if (session_.Config().OpenDlg.EnhancedOpenDialog == 0) fileDialogs_->DropEnhancedOpenDialog();
  // The new transform, laid out for the client again; the flatness tables
  // follow at the next drawing.
  view.Layout(glyph_->width(), glyph_->height(), isMinimized());
  // Must come before Redisplay, so that the glyph is drawn with the recomputed weights.
  if (font.MasterCount > 0) RecomputeWeights(font);
  Redisplay();
}

void MainWindow::SavingOptionsCommand() {
  FontModel& font = session_.Font();
  SavingOptionsDialog dialog(saving_options::Opening(session_.Config(), font), this);
  if (RunDialog(dialog) != QDialog::Accepted) return;
  const int request = saving_options::StoreOnOk(dialog.Result(), session_.Config(), font);
  // The options are already stored at this point; false only skips the refresh of the encoding
  // displays.
  if (!saving_options::PerformEncodingRequest(font, request)) return;
  if (hooks_.EncodingChanged) hooks_.EncodingChanged();
  RefreshEncodingList();
  // The current slot may now name another glyph, so it is shown again. The row is -1 when nothing
  // is selected.
  if (encodingList_->isVisible() && encodingList_->isEnabled() && encodingList_->currentRow() >= 0)
    EncodingSlotSelected(encodingList_->currentRow());
}

}  // namespace vorn::ui
