// The metrics editor's commands in the main window: the "&Metrics" menu,
// "Import &kerning from AFM", the kern pair list's keys, the two kerning
// dialogs and the drawing of the selected pair. The work is the metrics
// editor's (app/metrics_editor) and the dialogs' (metrics/ui).
#include <QAction>
#include <QListWidget>

#include "app/key_combination.h"
#include "app/key_table.h"
#include "app/glyph_options.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "app/ui/window_kern_view.h"
#include "glyph/ui/glyph_widget.h"
#include "metrics/kern_lists.h"
#include "metrics/kern_pair_drawing.h"
#include "metrics/ui/kern_pair_dialog.h"
#include "metrics/ui/kern_pair_list_widget.h"
#include "metrics/ui/kern_track_dialog.h"

namespace vorn::ui {

// The sort, add, delete and import commands and the encoding hook hold a reference to the editor
// inside kernView_, so kernView_ must exist before this runs and must not be replaced while they
// are registered.
void MainWindow::RegisterKernCommands() {
  MetricsEditor& kerning = kernView_->Editor();
  RegisterCommand(std::string(kern_command::Edit), [this] { EditKernPairCommand(); });
  RegisterCommand("metrics.trackKerning", [this] { EditTrackKerningCommand(); });
  RegisterCommand("metrics.sortFirst", [&kerning] { kerning.Sort(kern_sort::FirstChar); });
  RegisterCommand("metrics.sortSecond", [&kerning] { kerning.Sort(kern_sort::SecondChar); });
  RegisterCommand("metrics.sortKerning", [&kerning] { kerning.Sort(kern_sort::Kerning); });
  RegisterCommand("metrics.addKernPairs", [&kerning] { kerning.AddFromKernPairList(); });
  RegisterCommand("metrics.deleteJunkPairs", [&kerning] { kerning.DeleteJunkPairs(); });
  RegisterCommand("metrics.deleteAllPairs", [&kerning] { kerning.DeleteAllPairs(); });
  RegisterCommand("file.importKerning", [this, &kerning] {
    if (session_.InMetricsEditor()) kerning.ImportFromAfm();
  });
  // The pairs' names follow an encoding change.
  std::function<void()> before = hooks_.EncodingChanged;
  // Wraps the hook set so far and runs it first, then renames the pairs. SetHooks replaces the
  // whole structure, this wrapper included, so hooks to be chained must be set before this call.
  hooks_.EncodingChanged = [before, &kerning] {
    if (before) before();
    kerning.NamesChanged();
  };
}

MetricsEditor& MainWindow::Kerning() { return kernView_->Editor(); }

bool MainWindow::KernListKey(int keyCombination) {
  const auto key = FindKernListKey(keyCombination);
  if (!key) return false;
  // Escape comes before the busy test so that it still gets through during a long operation.
  if (key->Command == listing_command::Escape) {
    EscapePressed();
    return true;
  }
  // A busy window swallows the list's command keys: returning true keeps the list from acting on
  // them itself.
  if (host_->Busy()) return true;
  // Nudge is called directly because it needs the key's argument, and RunCommand passes on only an
  // id.
  if (key->Command == kern_command::Nudge)
    kernView_->Editor().Nudge(key->Argument);
  else
    RunCommand(key->Command);
  return true;
}

bool MainWindow::IsKernListKey(int keyCombination) { return FindKernListKey(keyCombination).has_value(); }

void MainWindow::ShowSelectedKernPair() {
  if (!session_.InMetricsEditor()) return;
  const int row = kernPairList_->currentRow();
  const KernPairItems& pairs = session_.Metrics().KernPairList;
  // The row comes from the widget and the pairs from the metric data, so the row is checked
  // against both ends: with 3 pairs, rows 0 to 2 are drawn, while -1 (no selection) or 3 leaves
  // the guides alone.
  if (!session_.FontLoaded() || row < 0 || static_cast<std::size_t>(row) >= pairs.size()) {
    glyph_->ShowGuides(session_.FontLoaded() ? &session_.Font() : nullptr);
    return;
  }
  // The metrics editor draws no hints.
  GlyphViewOptions options = viewSettings_->ViewOptions();
  // Changes this local copy only; the hint settings stay as they are for the font editor.
  options.Hinting = options.HintReplacement = false;
  const std::string status =
      DrawKernPair(glyph_->View(), session_.Font(), options, *interpreter_, pairs[static_cast<std::size_t>(row)].Text);
  glyph_->Refresh();
  host_->SetStatus(status);
}

void MainWindow::EditKernPairCommand() {
  if (!session_.InMetricsEditor() || !session_.MetricDataHeld()) return;
  MetricsEditor& kerning = kernView_->Editor();
  KernPairDialogLinks links;
  links.SelectedPair = [this] { return kernPairList_->currentRow(); };
  links.SelectPair = [this](int row) {
    // Out-of-range rows are ignored; in Qt, passing -1 on would clear the selection.
    if (row >= 0 && row < kernPairList_->count()) kernPairList_->setCurrentRow(row);
  };
  links.ListChanged = [&kerning] { kerning.ListChanged(); };
  KernPairDialog dialog(session_.Metrics(), *host_, session_.Config().Main.NudgeDistance, std::move(links), this);
  RunDialog(dialog);
  // Runs whatever result the dialog returned, since its edits are made on the session's metric
  // data while it is open.
  kerning.ListChanged();
  ReturnFocusToList();
}

// Needs the metrics editor and held metric data, as the pair dialog does; otherwise it returns
// without opening anything.
void MainWindow::EditTrackKerningCommand() {
  if (!session_.InMetricsEditor() || !session_.MetricDataHeld()) return;
  KernTrackDialog dialog(session_.Metrics(), *host_, this);
  RunDialog(dialog);
  // The track entries go into the image with the pairs.
  kernView_->Editor().ListChanged();
  ReturnFocusToList();
}

}  // namespace vorn::ui
