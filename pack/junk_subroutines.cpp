/*
 * Classifies the subroutines in the table junk_, sends the calls of the junk ones elsewhere, fills
 * their numbers with subroutines from the top and cuts off the tail. The three finders must run
 * before the redirection, because it reads their verdicts and targets. Redirect does the rewriting
 * for both the redirection and the compaction, and puts the bodies back when a call could not be
 * moved. The verdicts change as the work goes on, and the final length of the array is read from
 * them.
 */
#include "pack/junk_subroutines.h"

#include <algorithm>

#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/quiet_host.h"
#include "glyph/interpreter.h"
#include "pack/check_messages.h"
#include "pack/rearrange_calls.h"

namespace vorn {

namespace {

const std::string kReturnBody(1, '\x0b');
// A forwarder's body is no longer than this.
constexpr std::size_t kForwarderBytes = 8;

// The quiet host keeps an encoder message from the user; the caller takes an empty result as a
// failure.
std::string ForwarderBody(int target) {
  std::string text = std::to_string(target) + " callsubr return";
  QuietHost quiet;
  return EncodeCharString(text, 0, 0, quiet).Body;
}

class JunkRun {
 public:
  JunkRun(FontModel& font, Host& host, bool check) : font_(font), host_(host), check_(check), machine_(font) {}

  JunkRemoval Run();

 private:
  std::string& Body(int k) { return font_.SubrBodies[static_cast<std::size_t>(k)]; }
  SubrJunk& Junk(int k) { return junk_[static_cast<std::size_t>(k)]; }
  void FindDuplicates();
  void FindReturnSubr();
  void FindForwarders();
  bool Redirect(int source, int destination, bool move);
  void ShowProgress() { host_.SetProgress(step_, counter_); }

