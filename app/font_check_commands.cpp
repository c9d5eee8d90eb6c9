/*
 * Runs the font info, bounding box, junk removal and call rearranging commands on the open font.
 * The analysis and the edits of the font are done by the called functions; the code here then
 * brings the editor state in ctx back into step. Line memories and the current line follow the
 * listing first, then the undo record is cleared, and last the view shows its line again.
 * Selecting a line before the listing has followed would use a number from another numbering.
 */
#include "app/font_check_commands.h"

#include <algorithm>
#include <cstdio>

#include "app/settings.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/text_util.h"
#include "glyph/charstring_display.h"
#include "pack/check_messages.h"
#include "pack/rearrange_calls.h"

namespace vorn {

namespace {

// etmKernPairs: the kern pair count the metric data stores.
constexpr std::size_t kKernPairsOffset = 195;

// The line a listing line became through the changes; a removed line
// gives the line that took its place.
int FollowedLine(int line, const std::vector<ListingChange>& changes) {
  for (const ListingChange& change : changes) {
    if (line < change.At) continue;
    if (line < change.At + change.Removed) return change.At;
    line += change.Inserted - change.Removed;
  }
  return line;
}

// The listing follows lines that a command added or removed: the memories
// and the shown line move with their lines, and the window reads it again.
void FollowLines(EditContext& ctx, const std::vector<ListingChange>& changes) {
  ctx.Listing.Follow(changes);
  int& current = ctx.Listing.CurrentLine;
  // A negative current line is left alone. The cap is for removals at the end of the listing,
  // where the followed index can equal the new line count.
  if (current >= 0) current = std::min(FollowedLine(current, changes), ctx.Font.LineCount() - 1);
  ctx.View.ListingChanged();
}

std::string FourDigits(int k) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", k);
  return text;
}

}  // namespace

FontInfoMetrics FontInfoMetricsOf(const MetricData& metrics) {
  FontInfoMetrics info;
  info.Held = metrics.Held();
  const std::string& image = metrics.PfmImage;
  // Both bytes must be there, so an image under 197 bytes leaves KernPairs at its default. The low
  // byte comes first: 44 then 1 gives 44 + 256 = 300. The casts keep bytes above 127 from turning
  // negative.
  if (image.size() >= kKernPairsOffset + 2)
    info.KernPairs = static_cast<unsigned char>(image[kKernPairsOffset]) |
                     static_cast<unsigned char>(image[kKernPairsOffset + 1]) << 8;
  info.MetricsChanged = metrics.MetricsChanged;
  info.MetricFolder = metrics.MetricFolder;
  info.MetricFileName = metrics.MetricFileName;
  return info;
}

std::string FontInfoCommand(EditContext& ctx) {
  const std::string text = FontInfoText(ctx.Font, FontInfoMetricsOf(ctx.Metrics), ctx.Ui);
  if (!text.empty()) ctx.Ui.MessageBox(text, mb::Ok);
  return text;
}

BoundingBoxCheck CheckBoundingBoxCommand(EditContext& ctx) {
  bool changed = false;
  const auto follow = [&](const std::vector<ListingChange>& changes) {
    if (changes.empty()) return;
    FollowLines(ctx, changes);
    changed = true;
  };
  // The callback may run in the middle of the check, so it follows the changes made so far before
  // it selects a line in the new numbering.
  BoundingBoxCheck check = CheckFontBoundingBox(
      ctx.Font, ctx.Display.Machine(), ctx.Ui, [&](int line, const std::vector<ListingChange>& before) {
        follow(before);
        ctx.View.SelectLine(line);
      });
  follow(check.LineChanges);
  // The removal and the insertion change lines the undo record may name.
  if (check.SubrsRemoved || check.Inserted) ClearUndo(ctx);
  if (check.Inserted) {
    ctx.View.SelectLine(check.SelectLine);
  } else if (check.SuggestLine >= 0) {
    ctx.View.ShowCodeText(check.NewBBox);
  } else if (changed) {
    ctx.View.ShowLineAgain();
  }
  return check;
}

JunkRemoval RemoveJunkCommand(EditContext& ctx) {
  JunkRemoval result = RemoveJunkSubroutines(ctx.Font, ctx.Ui, ctx.Config.Main.RearrangeCheck != 0);
  if (!result.LineChanges.empty()) FollowLines(ctx, result.LineChanges);
  // Tested apart from LineChanges, so a change that moves no line still drops the undo record.
  if (result.Changed) {
    ClearUndo(ctx);
    ctx.View.ShowLineAgain();
  }
  return result;
}

std::vector<int> RearrangeDestinations(const FontModel& font, int s) {
  std::vector<int> candidates;
  const int count = std::min(font.SubrCount, static_cast<int>(font.SubrBodies.size()));
  if (s < 0 || s >= count) return candidates;
  const std::string& body = font.SubrBodies[static_cast<std::size_t>(s)];
  for (int k = 0; k < count; ++k)
    if (k != s && font.SubrBodies[static_cast<std::size_t>(k)] == body) candidates.push_back(k);
  const int n = ForwarderTarget(body);
  // The forwarding target joins only when it is another existing subroutine and not already listed
  // as a duplicate body.
  if (n >= 0 && n != s && n < count && std::find(candidates.begin(), candidates.end(), n) == candidates.end())
    candidates.push_back(n);
  // Zero padding makes text order match number order up to 9999: 7 sorts before 12 as "0007" and
  // "0012".
  std::sort(candidates.begin(), candidates.end(),
            [](int a, int b) { return FourDigits(a) < FourDigits(b); });
  return candidates;
}

void RearrangeCallsQuestion(EditContext& ctx, int line) {
  FontModel& font = ctx.Font;
  const int s = font.SubrNumberOfLine(line);
  if (s < 0) return;
  const std::vector<int> destinations = RearrangeDestinations(font, s);
  if (destinations.empty()) {
    ctx.Ui.SetStatus(check_msg::NoValidDestination(s));
    return;
  }
  // Every number gets a leading ", " and substr(2) drops the first one; the list is not empty
  // here, so there are always two characters to drop.
  std::string list;
  for (const int k : destinations) list += ", " + std::to_string(k);
  const std::string prompt = std::string(check_msg::ValidDestinations) + list.substr(2) + "\n\n" +
                             std::string(check_msg::EnterDestination);
  const std::optional<std::string> answer =
      ctx.Ui.InputBox(prompt, check_msg::RearrangeTitle(s), std::to_string(destinations.front()));
  if (!answer || answer->empty()) return;
  // An answer without a value becomes -1 and gets the same message as a number that was not
  // offered.
  const int d = text::DigitsValue(*answer, 5).value_or(-1);
  if (d < 0 || d >= font.SubrCount || std::find(destinations.begin(), destinations.end(), d) == destinations.end()) {
    ctx.Ui.MessageBox(check_msg::InvalidDestination, mb::Ok | mb::IconExclamation);
    return;
  }
  int replacements = 0;
  if (RearrangeCalls(font, s, d, ctx.Ui, replacements)) {
    // Every body that called s is new; the undo record's old body is not
    // the one before this edit any more.
    ClearUndo(ctx);
    ctx.View.ListingChanged();
    ctx.View.ShowLineAgain();
    ctx.Ui.SetStatus(check_msg::ReplacesMade(replacements));
  } else {
    ctx.Ui.SetStatus(check_msg::CalledUnusualWay(s));
  }
}

}  // namespace vorn
