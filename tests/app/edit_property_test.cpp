// Random sequences of edits (seeded, so every run is the same): after each
// edit the model's invariants hold, and saving and reading the font back
// gives the same listing, bodies and tokens.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include "app/apply_code.h"
#include "app/edit_clipboard.h"
#include "app/engine_settings.h"
#include "app/nudge.h"
#include "app/rename.h"
#include "core/charstring_reader.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/pfb_writer.h"
#include "fontfile/vorndll_binding.h"
#include "tests/app/edit_fixture.h"
#include "tests/support/font_round_trip.h"
#include "tests/support/temp_dir.h"

// POSIX leaves this declaration to the program; posix_spawnp below hands the environment on to the
// child.
extern char** environ;

namespace vorn::test {
namespace {

// Random edits through the commands, as a user makes them.
class RandomEditor {
 public:
  RandomEditor(EditContext& ctx, FakeEditView& view, ScriptedHost& host, unsigned seed)
      : ctx_(ctx), view_(view), host_(host), random_(seed) {}

  // One edit; returns what it did, for the failure messages.
  std::string Step() {
    FontModel& font = ctx_.Font;
    // Pick gives 0 to 15, so the default branch is exactly the sixteenth kind of edit.
    switch (Pick(16)) {
      case 0: {
        const int line = CharString();
        view_.SelectLine(line);
        ApplyCodeEdit(ctx_, RandomOutline(), Pick(10));
        return "apply charstring " + font.LineText(line);
      }
      case 1: {
        const int line = Subr();
        view_.SelectLine(line);
        ApplyCodeEdit(ctx_, std::to_string(Number()) + " " + std::to_string(Number()) + " rlineto return", 0);
        return "apply subroutine " + font.LineText(line);
      }
      case 2:
        // This may come before any edit has left a record, so a toggle with nothing to undo is
        // tried as well.
        UndoToggle(ctx_);
        return "undo " + ctx_.State.Undo.Caption;
      case 3: {
        // At least one charstring must remain after the cut, since the other steps pick from those
        // present.
        if (font.CharStringCount < 2) return "no cut";
        view_.SelectLine(CharString());
        CutCommand(ctx_);
        // The count is read after the cut. The extra 1 allows the line behind the last charstring,
        // so a paste at the end happens too.
        view_.SelectLine(font.CharStringsLine + 1 + Pick(font.CharStringCount + 1));
        PasteCommand(ctx_);
        return "cut and paste a charstring";
      }
      case 4:
        view_.SelectLine(CharString());
        CopyCommand(ctx_, Pick(2) == 0);
        view_.SelectLine(CharString());
        PasteCommand(ctx_);
        return "copy and paste charstrings";
      case 5:
        if (font.CharStringCount < 3) return "no delete";
        view_.SelectLine(CharString());
        DeleteCommand(ctx_);
        return "delete a charstring";
      case 6:
        view_.SelectLine(Pick(2) ? CharString() : Subr());
        DuplicateCommand(ctx_);
        return "duplicate " + font.LineText(ctx_.Listing.CurrentLine);
      case 7:
        // Nothing is pasted back here, so the list really shrinks; the limit keeps one subroutine
        // for Subr to find.
        if (font.SubrCount < 2) return "no subroutine cut";
        view_.SelectLine(Subr());
        CutCommand(ctx_);
        return "cut subroutine";
      case 8:
        view_.SelectLine(Subr());
        // The body is one number followed by 0B, the return command: 10 would give 950B. The
        // record's number 99 does not depend on how many subroutines there are.
        ctx_.Clip.SetText("Subroutine 99 " + ToHex(EncodeNumber(Number())) + "0B\r\n");
        PasteCommand(ctx_);
        return "paste a subroutine";
      case 9: {
        view_.SelectLine(1 + Pick(font.SubrsLine));
        InsertTextLineCommand(ctx_);
        // The running number makes each note's text different, and the prefix lets the move below
        // find it.
        ApplyCodeEdit(ctx_, "% note " + std::to_string(++notes_), 0);
        return "insert text line";
      }
      case 10: {
        // Takes the first note from the top. Cutting and pasting shift the lines, but the return
        // ends the loop before it reads on.
        for (int i = 1; i < font.SubrsLine; ++i) {
          if (!font.LineText(i).starts_with("% note")) continue;
          view_.SelectLine(i);
          CutCommand(ctx_);
          // The cut has moved the subroutines' header up by one, and the range follows it because
          // font is a reference.
          view_.SelectLine(1 + Pick(font.SubrsLine));
          PasteCommand(ctx_);
          return "move a note";
        }
        return "no note";
      }
      case 11: {
        const int line = CharString();
        view_.SelectLine(line);
        // The answer must be queued before the command asks for it. With only 40 names, a long run
        // also tries names already in use.
        host_.inputs.push_back("g" + std::to_string(Pick(40)));
        RenameCommand(ctx_, Pick(2) == 0);
        return "rename " + font.LineText(line);
      }
      case 12: {
        const int line = CharString();
        view_.SelectLine(line);
        // A reference into the model, used up before the nudge changes the body.
        const std::string& body = *font.BodyOfLine(line);
        CharStringReader reader(body);
        std::vector<int> numbers;
        while (!reader.AtEnd()) {
          const CharStringItem item = reader.Next();
          // The reader counts bytes from 0 and the cursor from 1, so a number at offset 1 is
          // stored as 2.
          if (item.kind == CharStringItem::Kind::Number) numbers.push_back(static_cast<int>(item.offset) + 1);
        }
        if (numbers.empty()) return "nothing to nudge";
        // Set after the selection, which would replace it. The text place stays 0; the byte alone
        // names the number.
        view_.cursor = CodeCursor{0, numbers[Pick(static_cast<int>(numbers.size()))], 0};
        // The large step often changes the encoded length, as from 200 in two bytes to 1200 in
        // five, while the small one mostly keeps it.
        NudgeNumber(ctx_, Pick(2) ? 1000 : -7);
        return "nudge " + font.LineText(line);
      }
      case 13: {
        const int code = 32 + Pick(200);
        // The answer is the name of a charstring that exists, for a code from 32 to 231.
        host_.inputs.push_back(font.LineText(CharString()));
        EditEncodingSlot(ctx_, code);
        return "encoding slot " + std::to_string(code);
      }
      case 14:
        view_.SelectLine(font.CharStringsLine + 1 + Pick(font.CharStringCount + 1));
        // This record carries its commands as text and not in hexadecimal. Nine names are few
        // enough for repeats to occur within a run.
        ctx_.Clip.SetText("UnboundChr /u" + std::to_string(Pick(9)) + " 0 " + std::to_string(Number()) +
                          " hsbw 0 callsubr endchar\r\n");
        PasteCommand(ctx_);
        return "paste unbound";
      default:
        // Two to four lines below the last charstring, in the text that closes the font. The
        // inserted line is left without any code applied to it.
        view_.SelectLine(font.LastCharStringLine + 2 + Pick(3));
        InsertTextLineCommand(ctx_);
        return "insert a line after the charstrings";
    }
  }

