// "&Pack font" of the Tools menu on the open font: the files in the private
// temporary folder (the record file and this run's code text file, both
// named in the temporary-file mask), the pack itself, the sound at the end
// of the search, and after the import the listing shown again on the line
// that was shown, with the undo record gone (the lines it names are gone).
#pragma once

#include <random>
#include <string>

#include "app/edit_context.h"
#include "pack/pack_font.h"

namespace vorn {

class PackObserver;
class TempFileMask;
struct PackFontSettings;

// What the pack command needs of the window beyond the editing context.
// Every call has a harmless default.
class PackFrontEnd {
 public:
  virtual ~PackFrontEnd() = default;
  // The code box and the menu group 1 + 4 + 16 + 64 are disabled while the
  // font is packed (on) and enabled again at the end, however it ends.
  virtual void PackingChanged(bool on) { (void)on; }
  // The ranking list and the progress; null for none.
  virtual PackObserver* Observer() { return nullptr; }
  // Starts playing the sound file and returns at once; false when it
  // cannot be played (the command beeps instead).
  virtual bool PlaySound(const std::string& path) {
    (void)path;
    return false;
  }
};

struct PackCommandOutcome {
  bool Ran = false;  // a font was open and the temporary folder usable
  PackFontOutcome Pack;
  std::string SoundPath;  // the sound file announced, empty when none
  bool Stereo = false;
};

// The settings as the packer's core takes them.
PackCoreSettings PackCoreSettingsFrom(const PackFontSettings& settings);

// Runs "&Pack font". settings is the session's (NotificationSound takes the
// program folder's "vorntify.wav" when it names no file and the search
// ends while the sound is on); random decides mono or stereo.
PackCommandOutcome PackFontCommand(EditContext& ctx, TempFileMask& mask, PackFontSettings& settings,
                                   std::mt19937& random, PackFrontEnd& frontEnd);

// The end-of-search notification on its own: resolves and, when missing,
// creates the sound file, then plays it; beeps through host when it cannot.
// Returns the file announced.
std::string NotifyPacked(PackFontSettings& settings, bool stereo, PackFrontEnd& frontEnd, Host& host);

}  // namespace vorn
