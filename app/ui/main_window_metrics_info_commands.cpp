// "Edit &PFM info..." and the metric data's character set after encoding
// changes.
#include <QListWidget>

#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "metrics/pfm_file.h"
#include "metrics/pfm_info_rules.h"
#include "metrics/ui/pfm_info_dialog.h"

namespace vorn::ui {

void MainWindow::RegisterMetricsInfoCommands() {
  RegisterCommand("edit.pfmInfo", [this] {
    MetricData& metrics = session_.Metrics();
    if (!metrics.Held()) return;
    const pfm_info::Values shown = pfm_info::Load(metrics.PfmImage);
    PfmInfoDialog dialog(shown, pfm_info::CopyrightChoices(shown.Copyright, session_.Font()), this);
    const bool accepted = RunDialog(dialog) == QDialog::Accepted;
    if (accepted) {
      const pfm_info::Outcome outcome = pfm_info::Apply(metrics, session_.Font(), shown, dialog.Result());
      // The emptied kern pair list comes back from the image with the names
      // of the new character set.
      if (outcome.CharSetChanged && session_.InMetricsEditor()) FillKernPairList();
    }
    ReturnFocusToList();
  });

  // An encoding read, converted or edited decides the metric data's
  // character set (and with it the names at the Windows codes).
  std::function<void()> before = hooks_.EncodingChanged;
  hooks_.EncodingChanged = [this, before] {
    if (session_.MetricDataHeld()) UpdateCharSet(session_.Metrics(), session_.Font());
    if (before) before();
  };
}

}  // namespace vorn::ui