 private:
  // An even choice from 0 to n - 1. For n of 0 or less it gives 0, as the distribution must not
  // get an upper bound below its lower one.
  int Pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }
  // The range reaches past 1131 on both sides, so numbers of one, two and five bytes all turn up.
  int Number() { return std::uniform_int_distribution<int>(-1500, 1500)(random_); }
  // Records start on the line below their header. At least one charstring must exist, or this
  // names a line that is none.
  int CharString() { return ctx_.Font.CharStringsLine + 1 + Pick(ctx_.Font.CharStringCount); }
  int Subr() { return ctx_.Font.SubrsLine + 1 + Pick(ctx_.Font.SubrCount); }
  // Builds a complete charstring: side bearing and width, a move, none to five lines, about one
  // time in three a call of subroutine 0, then the closing commands.
  std::string RandomOutline() {
    std::string text = std::to_string(Pick(100)) + " " + std::to_string(Pick(1200)) + " hsbw ";
    text += std::to_string(Number()) + " " + std::to_string(Number()) + " rmoveto ";
    for (int i = Pick(6); i > 0; --i) text += std::to_string(Number()) + " " + std::to_string(Number()) + " rlineto ";
    if (Pick(3) == 0) text += "0 callsubr ";
    return text + "closepath endchar";
  }

  EditContext& ctx_;
  FakeEditView& view_;
  ScriptedHost& host_;
  std::mt19937 random_;
  int notes_ = 0;
};

class EditPropertyTest : public EditFixture, public ::testing::WithParamInterface<unsigned> {};

TEST_P(EditPropertyTest, RandomEditsKeepTheModelConsistentAndSaveAsTheyStand) {
  RandomEditor editor(ctx, view, host, GetParam());
  for (int step = 0; step < 80; ++step) {
    const std::string what = editor.Step();
    ASSERT_TRUE(ModelConsistent(font)) << "step " << step << ": " << what;
    // Undo counts changes down again, so a wrong pairing of edits and undos would show as a
    // negative count.
    ASSERT_GE(font.FontChanged, 0) << what;
    // True at steps 19, 39, 59 and 79, so the font is saved and read back four times in a run, the
    // last time after the final edit.
    if (step % 20 == 19) {
      SCOPED_TRACE("after step " + std::to_string(step) + ": " + what);
      ExpectRoundTrip(font, host);
      // A fatal failure inside the helper leaves only the helper, so the loop has to stop itself.
      if (HasFatalFailure()) return;
    }
  }
}

// The range leaves out its end, which gives the seeds 1 to 12.
INSTANTIATE_TEST_SUITE_P(Seeds, EditPropertyTest, ::testing::Range(1u, 13u));

// --- a real font ----------------------------------------------------------------

constexpr const char* kRealFont = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

// t1disasm's charstring names, in file order; empty when it cannot run.
std::vector<std::string> DisassembledNames(const std::string& path) {
  TempDir dir;
  const std::string out = dir.File("out.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These actions run in the child before the program starts: its output goes to the file and its
  // messages are discarded.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The argument array needs writable characters, so the strings are local copies that live until
  // the child has been waited for.
  std::string program = "t1disasm";
  std::string file = path;
  char* argv[] = {program.data(), file.data(), nullptr};
  pid_t pid = 0;
  // The program is searched for in PATH. Failure comes back as the return value; a child that
  // fails without printing leaves an empty file and so no names.
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {};
  int status = 0;
  // A signal may interrupt the wait, which is then simply repeated.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return {};
  std::vector<std::string> names;
  const std::string text = ReadFileBytes(out);
  // Entries ahead of the charstrings can also look like "/name {", so names count only once that
  // section has begun.
  bool inCharStrings = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without a line break runs to the end of the text.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    line = line.substr(first);
    // The section's own line also starts with a slash; the else below keeps it out of the names.
    if (line.find("/CharStrings") != std::string::npos) inCharStrings = true;
    else if (inCharStrings && line.front() == '/' && line.find(" {") != std::string::npos)
      names.push_back(line.substr(0, line.find(' ')));
  }
  return names;
}

class RealFontEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kRealFont)) GTEST_SKIP() << "fonts-urw-base35 is not installed";
    // The reader takes the folder and the file name separately.
    ASSERT_TRUE(ReadInto(std::filesystem::path(kRealFont).parent_path(), "NimbusSans-Regular.pfb", font, host));
    host.messages.clear();
  }
  ScriptedHost host;
  Settings settings;
  FontModel font;
  MetricData metrics;
  ListingState listing;
  // The initialisers use members declared above them, so this order has to stay.
  CharStringDisplay machine{font, host};
  MemoryClipboard clipboard;
  FakeEditView view{font, listing, machine, settings};
  EditState state;
  EditContext ctx{font, metrics, listing, settings, host, machine, clipboard, view, state};
};

