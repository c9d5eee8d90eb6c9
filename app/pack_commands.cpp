/*
 * Runs the pack on the open font and brings the editor back in step with the listing that the
 * import rewrote. PackFontCommand notes what the current line stands for, hands the font to
 * PackFont, and afterwards uses those notes and the reported line changes to find the line again.
 * NotifyPacked is called back from within PackFont, so the sound belongs to the pack's run and not
 * to its aftermath. Without an import the command returns early and leaves undo, view and
 * selection alone.
 */
#include "app/pack_commands.h"

#include "app/manual_edit.h"
#include "app/settings.h"
#include "app/temp_files.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/paths.h"
#include "pack/pack_notification.h"
#include "pack/pack_record_file.h"

namespace vorn {

namespace {

// Holds the window's packing state for the command's whole run.
class PackingScope {
 public:
  // Pairing the calls in constructor and destructor ends the packing state even when the pack
  // leaves by an exception.
  explicit PackingScope(PackFrontEnd& frontEnd) : frontEnd_(frontEnd) { frontEnd_.PackingChanged(true); }
  ~PackingScope() { frontEnd_.PackingChanged(false); }
  PackingScope(const PackingScope&) = delete;
  PackingScope& operator=(const PackingScope&) = delete;

 private:
  PackFrontEnd& frontEnd_;
};

// The line to show after the import: the same charstring by its name, the
// same subroutine by its number, a header or trailer line where the import
// moved it.
int LineAfterImport(const FontModel& font, int line, const std::string& text, bool charString, int subr,
                    const std::vector<ListingChange>& changes) {
  if (charString) return font.FindCharStringLine(text);
  if (subr >= 0) return subr < font.SubrCount ? font.FindSubrLine(subr) : -1;
  for (const ListingChange& change : changes) {
    if (line >= change.At + change.Removed)
      line += change.Inserted - change.Removed;
    else if (line >= change.At)
      return -1;
  }
  return line;
}

}  // namespace

PackCoreSettings PackCoreSettingsFrom(const PackFontSettings& settings) {
  PackCoreSettings core;
  core.ShortestMatch = settings.ShortestMatch;
  core.SubrStart = settings.SubrStart;
  core.Keep = settings.KeepExistingSubrs != 0;
  return core;
}

std::string NotifyPacked(PackFontSettings& settings, bool stereo, PackFrontEnd& frontEnd, Host& host) {
  // Four characters or fewer cannot hold more than an extension, so this counts as no file name.
  // The resolved path is stored in settings and reused by later calls.
  if (settings.NotificationSound.size() <= 4) {
    EnsureProgramFolder();
    settings.NotificationSound = NotificationSoundPath(settings.NotificationSound, ProgramFolder());
  }
  const std::string& path = settings.NotificationSound;
  // Playing is tried only when the file is there or could be made; failure of either step ends in
  // the beep.
  if (!EnsureNotificationSound(path, stereo) || !frontEnd.PlaySound(path)) host.Beep();
  return path;
}

PackCommandOutcome PackFontCommand(EditContext& ctx, TempFileMask& mask, PackFontSettings& settings,
                                   std::mt19937& random, PackFrontEnd& frontEnd) {
  PackCommandOutcome outcome;
  FontModel& font = ctx.Font;
  if (font.FontListing.empty()) return outcome;
  std::string error;
  const std::string folder = PrivateTempFolder(&error);
  if (folder.empty()) {
    ctx.Ui.MessageBox(error, mb::IconExclamation);
    return outcome;
  }
  std::string codeTextName;
  std::string codeTextFolder;
  SplitPath(CodeTextFilePath(mask, folder), codeTextFolder, codeTextName);
  mask.Mark(temp_file::PackRecords);
  outcome.Ran = true;

  // These notes are taken before the pack, since afterwards the same line number may hold
  // something else.
  const int line = ctx.Listing.CurrentLine;
  const bool charString = font.IsCharStringLine(line);
  const int subr = font.IsSubrLine(line) ? font.SubrNumberOfLine(line) : -1;
  const std::string text = line >= 0 && line < font.LineCount() ? font.LineText(line) : std::string();

  {
    PackingScope packing(frontEnd);
    // Captures by reference, so it is valid only during the PackFont call below. With notification
    // off, random is not drawn from and Stereo stays false.
    const auto announce = [&] {
      if (settings.NotifyWhenPacked == 0) return;
      outcome.Stereo = std::bernoulli_distribution(0.5)(random);
      outcome.SoundPath = NotifyPacked(settings, outcome.Stereo, frontEnd, ctx.Ui);
    };
    outcome.Pack = PackFont(font, ctx.Ui, PackCoreSettingsFrom(settings), folder, codeTextName, frontEnd.Observer(),
                            announce);
  }
  if (!outcome.Pack.Imported) return outcome;

  ctx.Listing.Follow(outcome.Pack.Import.LineChanges);
  ClearUndo(ctx);
  ctx.View.ListingChanged();
  const int shown = LineAfterImport(font, line, text, charString, subr, outcome.Pack.Import.LineChanges);
  // A line that vanished, or a result past the end of the listing, falls back to the first line.
  ctx.View.SelectLine(shown >= 0 && shown < font.LineCount() ? shown : 0);
  // Showing the line may have taken the status line.
  if (outcome.Pack.Import.CharsLost > 0)
    ctx.Ui.SetStatus(std::to_string(outcome.Pack.Import.CharsLost) + " char(s) lost during import");
  return outcome;
}

}  // namespace vorn
