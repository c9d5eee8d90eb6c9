// The metrics editor mode of the main window without its widgets: the kern
// pair list it shows, and its commands (sorting, deleting junk or all
// pairs, nudging the selected amount, adding pairs from the kern pair list
// file or an AFM file). Every change leaves the metric data's image up to
// date (StoreKernTables) and MetricsChanged counted.
#pragma once

#include <cstddef>
#include <string_view>

#include "metrics/kern_import.h"
#include "metrics/kern_pair.h"

namespace vorn {

class EditorSession;
class Host;

// What the metrics editor reaches of the window.
class KernListView {
 public:
  virtual ~KernListView() = default;
  // The list (and its count label) shows these pairs, with the one at
  // selected chosen (-1: none, or the first when the list was empty).
  virtual void ShowPairs(const KernPairItems& pairs, int selected) = 0;
  // One item's text changed.
  virtual void SetPairText(int index, std::string_view text) = 0;
  virtual int SelectedPair() const = 0;
  // Draws the selected pair again.
  virtual void DrawSelectedPair() = 0;
  // The track list changed behind the track kerning dialog's back.
  virtual void TrackListReplaced() {}
};

class MetricsEditor {
 public:
  MetricsEditor(EditorSession& session, Host& host, KernListView& view)
      : session_(session), host_(host), view_(view) {}

  // Entering the mode: an empty list is filled from the metric data first.
  void Enter();
  // Leaving the mode: the lists go into the image.
  void Leave();
  // After an edit of the list outside these commands (the clipboard, the
  // Edit kernpair dialog): the list and its count again, and the tables
  // into the image.
  void ListChanged();
  // The encoding's names changed: the texts follow them (the pairs keep
  // their codes).
  void NamesChanged();

  // "&Sort kernpairs": kern_sort::FirstChar, SecondChar or Kerning.
  void Sort(int mode);
  void DeleteJunkPairs();
  void DeleteAllPairs();
  // Alt+Left / Alt+Right: steps of NudgeDistance (-1, +1; -10, +10 with Shift).
  void Nudge(int steps);
  // "&Add kernpairs" (the AddKPLanguage section of ADDKP.KPL) and "Import
  // &kerning from AFM" (the AFM beside the font).
  KernAddResult AddFromKernPairList();
  KernAddResult ImportFromAfm();
  KernAddResult AddFrom(const KernSource& source);

 private:
  // The list shown again with that selection, the tables stored, the pair
  // drawn, and the status line as the command left it.
  void ShowKeepingStatus(int selected);

  EditorSession& session_;
  Host& host_;
  KernListView& view_;
};

}  // namespace vorn