TEST_F(RealFontEditTest, CutPasteAndDuplicateGiveTheLinesAndCountsThatAnotherReaderSees) {
  const int charStrings = font.CharStringCount;
  const int a = font.FindCharStringLine("/A");
  ASSERT_NE(a, 0);
  // Duplicate /A (the copy follows it), cut /B and paste it at the front.
  view.SelectLine(a);
  DuplicateCommand(ctx);
  EXPECT_EQ(listing.CurrentLine, a + 1);
  // Searched for by name after the duplication, which moved the lines below /A down by one.
  view.SelectLine(font.FindCharStringLine("/B"));
  CutCommand(ctx);
  view.SelectLine(font.CharStringsLine + 1);
  PasteCommand(ctx);
  view.SelectLine(font.FindCharStringLine("/C"));
  ApplyCodeEdit(ctx, "0 700 hsbw 0 0 rmoveto 700 0 rlineto 0 700 rlineto closepath endchar", 0);
  // The duplicate adds one, cut and paste cancel out, and replacing the code of /C adds none.
  EXPECT_EQ(font.CharStringCount, charStrings + 1);
  ASSERT_TRUE(ModelConsistent(font));

  TempDir dir;
  // The copy goes to the writer, so font stays as edited for the comparison with what is read
  // back.
  FontModel copy = font;
  ASSERT_TRUE(WriteFont(copy, WriterSettingsFrom(FileSettings()), host, dir.File("EDITED.PFB")));
  FontModel read;
  ASSERT_TRUE(ReadInto(dir.path(), "EDITED.PFB", read, host));
  ExpectSameFont(font, read);

  std::vector<std::string> expected;
  for (int i = font.CharStringsLine + 1; i <= font.LastCharStringLine; ++i) expected.push_back(font.LineText(i));
  const std::vector<std::string> disassembled = DisassembledNames(dir.File("EDITED.PFB"));
  // Only the comparison with the outside program is skipped; the round trip above has been checked
  // by then.
  if (disassembled.empty()) GTEST_SKIP() << "t1disasm is not available";
  // Order and repeats count: the moved /B comes first and /A stands twice in a row.
  EXPECT_EQ(disassembled, expected);
  EXPECT_EQ(expected.front(), "/B");
}

TEST_F(RealFontEditTest, AnEditUndoneLeavesNothingToSave) {
  view.SelectLine(font.FindCharStringLine("/O"));
  // Copied out, as the edit replaces the body in the model.
  const std::string before = *font.BodyOfLine(listing.CurrentLine);
  ApplyCodeEdit(ctx, "0 500 hsbw endchar", 0);
  EXPECT_EQ(font.FontChanged, 1);
  UndoToggle(ctx);
  EXPECT_EQ(font.FontChanged, 0);
  EXPECT_EQ(*font.BodyOfLine(listing.CurrentLine), before);
}

TEST_F(RealFontEditTest, RandomEditsOfARealFontSaveAsTheyStand) {
  // A fixed seed of its own, and fewer steps on the larger font, with a single round trip at the
  // end.
  RandomEditor editor(ctx, view, host, 77);
  for (int step = 0; step < 40; ++step) {
    const std::string what = editor.Step();
    ASSERT_TRUE(ModelConsistent(font)) << "step " << step << ": " << what;
  }
  ExpectRoundTrip(font, host);
}

}  // namespace
}  // namespace vorn::test
