// Random sequences of the model's edits (seeded, so every run is the same),
// checked against a plain list that makes the same edits: after every step
// the listing, the landmarks, the counts, the declared counts and the bodies
// agree with it, and every so often the font saved and read back is the one
// edited.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/limits.h"
#include "fontfile/new_font.h"
#include "tests/support/font_round_trip.h"
#include "tests/support/model_consistency.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {
namespace {

// Each step draws an edit, works out beforehand whether the model must take it, calls the model
// and, when the two agree, makes the same edit on the expected listing. The model reports its
// edits as line changes, and these are applied to a separate list of ids, one per line, so a line
// that was lost, moved or recreated shows up even where its text looks right. Every Step needs a
// Check before the next one, because Check gives the added lines their ids. One test drives this
// over several seeds on a small created font, another over a longer run on an installed font.
constexpr const char* kRealFont = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

enum class Kind { Text, Subr, CharString };

// A line of the expected listing; Id is also held for the model's line in
// a list kept per line, which follows the edits' LineChanges as a window's
// per-line data would, so that every line can be followed through them.
struct Line {
  int Id = 0;
  Kind kind = Kind::Text;
  std::string Text;
};

// The expected font: the listing as a plain list of lines, the bodies, and
// which lines the landmarks and ReturnLine name.
class Expected {
 public:
  // Gives the model's lines their ids and takes its listing as the start.
  Expected(const FontModel& model, std::vector<int>& ids) {
    ids.clear();
    for (int i = 0; i < model.LineCount(); ++i) {
      const Kind kind = model.IsSubrLine(i) ? Kind::Subr : model.IsCharStringLine(i) ? Kind::CharString : Kind::Text;
      lines.push_back({++lastId_, kind, model.LineText(i)});
      ids.push_back(lastId_);
    }
    for (int n = 0; n < model.SubrCount; ++n) subrs.push_back(model.SubrBodies[static_cast<std::size_t>(n)]);
    for (int k = 0; k < model.CharStringCount; ++k) chars.push_back(model.CharStringBodies[static_cast<std::size_t>(k)]);
    // Landmarks are held as ids, not indexes, so edits elsewhere in the listing need no correction
    // here. A landmark outside the listing becomes -1, and IndexOf turns that back into -1 because
    // no line has that id.
    subrsId = IdAt(model.SubrsLine);
    charStringsId = IdAt(model.CharStringsLine);
    // Agrees compares these by position, so its header array must list the same landmarks in the
    // same order.
    for (const int line : {model.VersionLine, model.FontNameLine, model.FullNameLine, model.FontBBoxLine,
                           model.EncodingLine})
      headerIds.push_back(IdAt(line));
    returnId = IdAt(model.ReturnLine);
  }

