// Reading a PFB font program into the FontModel: the listing with its
// landmarks, the decrypted subroutine and charstring bodies, the procedure
// tokens, the counts and the header values, in one pass from front to back.
// Clear-text lines, the encrypted lines up to the Subrs array and every body
// go through the reading library; the reader itself reads only the bytes
// between bodies.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vorn {

class FontModel;
class Host;
class VornDll;

// What the reader takes from the settings.
struct ReaderSettings {
  // A /CharStrings count that differs from the entries found: 0 keeps it,
  // 1 corrects it (unless damaged entries were passed over), 2 asks.
  int FixAnswer = 1;
  // Not 0: the listing line to select after a read is /Otilde's.
  int hungarumlaut = 0;
};

struct ReadOutcome {
  enum Kind {
    Done,           // the font is read; counters are 0
    Stopped,        // a message was shown; the model holds what was read
    Aborted,        // Esc (AbortRequested, now cleared); no message
    NotRead,        // nothing was read (no file, a null file, a PFM without its
                    // font, the library missing); the listing is unchanged
    OpenDotMatrix,  // the open command's: a .DMF file, for the dot-matrix editor
  };
  Kind kind = NotRead;
  // The listing line to select afterwards (Done, Stopped, Aborted): the last
  // line, or /Otilde with the hungarumlaut setting; -1 when nothing was read.
  int selectLine = -1;
  // OpenDotMatrix: the file's full path.
  std::string dotMatrixPath;
  // What the status line shows once the reading is over (empty, or the
  // diagnostic of a damaged entry), for a caller that shows more after it.
  std::string finalStatus;
  // Charstring entries too damaged to read (passed over: their glyphs are
  // not in the model), and entries read in spite of a damaged byte; the
  // status line says so.
  int lostEntries = 0;
  int recoveredEntries = 0;
};

struct ReadOptions {};

// Reads model.FontFolder + "/" + model.FontFileName, the font program only:
// which file a ".PFM" or ".DMF" name leads to, the metric data and the
// window caption are the open command's. Messages, the status line, the
// progress window, the caption while reading and the task title go
// through host; questions follow settings.FixAnswer. The caller does
// the window's part: leaving the metrics view, emptying the kern pair list,
// disabling and enabling the font commands, scrolling and selecting the
// listing line the outcome names, and giving the listing the focus.
ReadOutcome ReadFont(FontModel& model, const ReaderSettings& settings, Host& host, VornDll& library,
                     const ReadOptions& options = {});

}  // namespace vorn
