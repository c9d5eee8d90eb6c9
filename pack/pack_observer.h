// What a caller sees of a running pack besides the status line: the ranking
// list the window shows while the core searches, and a progress summary for
// a terminal. Both cores call it at the same points; every call is optional
// to act on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The stages of a pack, in order, as PackProgress names them.
namespace pack_stage {
inline constexpr std::string_view Converting = "converting";
inline constexpr std::string_view ExistingSubroutines = "existing subroutines";
inline constexpr std::string_view HintReplacements = "hint replacements";
inline constexpr std::string_view Searching = "searching";
inline constexpr std::string_view Rendering = "rendering";
inline constexpr std::string_view Importing = "importing";
}  // namespace pack_stage

struct PackProgress {
  std::string Stage;    // one of pack_stage
  int Done = 0;         // items handled in this stage
  int Total = 0;        // items of this stage (0 when not counted)
  int RoundLength = 0;  // the search round's shortest length, in bytes
  int Matches = 0;      // matches recorded in this round
  int Subrs = 0;        // subroutines so far
};

class PackObserver {
 public:
  virtual ~PackObserver() = default;
  // The ranking list is made visible and empty as the core starts, hidden
  // again at its end.
  virtual void ShowRanking() {}
  virtual void HideRanking() {}
  // The list's entries, ascending (five-digit lengths); sent when the list
  // changed, at most once per DoEvents.
  virtual void RankingChanged(const std::vector<std::string>& /*texts*/) {}
  virtual void Progress(const PackProgress& /*progress*/) {}
};

// Tells observer (may be null) how far a stage counted in items has come.
inline void ReportPackProgress(PackObserver* observer, std::string_view stage, int done, int total, int subrs) {
  if (!observer) return;
  PackProgress progress;
  progress.Stage = std::string(stage);
  progress.Done = done;
  progress.Total = total;
  progress.Subrs = subrs;
  observer->Progress(progress);
}

}  // namespace vorn