  int IdAt(int index) const {
    return index >= 0 && index < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(index)].Id : -1;
  }
  int IndexOf(int id) const {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].Id == id) return static_cast<int>(i);
    return -1;
  }
  int LastId() const { return lastId_; }
  int SubrsLine() const { return IndexOf(subrsId); }
  int CharStringsLine() const { return IndexOf(charStringsId); }
  int LastSubrLine() const { return SubrsLine() + static_cast<int>(subrs.size()); }
  int LastCharStringLine() const { return CharStringsLine() + static_cast<int>(chars.size()); }

  // Takes a fresh id for the line, above all earlier ones; Check counts the lines a step created
  // by that.
  void Insert(int index, Kind kind, std::string text) {
    lines.insert(lines.begin() + index, Line{++lastId_, kind, std::move(text)});
  }
  // A removed line that ReturnLine named leaves it on the line after.
  void Erase(int index) {
    // Asked before the erase, since afterwards the index names the next line. That next line is
    // what ReturnLine moves to, or -1 if the last line of the listing went.
    const bool wasReturn = lines[static_cast<std::size_t>(index)].Id == returnId;
    lines.erase(lines.begin() + index);
    if (wasReturn) returnId = IdAt(index);
  }

  // Replaces all the subroutine lines with new ones under new ids, even where a text stays the
  // same. The caller must still hold the old bodies in subrs, because LastSubrLine takes the end
  // of the old range from them.
  void ReplaceSubrLines(const std::vector<std::string>& numbers) {
    const int first = SubrsLine() + 1;
    // Position within the array, taken while the old lines still exist. With no return line
    // IndexOf gives -1, the position is negative and nothing is moved.
    const int position = IndexOf(returnId) - first;
    const bool returnInside = position >= 0 && position < static_cast<int>(subrs.size());
    lines.erase(lines.begin() + first, lines.begin() + LastSubrLine() + 1);
    for (std::size_t i = 0; i < numbers.size(); ++i) Insert(first + static_cast<int>(i), Kind::Subr, numbers[i]);
    // ReturnLine stays at its position in the array, or goes to the new last entry if the array
    // became shorter: at position 3 of 5 lines, with 2 new ones, it lands on first + 1. This needs
    // at least one new line, which ReplaceBoth provides.
    if (returnInside) returnId = IdAt(std::min(first + position, first + static_cast<int>(numbers.size()) - 1));
  }
  // Works as ReplaceSubrLines does, with the old length coming from chars, so chars must be
  // exchanged after this call.
  void ReplaceCharStringLines(const std::vector<std::string>& names) {
    const int first = CharStringsLine() + 1;
    const int position = IndexOf(returnId) - first;
    const bool returnInside = position >= 0 && position < static_cast<int>(chars.size());
    lines.erase(lines.begin() + first, lines.begin() + LastCharStringLine() + 1);
    for (std::size_t i = 0; i < names.size(); ++i) Insert(first + static_cast<int>(i), Kind::CharString, names[i]);
    if (returnInside) returnId = IdAt(std::min(first + position, first + static_cast<int>(names.size()) - 1));
  }

  std::vector<Line> lines;
  std::vector<std::string> subrs;  // by number
  std::vector<std::string> chars;  // by ordinal
  int subrsId = -1;
  int charStringsId = -1;
  std::vector<int> headerIds;
  int returnId = -1;

 private:
  // Ids start at 1, which keeps 0 free for lines the model reports as new and -1 for no line.
  int lastId_ = 0;
};

// A count line with its number blanked out: the number itself is checked
// against the count by ModelConsistent.
std::string WithoutCount(std::string text, std::string_view key) {
  auto at = text.find(key);
  if (at == std::string::npos) return text;
  at += key.size();
  while (at < text.size() && text[at] == ' ') ++at;
  // The digits run from at to end, so "/Subrs 43 array" becomes "/Subrs # array". Without digits
  // the range is empty and the "#" is simply inserted.
  std::size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return text.replace(at, end - at, "#");
}

// New lines come with id 0: they take the ids of the expected lines at
// their places (their texts are compared next).
void StampNewLines(std::vector<int>& ids, const Expected& expected) {
  // Only zeros are filled in; older lines keep the id they were followed with. If the model put a
  // new line in the wrong place, a neighbour is displaced and its id no longer matches the
  // expected one.
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == 0) ids[i] = expected.IdAt(static_cast<int>(i));
}

