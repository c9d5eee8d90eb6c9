/*
 * Runs the kern pair commands on the session's metric data and keeps the view and the stored
 * tables in step with the list. The commands that change the list give up at once when no metric
 * data is held, then change it, show it again, store it with StoreKernTables and redraw the
 * selected pair. Nudge differs in that it refreshes one item's text in place. Both ways of adding
 * pairs meet in AddFrom and differ only in their source.
 */
#include "app/metrics_editor.h"

#include <string>

#include "app/session.h"
#include "core/host.h"
#include "metrics/kern_lists.h"

namespace vorn {

void MetricsEditor::ShowKeepingStatus(int selected) {
  // Showing the list draws the selected pair, whose amount goes to the
  // status line; the command's outcome stays in sight instead.
  const std::string status = host_.Status();
  view_.ShowPairs(session_.Metrics().KernPairList, selected);
  session_.StoreKernTables();
  view_.DrawSelectedPair();
  host_.SetStatus(status);
}

void MetricsEditor::Enter() {
  MetricData& data = session_.Metrics();
  if (!data.Held()) return;
  // Only an empty list is filled, so pairs already edited here survive leaving and entering the
  // mode again.
  if (data.KernPairList.empty()) LoadKernLists(data, session_.Font(), host_);
  view_.ShowPairs(data.KernPairList, view_.SelectedPair());
}

void MetricsEditor::Leave() { session_.StoreKernTables(); }

void MetricsEditor::ListChanged() {
  view_.ShowPairs(session_.Metrics().KernPairList, view_.SelectedPair());
  session_.StoreKernTables();
  view_.DrawSelectedPair();
}

void MetricsEditor::NamesChanged() {
  MetricData& data = session_.Metrics();
  if (!data.Held()) return;
  data.UpdateWinCharsetVector(session_.Font());
  // An empty list may be one never filled: storing it would drop the
  // image's pairs.
  if (data.KernPairList.empty()) return;
  // Each item is rebuilt from its packed codes and amount. This has to follow
  // UpdateWinCharsetVector, or the texts would be made from the old names.
  for (KernPairItem& item : data.KernPairList)
    item = MakeKernPairItem(data, KernFirst(item.Packed), KernSecond(item.Packed), KernAmount(item.Packed));
  view_.ShowPairs(data.KernPairList, view_.SelectedPair());
  session_.StoreKernTables();
}

void MetricsEditor::Sort(int mode) {
  MetricData& data = session_.Metrics();
  if (!data.Held()) return;
  session_.StoreKernTables();
  if (!SortKernPairs(data, mode)) return;
  session_.StoreKernTables();
  // Sorting moves the pairs, so the old index would point at another one; the selection goes to
  // the first pair, or to none in an empty list.
  view_.ShowPairs(data.KernPairList, data.KernPairList.empty() ? -1 : 0);
  view_.DrawSelectedPair();
}

void MetricsEditor::DeleteJunkPairs() {
  MetricData& data = session_.Metrics();
  if (!data.Held()) return;
  // The vorn:: prefix is required: the member of the same name hides the free function.
  if (vorn::DeleteJunkPairs(data, host_) == 0) return;
  ShowKeepingStatus(view_.SelectedPair());
}

void MetricsEditor::DeleteAllPairs() {
  MetricData& data = session_.Metrics();
  if (!data.Held()) return;
  const std::size_t removed = vorn::DeleteAllPairs(data, host_);
  // The view is cleared of the pair that was shown.
  if (removed != 0) ShowKeepingStatus(-1);
}

void MetricsEditor::Nudge(int steps) {
  MetricData& data = session_.Metrics();
  const int index = view_.SelectedPair();
  if (!data.Held() || index < 0) return;
  // Ten steps back with a NudgeDistance of 2 give a delta of -20.
  const int delta = steps * session_.Config().Main.NudgeDistance;
  if (!ChangeSelectedAmount(data, static_cast<std::size_t>(index), delta)) {
    host_.Beep();
    return;
  }
  view_.SetPairText(index, data.KernPairList[static_cast<std::size_t>(index)].Text);
  view_.DrawSelectedPair();
}

KernAddResult MetricsEditor::AddFromKernPairList() { return AddFrom(KernPairListSource()); }

KernAddResult MetricsEditor::ImportFromAfm() { return AddFrom(AfmSourceFor(session_.Font(), session_.Metrics())); }

KernAddResult MetricsEditor::AddFrom(const KernSource& source) {
  MetricData& data = session_.Metrics();
  if (!data.Held()) return {};
  // The names of the pairs read are those of the current character mapping.
  data.UpdateWinCharsetVector(session_.Font());
  const KernAddResult result = AddKernPairs(data, host_, source, session_.Config().Main.AddKPLanguage);
  // Nothing changed means the view, the tables and the status line stay untouched.
  if (!result.Changed()) return result;
  if (result.TracksAdded != 0) view_.TrackListReplaced();
  ShowKeepingStatus(view_.SelectedPair());
  return result;
}

}  // namespace vorn
