/*
 * Forwards the metrics editor's display calls to the list widget, and its drawing request to the
 * main window.
 */
#include "app/ui/window_kern_view.h"

#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "metrics/ui/kern_pair_list_widget.h"

namespace vorn::ui {

// The editor receives this view while it is still being built; editor_ must stay declared after
// window_ and list_, so both are bound by then.
WindowKernView::WindowKernView(MainWindow& window, KernPairListWidget& list)
    : window_(window), list_(list), editor_(window.Session(), window.Host(), *this) {}

void WindowKernView::ShowPairs(const KernPairItems& pairs, int selected) {
  // A list that had no selection starts at its first pair.
  list_.ShowPairs(pairs, selected < 0 ? 0 : selected);
}

void WindowKernView::SetPairText(int index, std::string_view text) { list_.SetPairText(index, text); }

int WindowKernView::SelectedPair() const { return list_.currentRow(); }

void WindowKernView::DrawSelectedPair() { window_.ShowSelectedKernPair(); }

}  // namespace vorn::ui