  FontModel& font_;
  Host& host_;
  bool check_;
  Interpreter machine_;  // the checks' runs; their faults are no one's
  std::vector<SubrJunk> junk_;
  bool std4_ = false;
  int returnSubr_ = -1;
  // The count when the redirection starts, with a return subroutine that FindReturnSubr added
  // already in it.
  int nOld_ = 0;
  bool changed_ = false;
  int replacements_ = 0;
  std::string step_;
  std::string counter_;
  std::vector<ListingChange> lineChanges_;
  std::vector<int> leftInPlace_;
};

// The lowest number of an equal group keeps the body and the later ones become forwarders to it.
// Bodies under two bytes are left out, being empty or too short to gain from a forwarder.
void JunkRun::FindDuplicates() {
  const int count = font_.SubrCount;
  for (int i = 0; i + 1 < count; ++i) {
    if (Junk(i).Kind != JunkKind::Live || Body(i).size() < 2) continue;
    for (int j = i + 1; j < count; ++j) {
      if (Junk(j).Kind != JunkKind::Live || Body(j) != Body(i)) continue;
      const std::string forwarder = ForwarderBody(i);
      if (forwarder.empty()) continue;
      // If 12 equals 7, its body becomes "7 callsubr return", so a call to 12 that is not
      // redirected later still runs the same code.
      Body(j) = forwarder;
      Junk(j) = {JunkKind::Redirected, i};
      changed_ = true;
    }
  }
}

void JunkRun::FindReturnSubr() {
  // Number 3 is preferred because hint replacement counts on a bare return there; otherwise the
  // first bare return is taken, and one is added if there is none.
  if (font_.SubrCount > 3 && Body(3) == kReturnBody) {
    returnSubr_ = 3;
  } else {
    for (int k = 0; k < font_.SubrCount; ++k)
      if (Body(k) == kReturnBody) {
        returnSubr_ = k;
        break;
      }
  }
  if (returnSubr_ < 0) {
    ModelEdit edit = font_.AddSubroutine(kReturnBody);
    if (!edit) return;
    lineChanges_.insert(lineChanges_.end(), edit.LineChanges.begin(), edit.LineChanges.end());
    returnSubr_ = font_.SubrCount - 1;
    // The table must grow with the font, since Junk is indexed by subroutine number.
    junk_.push_back({});
    changed_ = true;
  }
  Junk(returnSubr_).Kind = JunkKind::Protected;
  const int last = font_.MasterCount != 0 ? 6 : 4;
  // Without this mark these bare returns would count as junk, lose their callers and have their
  // numbers filled with other code.
  for (int k = 4; k <= last && k < font_.SubrCount; ++k)
    if (Body(k) == kReturnBody) Junk(k).Kind = JunkKind::Protected;
}

// Looks at one step only. A chain such as 5 to 8 to 11 is followed during the redirection: calls
// to 5 first become calls to 8, and those become calls to 11 when 8 has its turn.
void JunkRun::FindForwarders() {
  for (int k = 0; k < font_.SubrCount; ++k) {
    if (Junk(k).Kind != JunkKind::Live) continue;
    const std::size_t length = Body(k).size();
    if (length < 2 || length > kForwarderBytes) continue;
    const int n = ForwarderTarget(Body(k));
    // A subroutine that forwards to itself or to no subroutine is no
    // forwarder: its callers would be sent nowhere.
    if (n < 0 || n >= font_.SubrCount || n == k) continue;
    Junk(k) = {JunkKind::Redirected, n};
  }
}

// Turns the calls to source into calls to destination and, with move, takes the body along. It
// returns true only when the change stands; otherwise bodies and verdicts are as before, except
// that source is now marked Stays.
bool JunkRun::Redirect(int source, int destination, bool move) {
  if (destination == source) {
    counter_ = check_msg::SourceIsDestination;
    ShowProgress();
    Junk(source).Kind = JunkKind::Stays;
    return false;
  }
  counter_ = check_msg::RearrangingProgress(source, destination, nOld_);
  ShowProgress();
  host_.DoEvents();
  // Always kept: a rewrite that cannot be stored is undone even without
  // the check.
  const BodyBackup backup = BackUpBodies(font_);
  const SubrJunk oldSource = Junk(source), oldDestination = Junk(destination);
  // A call through subroutine 4 is one only while 4 is the standard one
  // and stays where it is.
  const bool std4 = std4_ && !IsJunk(Junk(4));
  bool stored = true;
  int made = 0;
  const auto rewrite = [&](std::string& body) {
    if (RewriteCalls(body, source, destination, std4, made) == RewriteOutcome::Failed) stored = false;
  };
  // Junk bodies are passed over: their own callers are being sent away, so what they call no
  // longer matters.
  for (int k = 0; k < nOld_ && k < font_.SubrCount; ++k)
    if (!IsJunk(Junk(k))) rewrite(Body(k));
  const int chars = std::min(font_.CharStringCount, static_cast<int>(font_.CharStringBodies.size()));
  for (int i = 0; i < chars; ++i) rewrite(font_.CharStringBodies[static_cast<std::size_t>(i)]);

  // The body is copied before the check, so that the charstrings run against the font as it would
  // be. The source keeps its own body until the check is over.
  if (move && stored) {
    Body(destination) = Body(source);
    Junk(destination) = {JunkKind::Live, -1};
    Junk(source) = {JunkKind::Empty, -1};
  }
  bool stillCalled = false;
  if (check_ && stored) {
    counter_ += check_msg::CheckingProgress;
    ShowProgress();
    host_.DoEvents();
    // Running the charstrings shows whether source is still reached in spite of the rewriting.
    const std::vector<bool> called = SubrsCalledByCharStrings(font_, machine_);
    stillCalled = static_cast<std::size_t>(source) < called.size() && called[static_cast<std::size_t>(source)];
  }
  if (!stored || stillCalled) {
    RestoreBodies(font_, backup);
    Junk(destination) = oldDestination;
    Junk(source) = oldSource;
    // Stays is neither junk nor a candidate for moving, so the number keeps its body and the final
    // cut does not go below it.
    Junk(source).Kind = JunkKind::Stays;
    leftInPlace_.push_back(source);
    step_ = check_msg::CalledUnusualWay(source);
    ShowProgress();
    return false;
  }
  // Targets still waiting must follow. If 5 and 8 forward to each other, redirecting 5 to 8 makes
  // 8 its own target, and 8 then stays through the test at the top.
  for (SubrJunk& j : junk_)
    if (j.Kind == JunkKind::Redirected && j.Target == source) j.Target = destination;
  Junk(source) = {JunkKind::Empty, -1};
  // A moved subroutine's old place has no callers left.
  if (move) Body(source) = kReturnBody;
  replacements_ += made;
  changed_ = true;
  return true;
}

JunkRemoval JunkRun::Run() {
  JunkRemoval result;
  BusyScope busy(host_);
  host_.SetHourglass(true);
  font_.SizeSubrArrays(font_.SubrCount);
  junk_.assign(static_cast<std::size_t>(font_.SubrCount), {});
  for (int k = 0; k < font_.SubrCount; ++k) {
    if (Body(k).empty())
      Junk(k).Kind = JunkKind::Empty;
    else if (Body(k) == kReturnBody)
      Junk(k).Kind = JunkKind::BareReturn;
  }
  std4_ = IsStandardSubr4(font_);

  // FindDuplicates marks the forwarders it writes as Redirected, and FindForwarders reads Live
  // entries only, so it does not judge them again.
  FindDuplicates();
  FindReturnSubr();
  FindForwarders();

  // Copied now, because the redirection overwrites the verdicts.
  result.Junk = junk_;
  host_.ShowProgress(check_msg::RemoveJunkCaption);
  ShowProgress();
  host_.DoEvents();
  nOld_ = font_.SubrCount;

  bool aborted = false;
  int k = 0;
  for (; k < font_.SubrCount && returnSubr_ >= 0; ++k) {
    if (IsJunk(Junk(k))) {
      const bool redirected = Junk(k).Kind == JunkKind::Redirected;
      const int destination = redirected ? Junk(k).Target : returnSubr_;
      // An empty subroutine needs no rewrite of its callers' drawing, but
      // its calls still go to the return subroutine so that it can go.
      if (Redirect(k, destination, false)) Body(k) = kReturnBody;
    }
    if (k % 5 == 0) host_.SetProgressBar(static_cast<double>(k) / font_.SubrCount / 2);
    if (host_.DoEvents()) {
      aborted = true;
      // Number k has been dealt with, so the loop below starts at the one after it.
      ++k;
      break;
    }
  }
  // What Esc left unredirected is still called: it stays.
  if (aborted)
    for (int r = k; r < font_.SubrCount; ++r)
      if (IsJunk(Junk(r))) Junk(r).Kind = JunkKind::Stays;

  // The highest movable subroutine fills the lowest gap. With ten subroutines and only 6 junk, 9
  // moves to 6 and the array ends after 8. If a move is undone, its source stays, the gap remains
  // and the next gap tries the next lower source.
  for (int d = 0; !aborted && d < nOld_; ++d) {
    if (IsJunk(Junk(d))) {
      int source = -1;
      for (int s = nOld_ - 1; s > d; --s)
        if (!IsJunk(Junk(s)) && Junk(s).Kind != JunkKind::Stays) {
          source = s;
          break;
        }
      if (source < 0) break;
      Redirect(source, d, true);
    }
    if ((d + 1) % 5 == 0) host_.SetProgressBar(0.5 + static_cast<double>(d + 1) / nOld_ / 2);
    if (host_.DoEvents()) aborted = true;
  }

  // Starting at 1 keeps at least subroutine 0 in the array, even when the others are all junk.
  int nNew = 1;
  for (int s = font_.SubrCount - 1; s >= 1; --s)
    if (!IsJunk(Junk(s))) {
      nNew = s + 1;
      break;
    }
  const int before = font_.SubrCount;
  // Removing from the end leaves the numbers of the remaining subroutines, and so the calls to
  // them, as they are.
  while (font_.SubrCount > nNew) {
    ModelEdit edit = font_.RemoveSubroutine(font_.SubrCount - 1);
    if (!edit) break;
    lineChanges_.insert(lineChanges_.end(), edit.LineChanges.begin(), edit.LineChanges.end());
  }

  result.Removed = nOld_ - font_.SubrCount;
  result.Aborted = aborted;
  result.Replacements = replacements_;
  if (font_.SubrCount != before) changed_ = true;
  host_.SetStatus(check_msg::SubroutinesRemoved(result.Removed));
  if (changed_) ++font_.FontChanged;
  result.Changed = changed_;
  result.LeftInPlace = std::move(leftInPlace_);
  result.LineChanges = std::move(lineChanges_);
  host_.HideProgress();
  // Clears a request to stop, so that it does not carry over into the next command.
  host_.SetAbortRequested(false);
  host_.SetHourglass(false);
  return result;
}

}  // namespace

JunkRemoval RemoveJunkSubroutines(FontModel& font, Host& host, bool rearrangeCheck) {
  if (font.CharStringsLine == 0) return {};
  JunkRun run(font, host, rearrangeCheck);
  return run.Run();
}

}  // namespace vorn