::testing::AssertionResult Agrees(const FontModel& model, const std::vector<int>& ids, const Expected& expected) {
  const auto fail = [](const std::string& what) { return ::testing::AssertionFailure() << what; };
  if (auto consistent = ModelConsistent(model); !consistent) return consistent;
  // Both lengths are compared before the loop, which indexes the listing, the ids and the expected
  // lines with the same i.
  if (model.LineCount() != static_cast<int>(expected.lines.size()))
    return fail("listing of " + std::to_string(model.LineCount()) + " lines, expected " +
                std::to_string(expected.lines.size()));
  if (ids.size() != expected.lines.size())
    return fail("the line changes give " + std::to_string(ids.size()) + " lines");
  for (int i = 0; i < model.LineCount(); ++i) {
    const ListingLine& line = model.FontListing[static_cast<std::size_t>(i)];
    const Line& want = expected.lines[static_cast<std::size_t>(i)];
    std::string text = line.Text;
    std::string wantText = want.Text;
    // The expected count lines keep the number they started with, since no edit here rewrites
    // them, so the number is taken out of both texts before they are compared.
    if (want.Id == expected.subrsId) {
      text = WithoutCount(text, "/Subrs");
      wantText = WithoutCount(wantText, "/Subrs");
    } else if (want.Id == expected.charStringsId) {
      text = WithoutCount(text, "/CharStrings");
      wantText = WithoutCount(wantText, "/CharStrings");
    }
    const int id = ids[static_cast<std::size_t>(i)];
    if (id != want.Id || text != wantText)
      return fail("line " + std::to_string(i) + " is '" + line.Text + "' (" + std::to_string(id) +
                  "), expected '" + want.Text + "' (" + std::to_string(want.Id) + ")");
  }
  if (model.SubrsLine != expected.SubrsLine()) return fail("SubrsLine");
  // The expected value is the header line plus the number of bodies, so this also checks the
  // length of the array, as the LastCharStringLine check does for the charstrings.
  if (model.LastSubrLine != expected.LastSubrLine()) return fail("LastSubrLine");
  if (model.CharStringsLine != expected.CharStringsLine()) return fail("CharStringsLine");
  if (model.LastCharStringLine != expected.LastCharStringLine()) return fail("LastCharStringLine");
  const int header[] = {model.VersionLine, model.FontNameLine, model.FullNameLine, model.FontBBoxLine,
                        model.EncodingLine};
  for (std::size_t i = 0; i < expected.headerIds.size(); ++i)
    if (header[i] != expected.IndexOf(expected.headerIds[i])) return fail("header landmark " + std::to_string(i));
  // Skipped while no return line is known, which is the case if the model started with ReturnLine
  // outside its listing and no step has set it yet.
  if (expected.returnId >= 0 && model.ReturnLine != expected.IndexOf(expected.returnId))
    return fail("ReturnLine " + std::to_string(model.ReturnLine) + ", expected " +
                std::to_string(expected.IndexOf(expected.returnId)));
  for (std::size_t n = 0; n < expected.subrs.size(); ++n)
    if (model.SubrBodies[n] != expected.subrs[n]) return fail("body of subroutine " + std::to_string(n));
  for (std::size_t k = 0; k < expected.chars.size(); ++k)
    if (model.CharStringBodies[k] != expected.chars[k]) return fail("body of charstring " + std::to_string(k));
  return ::testing::AssertionSuccess();
}

// Random edits of the model, each made on the expected list too; an edit
// the model must refuse changes neither.
class RandomModelEditor {
 public:
  // replaceOdds: one in how many chances replaces both arrays (which leaves
  // a real font small).
  RandomModelEditor(FontModel& model, unsigned seed, int replaceOdds)
      : model_(model), expected_(model, ids_), random_(seed), replaceOdds_(replaceOdds),
        lastIdBefore_(expected_.LastId()) {}

