// What the metrics editor reaches of the main window: the kern pair list
// widget with its count label, and the glyph area for the selected pair.
#pragma once

#include <memory>

#include "app/metrics_editor.h"

namespace vorn {
class KernPairListWidget;
}

namespace vorn::ui {

class MainWindow;

class WindowKernView : public KernListView {
 public:
  WindowKernView(MainWindow& window, KernPairListWidget& list);

  MetricsEditor& Editor() { return editor_; }

  void ShowPairs(const KernPairItems& pairs, int selected) override;
  void SetPairText(int index, std::string_view text) override;
  int SelectedPair() const override;
  void DrawSelectedPair() override;

 private:
  MainWindow& window_;
  KernPairListWidget& list_;
  MetricsEditor editor_;
};

}  // namespace vorn::ui
