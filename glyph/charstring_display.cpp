/*
 * Runs charstrings and subroutines through the machine and turns what it reports into status
 * lines, message boxes and view content. Faults and the cursor stop arrive as callbacks while a
 * run is going on; the rest comes back in a RunResult, which Took searches for a seac. The shows
 * and measurements call StartRun, then run, then call Took. A show sets shownCharString_ before
 * Took, which copies it into accentOwner_.
 */
#include "glyph/charstring_display.h"

#include <string>

#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/host.h"
#include "glyph/glyph_messages.h"
#include "glyph/outline_text_sink.h"
#include "glyph/polygon_sink.h"

namespace vorn {

namespace msg = glyph_messages;

CharStringDisplay::CharStringDisplay(const FontModel& font, Host& host, DisplayOptions options)
    : font_(font), host_(host), options_(options), machine_(font, options.Machine()) {
  // Registered for the display as a whole, so runs started through Machine() report here too.
  machine_.SetListener(this);
}

void CharStringDisplay::SetOptions(const DisplayOptions& options) {
  options_ = options;
  // The machine gets Flatness and Subroutines; Character and CharStrFilled stay here, where
  // ShowCharstring reads them.
  machine_.SetOptions(options.Machine());
}

// --- the machine's reports, in the program's words ----------------------------

void CharStringDisplay::Fault(const MachineFault& fault) { ReportMachineFault(host_, fault); }

void ReportMachineFault(Host& host, const MachineFault& fault) {
  // What the number means goes with the kind; some kinds, such as the overflows, ignore it.
  const long long n = fault.Number;
  switch (fault.Kind) {
    case FaultKind::StackOverflow:
      host.SetStatus(msg::StackOverflow);
      break;
    case FaultKind::StackUnderflow:
      host.SetStatus(msg::StackUnderflow);
      break;
    case FaultKind::OtherStackOverflow:
      host.SetStatus(msg::PSStackOverflow);
      break;
    case FaultKind::OtherStackUnderflow:
      host.SetStatus(msg::PSStackUnderflow);
      break;
    case FaultKind::TempStackOverflow:
      host.MessageBox(msg::TStackOverflow);
      break;
    case FaultKind::TempStackUnderflow:
      host.MessageBox(msg::TStackUnderflow);
      break;
    case FaultKind::UnknownCommand:
      host.MessageBox(msg::UnknownToken(static_cast<int>(n)));
      break;
    case FaultKind::UnknownEscape:
      host.MessageBox(msg::UnknownEscapeToken(static_cast<int>(n)));
      break;
    case FaultKind::SubroutineRange:
      // Worded by the kind of run.
      switch (fault.Run) {
        case RunKind::Outline:
          host.MessageBox(msg::OutlineRangeCheck(n), mb::IconExclamation, msg::ErrorTitle);
          break;
        case RunKind::Fill:
          host.MessageBox(msg::FillRangeCheck(n), mb::IconExclamation, msg::ErrorTitle);
          break;
        case RunKind::Analysis:
          host.MessageBox(msg::AnalysisRangeCheck(n));
          break;
      }
      break;
    case FaultKind::EmptySubroutine:
      // Only the drawing says so; the fill and the measurements pass over it.
      if (fault.Run == RunKind::Outline) host.SetStatus(msg::EmptySubroutine(n));
      break;
    case FaultKind::NestingLimit:
      host.SetStatus(msg::NestingLimit(static_cast<int>(n)));
      break;
    case FaultKind::TooManyCalls:
      host.SetStatus(msg::TooManyCalls(static_cast<int>(n)));
      break;
    case FaultKind::DivisionByZero:
      host.SetStatus(msg::DivisionByZero);
      break;
    case FaultKind::UnknownOtherSubr:
      host.MessageBox(msg::UnknownOtherSubr(n));
      break;
    case FaultKind::FlexError:
      host.SetStatus(msg::FlexError);
      break;
    case FaultKind::SeacBaseCode:
      host.SetStatus(msg::SeacBaseCode(n));
      break;
    case FaultKind::SeacAccentCode:
      host.SetStatus(msg::SeacAccentCode(n));
      break;
  }
}

void CharStringDisplay::CursorStopped(const CursorStop& stop) {
  // Null outside CursorReport, so a cursor stop from a run started elsewhere can set the status
  // line but leaves no notes.
  if (cursorView_) {
    std::string stack(msg::StackPrefix);
    if (stop.Operands.Empty()) {
      stack += msg::EmptyStack;
    } else {
      for (int i = 0; i < stop.Operands.Depth(); ++i) {
        AppendUnits(stack, stop.Operands.At(i));
        stack += msg::StackSeparator;
      }
    }
    cursorView_->Note(NoteKind::Stack, stack);
  }
  const auto command = ItemCommand(stop.Item);
  if (command == cmd::CallSubr) {
    // Negative means there is no subroutine to show; any other value indexes SubrBodies directly.
    if (stop.Subr >= 0) {
      host_.SetStatus(msg::ExpoundOrJump);
      if (cursorView_)
        cursorView_->Note(NoteKind::Subroutine,
                          msg::SubrNote(stop.Subr) + " " +
                              DecodeCharString(font_.SubrBodies[static_cast<std::size_t>(stop.Subr)]));
    }
  } else if (command == cmd::Seac) {
    host_.SetStatus(msg::DecomposeHint);
  }
}

// --- the shows ---------------------------------------------------------------------

void CharStringDisplay::StartRun() {
  // The ordinals go back to -1 so that a run without a seac does not leave an earlier one's
  // standing; accentOwner_ is kept.
  machine_.Reset();
  lastSeac_.BaseIndex = -1;
  lastSeac_.AccentIndex = -1;
}

void CharStringDisplay::Took(const RunResult& result) {
  // The owner is the character on show, which for a bounding box need not be the one measured.
  if (result.Seac) {
    lastSeac_ = *result.Seac;
    accentOwner_ = shownCharString_;
  }
}

RunResult CharStringDisplay::ShowCharstring(int index, bool reportDiagnostics, GlyphSink& view) {
  if (index < 0 || static_cast<std::size_t>(index) >= font_.CharStringBodies.size()) return {};
  shownCharString_ = index;
  const std::string& body = font_.CharStringBodies[static_cast<std::size_t>(index)];
  RunResult result;
  bool codeShown = false;
  bool ran = false;
  // The second pass happens when the first asks for it. Clearing the code text at the top of the
  // pass keeps the listing from appearing twice.
  for (int attempt = 0; attempt < 2; ++attempt) {
    view.ClearCodeText();
    if (!options_.Subroutines) view.AppendCodeText(msg::LengthPrefix(body.size()));
    StartRun();
    result = {};
    codeShown = false;
    if (options_.Character) {
      ran = true;
      if (options_.CharStrFilled) {
        // The polygons are collected over the whole run and drawn together. codeShown stays false,
        // so a filled show gets no nudge hint.
        PolygonSink polygons(machine_.Curves());
        result = machine_.RunFill(body, role::Shown, polygons);
        Took(result);
        view.DrawFilled(polygons.Polygons);
      } else {
        result = machine_.RunOutline(body, role::Shown, view);
        Took(result);
        codeShown = true;
      }
    }
    if (!result.RepeatRequested) break;
  }
  // Run again once at most: the show is done either way.
  result.RepeatRequested = false;
  if (!reportDiagnostics) return result;

  if (result.RemainingValues > 0) {
    host_.SetStatus(msg::ValuesRemained(result.RemainingValues));
    // The leftover values are dropped once reported; result still holds their count.
    machine_.State().Operands.Clear();
  }
  // Without a run there is nothing to judge: no endchar was looked for.
  if (!ran) return result;
  if (result.Endchar == EndcharUse::None)
    host_.SetStatus(msg::EndcharNotFound);
  else if (result.Endchar == EndcharUse::Misplaced)
    host_.SetStatus(msg::EndcharNotAllowed);
  // Read back after the messages above, because a status starting with a space holds back the
  // hint. The hint also needs an outline run, a known seac owner and a font whose MasterCount is
  // 0.
  const std::string status = host_.Status();
  if (codeShown && (status.empty() || status.front() != ' ') && accentOwner_ >= 0 && font_.MasterCount == 0)
    host_.SetStatus(msg::NudgeAccent);
  return result;
}

RunResult CharStringDisplay::ShowSubroutine(int number, GlyphSink& view) {
  if (number < 0 || static_cast<std::size_t>(number) >= font_.SubrBodies.size()) return {};
  const std::string& body = font_.SubrBodies[static_cast<std::size_t>(number)];
  view.ClearCodeText();
  if (!options_.Subroutines) view.AppendCodeText(msg::LengthPrefix(body.size()));
  StartRun();
  // A subroutine shown alone belongs to no character, so a seac found in it sets the owner to -1.
  shownCharString_ = -1;
  const RunResult result = machine_.RunOutline(body, role::Shown, view);
  Took(result);
  // Looks at the last byte alone. An empty body is reported too, and testing for it first keeps
  // back() off an empty string.
  if (body.empty() || static_cast<uint8_t>(body.back()) != cmd::Return.Code) host_.SetStatus(msg::SubrOfNoReturn);
  return result;
}

GlyphBox CharStringDisplay::CharBoundingBox(int index, std::string_view name, bool report) {
  if (!name.empty()) {
    const int line = font_.FindCharStringLine(name);
    if (line <= 0) {
      if (report) host_.MessageBox(msg::CharStrNotFound(name, index));
      return {};
    }
    index = line - font_.CharStringsLine - 1;
  }
  if (index < 0 || static_cast<std::size_t>(index) >= font_.CharStringBodies.size()) {
    host_.Beep();
    return {};
  }
  StartRun();
  const RunResult result =
      machine_.RunAnalysis(font_.CharStringBodies[static_cast<std::size_t>(index)], analysis_mode::BoundingBox);
  Took(result);
  // Ten levels pass silently and eleven are reported, whether or not report is set.
  if (result.MaxNesting > DeepNesting) host_.SetStatus(msg::NestedDeep(result.MaxNesting));
  return result.Box;
}

RunResult CharStringDisplay::CursorReport(int index, int cursorByte, GlyphSink& view) {
  if (index < 0 || static_cast<std::size_t>(index) >= font_.CharStringBodies.size()) return {};
  shownCharString_ = index;
  StartRun();
  cursorSubr_ = -1;
  // Has to be set before the run, as CursorStopped writes its notes to it from inside RunAnalysis;
  // it is cleared afterwards because the view belongs to the caller.
  cursorView_ = &view;
  const RunResult result = machine_.RunAnalysis(font_.CharStringBodies[static_cast<std::size_t>(index)],
                                                analysis_mode::Cursor, &view, cursorByte);
  Took(result);
  cursorView_ = nullptr;
  cursorSubr_ = result.CursorSubr;
  return result;
}

}  // namespace vorn