  // One edit; returns what it did, for the failure messages.
  std::string Step() {
    const int lines = model_.LineCount();
    const int subrCount = model_.SubrCount;
    const int charCount = model_.CharStringCount;
    // Lines with a higher id than this are the ones created by the step that now begins.
    lastIdBefore_ = expected_.LastId();
    std::string what;
    switch (Pick(13)) {
      case 0: {
        const std::string body = SubrBody();
        what = "add subroutine";
        if (Expect(model_.AddSubroutine(body), true)) {
          // The line goes in before the body is added: at that moment LastSubrLine is still the
          // old end and the old count is the new number. With 4 subroutines, 0 to 3, the new line
          // reads "4".
          expected_.Insert(expected_.LastSubrLine() + 1, Kind::Subr, std::to_string(expected_.subrs.size()));
          expected_.subrs.push_back(body);
        }
        break;
      }
      case 1: {
        // Runs from -1 to subrCount, so with 4 subroutines both -1 and 4 come up and must be
        // refused. A body one byte over the slot limit must be refused as well.
        const int number = Pick(subrCount + 2) - 1;
        const std::string body = Pick(20) == 0 ? std::string(limits::BodySlot + 1, '\x8b') : SubrBody();
        const bool valid = number >= 0 && number < subrCount && body.size() <= limits::BodySlot;
        what = "replace subroutine " + std::to_string(number);
        if (Expect(model_.ReplaceSubroutine(number, body), valid)) expected_.subrs[static_cast<std::size_t>(number)] = body;
        break;
      }
      case 2: {
        // Mostly the last one, which really goes; at least one stays.
        const int number = Pick(2) ? subrCount - 1 : Pick(subrCount + 1);
        const bool valid = number < subrCount && subrCount > 1;
        what = "remove subroutine " + std::to_string(number);
        if (!valid) return "no subroutine removal";
        Expect(model_.RemoveSubroutine(number), true);
        // A subroutine that isn't the last one keeps its line and number and only loses its body,
        // so the numbers of those after it stay as they are.
        expected_.subrs[static_cast<std::size_t>(number)].clear();
        if (number == subrCount - 1) {
          // The highest number need not stand on the last line, as renumbering and replacement
          // leave the lines in any order, so the line is found by its text. The body is dropped
          // only after the search, whose end depends on it.
          for (int i = expected_.SubrsLine() + 1; i <= expected_.LastSubrLine(); ++i)
            if (expected_.lines[static_cast<std::size_t>(i)].Text == std::to_string(number)) {
              expected_.Erase(i);
              break;
            }
          expected_.subrs.pop_back();
        }
        break;
      }
      case 3: {
        std::vector<int> map = RandomNumbering(subrCount);
        bool valid = true;
        if (Pick(6) == 0 && !map.empty()) {
          // Spoils one entry: subrCount is one past the highest number, and -2 is neither a number
          // nor the -1 that drops a subroutine. The whole map must then be refused.
          map[static_cast<std::size_t>(Pick(subrCount))] = Pick(2) ? subrCount : -2;  // no numbering
          valid = false;
        }
        what = "renumber " + testing::PrintToString(map);
        if (Expect(model_.RenumberSubroutines(map), valid)) Renumber(map);
        break;
      }
      case 4:
      case 5: {
        // Runs from -1 to charCount + 1. An ordinal equal to charCount is valid and appends; the
        // values beyond either end must be refused, as must a name without its slash. A name that
        // is already in use doesn't make the edit invalid.
        const int ordinal = Pick(charCount + 2) - (Pick(10) == 0 ? 1 : 0);
        const std::string name = Pick(15) == 0 ? "g" : "/g" + std::to_string(Pick(50));
        const bool valid = ordinal >= 0 && ordinal <= charCount && name.front() == '/';
        const std::string body = CharStringBody();
        what = "insert charstring " + name + " at " + std::to_string(ordinal);
        if (Expect(model_.InsertCharString(ordinal, name, body), valid)) {
          expected_.Insert(expected_.CharStringsLine() + 1 + ordinal, Kind::CharString, name);
          expected_.chars.insert(expected_.chars.begin() + ordinal, body);
        }
        break;
      }
      case 6: {
        const int ordinal = Pick(charCount + 1);
        const std::string name = "/r" + std::to_string(Pick(50));
        const std::string body = CharStringBody();
        what = "replace charstring " + std::to_string(ordinal);
        if (Expect(model_.ReplaceCharString(ordinal, name, body), ordinal < charCount)) {
          // The text changes in place and the line keeps its id, so a model that reported the
          // replacement as a new line would fail the check.
          expected_.lines[static_cast<std::size_t>(expected_.CharStringsLine() + 1 + ordinal)].Text = name;
          expected_.chars[static_cast<std::size_t>(ordinal)] = body;
        }
        break;
      }
      case 7: {
        // At least one charstring stays in the font, as with the subroutines.
        if (charCount < 2) return "no charstring removal";
        const int ordinal = Pick(charCount + 1);
        what = "remove charstring " + std::to_string(ordinal);
        if (Expect(model_.RemoveCharString(ordinal), ordinal < charCount)) {
          expected_.Erase(expected_.CharStringsLine() + 1 + ordinal);
          expected_.chars.erase(expected_.chars.begin() + ordinal);
        }
        break;
      }
      case 8: {
        if (Pick(replaceOdds_) != 0) return "no replacement";
        what = "replace both arrays";
        ReplaceBoth();
        break;
      }
      case 9:
      case 10: {
        // A note anywhere: the model takes it where it breaks no array.
        const int line = Pick(lines + 2);
        const int subrsLine = expected_.SubrsLine();
        const int charStringsLine = expected_.CharStringsLine();
        const bool inArrays = (line > subrsLine && line <= expected_.LastSubrLine() + 1) ||
                              (line > charStringsLine && line <= expected_.LastCharStringLine() + 1);
        const bool header = Pick(8) == 0;  // a second /Subrs line, refused before the real one
        const std::string text = header ? "/Subrs 1 array" : "% note " + std::to_string(++notes_);
        const bool valid = line >= 1 && line <= lines && !inArrays && !header;
        what = "insert '" + text + "' at " + std::to_string(line);
        if (header && line > subrsLine) return "no header line";
        if (Expect(model_.InsertTextLine(line, text), valid)) expected_.Insert(line, Kind::Text, text);
        break;
      }
      case 11: {
        // A note goes; a landmark line or an array line is refused.
        std::vector<int> notes;
        for (int i = 0; i < lines; ++i)
          if (model_.LineText(i).starts_with("% note")) notes.push_back(i);
        const bool valid = !notes.empty() && Pick(4) != 0;
        int line = 0;
        if (valid) {
          line = notes[static_cast<std::size_t>(Pick(static_cast<int>(notes.size())))];
        } else {
          // The first and last array entries, the line that follows the subroutines and the index
          // past the end of the listing stand beside the landmarks. The draw below must match the
          // number of entries here.
          const int refused[] = {model_.VersionLine,         model_.FontNameLine,     model_.FullNameLine,
                                 model_.FontBBoxLine,        model_.EncodingLine,     model_.SubrsLine,
                                 model_.CharStringsLine,     model_.LastSubrLine + 1, model_.SubrsLine + 1,
                                 model_.LastCharStringLine,  lines};
          line = refused[Pick(11)];
        }
        what = "remove line " + std::to_string(line);
        if (Expect(model_.RemoveTextLine(line), valid)) expected_.Erase(line);
        break;
      }
      default: {
        const int line = Pick(lines);
        // Set directly, not through an edit, so there is no result to examine. Later steps then
        // show whether the model's edits carry ReturnLine along with its line.
        model_.ReturnLine = line;
        expected_.returnId = expected_.IdAt(line);
        return "ReturnLine on " + std::to_string(line);
      }
    }
    return what;
  }

  // After a step: the new lines take their ids, then everything is compared.
  ::testing::AssertionResult Check() {
    int fresh = 0;
    // Counted before StampNewLines, which overwrites the zeros. The number has to equal that of
    // the expected lines created in this step, so an edit that reports a kept line as removed and
    // added again is caught.
    for (const int id : ids_) fresh += id == 0;
    int created = 0;
    for (const Line& line : expected_.lines) created += line.Id > lastIdBefore_;
    StampNewLines(ids_, expected_);
    if (refusedButChanged_) return ::testing::AssertionFailure() << "an edit that must be refused was made";
    if (doneButRefused_) return ::testing::AssertionFailure() << "a valid edit was refused";
    if (countMissed_) return ::testing::AssertionFailure() << "a count line was not rewritten";
    if (fresh != created) return ::testing::AssertionFailure() << fresh << " new lines, expected " << created;
    // The model's edits must leave FontChanged alone; it has to be 0 from the start, which the
    // check before the first edit confirms.
    if (model_.FontChanged != 0) return ::testing::AssertionFailure() << "an edit counted itself";
    return Agrees(model_, ids_, expected_);
  }

 private:
  // A number from 0 to n - 1. For an empty range it gives 0 without drawing, so the callers have
  // to rule out an empty list themselves.
  int Pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }
  int Number() { return std::uniform_int_distribution<int>(-1500, 1500)(random_); }
  // One body in eight is empty, so empty subroutines also pass through the edits and the saved
  // font.
  std::string SubrBody() { return Pick(8) == 0 ? std::string() : EncodeNumber(Number()) + "\x0b"; }
  std::string CharStringBody() {
    std::string body = EncodeNumber(Pick(100)) + EncodeNumber(Pick(1200)) + "\x0d";
    for (int i = Pick(4); i > 0; --i) body += EncodeNumber(Number()) + EncodeNumber(Number()) + "\x05";
    return body + "\x0e";
  }

  // Whether the model did what was expected; remembers a mismatch for Check.
  // The per-line ids follow what the edit says it did to the lines.
  bool Expect(const ModelEdit& edit, bool valid) {
    // A refused edit must not report line changes either. They are still applied to the ids below,
    // so the list follows exactly what the model said.
    if (!edit && !edit.LineChanges.empty()) refusedButChanged_ = true;
    FollowListingChanges(ids_, edit.LineChanges);
    if (edit && !valid) refusedButChanged_ = true;
    if (!edit && valid) doneButRefused_ = true;
    if (!edit.CountMisses.empty()) countMissed_ = true;  // every count line here holds its number
    // True only if the edit was made and was meant to be; the callers change the expected font on
    // nothing else. The flags are never reset, as the run stops at the first failed check.
    return edit && valid;
  }

  // Kept subroutines (at least one) in a random new order.
  std::vector<int> RandomNumbering(int count) {
    std::vector<int> kept;
    for (int n = 0; n < count; ++n)
      if (Pick(4) != 0) kept.push_back(n);
    if (kept.empty() && count > 0) kept.push_back(Pick(count));
    // The new numbers are 0 up to the number kept, without gaps, shuffled and dealt to the kept
    // subroutines; the others get -1. With 0 and 2 kept out of 3, the map is {0, -1, 1} or {1, -1,
    // 0}.
    std::vector<int> numbers(kept.size());
    std::iota(numbers.begin(), numbers.end(), 0);
    std::shuffle(numbers.begin(), numbers.end(), random_);
    std::vector<int> map(static_cast<std::size_t>(count), -1);
    for (std::size_t i = 0; i < kept.size(); ++i) map[static_cast<std::size_t>(kept[i])] = numbers[i];
    return map;
  }

  // Applies a map from old number to new one. With {1, -1, 0} the lines "0", "1", "2" become "1",
  // "0", and the bodies become the old body 2 followed by the old body 0.
  void Renumber(const std::vector<int>& map) {
    std::vector<std::string> numbers;
    for (int i = expected_.SubrsLine() + 1; i <= expected_.LastSubrLine(); ++i) {
      const int to = map[static_cast<std::size_t>(std::stoi(expected_.lines[static_cast<std::size_t>(i)].Text))];
      if (to >= 0) numbers.push_back(std::to_string(to));
    }
    std::vector<std::string> bodies(numbers.size());
    for (std::size_t old = 0; old < map.size(); ++old)
      if (map[old] >= 0) bodies[static_cast<std::size_t>(map[old])] = expected_.subrs[old];
    // The lines keep their ids: rewrite and drop in place.
    const int first = expected_.SubrsLine() + 1;
    // Runs backwards because Erase shifts only the lines behind it, so the indexes still to be
    // visited stay right. The end is read once, while the old bodies are still in place.
    for (int i = expected_.LastSubrLine(); i >= first; --i) {
      Line& line = expected_.lines[static_cast<std::size_t>(i)];
      const int to = map[static_cast<std::size_t>(std::stoi(line.Text))];
      if (to < 0)
        expected_.Erase(i);
      else
        line.Text = std::to_string(to);
    }
    expected_.subrs = std::move(bodies);
  }

  void ReplaceBoth() {
    const int subrCount = 1 + Pick(8);
    std::vector<int> numbers(static_cast<std::size_t>(subrCount));
    std::iota(numbers.begin(), numbers.end(), 0);
    std::shuffle(numbers.begin(), numbers.end(), random_);
    // Keeps a random part of the shuffled numbers, possibly none, so the declared count can be
    // larger than the list of entries.
    numbers.resize(static_cast<std::size_t>(Pick(subrCount + 1)));
    std::vector<SubrEntry> subrs;
    for (const int n : numbers) subrs.push_back({n, SubrBody()});
    std::vector<CharStringEntry> chars;
    for (int k = 1 + Pick(6); k > 0; --k) chars.push_back({"/i" + std::to_string(Pick(30)), CharStringBody()});
    const bool valid = Pick(5) != 0;
    // The extra entry makes the list invalid: its number is one past the range, a repeat of the
    // first entry or, where there are no entries, -1.
    if (!valid) subrs.push_back({Pick(2) ? subrCount : numbers.empty() ? -1 : numbers.front(), SubrBody()});
    if (!Expect(model_.ReplaceSubrsAndCharStrings(subrCount, subrs, chars), valid)) return;

    std::vector<std::string> lines;
    std::vector<std::string> bodies(static_cast<std::size_t>(subrCount));
    std::vector<char> used(static_cast<std::size_t>(subrCount), 0);
    for (const SubrEntry& entry : subrs) {
      lines.push_back(std::to_string(entry.Number));
      bodies[static_cast<std::size_t>(entry.Number)] = entry.Body;
      used[static_cast<std::size_t>(entry.Number)] = 1;
    }
    // Numbers without an entry get lines after the given ones, in ascending order, and empty
    // bodies. For a count of 4 with entries 2 and 0 the lines read 2, 0, 1, 3.
    for (int n = 0; n < subrCount; ++n)
      if (!used[static_cast<std::size_t>(n)]) lines.push_back(std::to_string(n));
    std::vector<std::string> names;
    std::vector<std::string> charBodies;
    for (const CharStringEntry& entry : chars) {
      names.push_back(entry.Name);
      charBodies.push_back(entry.Body);
    }
    // Each array's lines are replaced while its old bodies still give its
    // old length.
    expected_.ReplaceCharStringLines(names);
    expected_.chars = std::move(charBodies);
    expected_.ReplaceSubrLines(lines);
    expected_.subrs = std::move(bodies);
  }

 private:
  FontModel& model_;
  // Must be declared before expected_, whose constructor fills it; members are initialised in the
  // order of their declaration. For the same reason lastIdBefore_ comes after expected_, from
  // which it is read.
  std::vector<int> ids_;  // by line, as the model's edits report the lines
  Expected expected_;
  std::mt19937 random_;
  int replaceOdds_;
  int notes_ = 0;
  int lastIdBefore_;
  bool refusedButChanged_ = false;
  bool doneButRefused_ = false;
  bool countMissed_ = false;
};

// The new font with a few subroutines and charstrings more.
void SmallFont(FontModel& font, ScriptedHost& host) {
  CreateNewFont(font, host, 0);
  for (int n = 1; n < 4; ++n) font.AddSubroutine(EncodeNumber(n) + "\x0b");
  font.InsertCharString(1, "/a", EncodeNumber(0) + EncodeNumber(500) + "\x0d\x0e");
  // The ordinal counts /a, which is already in place by now.
  font.InsertCharString(3, "/b", EncodeNumber(0) + EncodeNumber(600) + "\x0d\x0e");
  // Check demands 0 here, so whatever building the font left in it is cleared.
  font.FontChanged = 0;
}

// Stops at the first mismatch, since after it the model and the expected font no longer correspond
// and later failures would say nothing. It returns void because ASSERT_TRUE leaves the function
// with a plain return.
void RunEdits(FontModel& font, ScriptedHost& host, unsigned seed, int steps, int saveEvery, int replaceOdds) {
  RandomModelEditor editor(font, seed, replaceOdds);
  ASSERT_TRUE(editor.Check()) << "before the first edit";
  for (int step = 1; step <= steps; ++step) {
    const std::string what = editor.Step();
    ASSERT_TRUE(editor.Check()) << "step " << step << ": " << what;
    if (step % saveEvery == 0) {
      SCOPED_TRACE("saved after step " + std::to_string(step) + ": " + what);
      ExpectRoundTrip(font, host);
      // A failure inside the round trip doesn't end this function by itself, so it is asked for
      // here.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

class ModelEditPropertyTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(ModelEditPropertyTest, RandomEditsAgreeWithAPlainListAndSaveAsTheyStand) {
  ScriptedHost host;
  FontModel font;
  SmallFont(font, host);
  // 500 steps with a save after every 100 make five round trips. Both arrays are up for
  // replacement in about one step in 52: one kind of edit in 13, then one chance in 4.
  RunEdits(font, host, GetParam(), 500, 100, 4);
  // Neither the edits, including the refused ones, nor the saves may have left a message with the
  // host.
  EXPECT_TRUE(host.MessageTexts().empty()) << testing::PrintToString(host.MessageTexts());
}

// The end of the range is excluded, so the seeds are 1 to 8.
INSTANTIATE_TEST_SUITE_P(Seeds, ModelEditPropertyTest, ::testing::Range(1u, 9u));

TEST(ModelEditRealFont, RandomEditsOfARealFontAgreeAndSaveAsTheyStand) {
  // The font belongs to the system, not to the tests, so a machine without it skips the test and
  // doesn't fail it.
  if (!std::filesystem::exists(kRealFont)) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  ScriptedHost host;
  FontModel font;
  ASSERT_TRUE(ReadInto(std::filesystem::path(kRealFont).parent_path(), "NimbusSans-Regular.pfb", font, host))
      << testing::PrintToString(host.MessageTexts());
  // Drops what reading the font reported, so those messages don't mix with what the run adds.
  host.messages.clear();
  // With odds of 400 a replacement is tried in about one step in 5200, so a run of 1500 steps
  // mostly keeps the font at its real size. It is saved and read back three times.
  RunEdits(font, host, 2024, 1500, 500, 400);
}

}  // namespace
}  // namespace vorn::test
