// The open font: the listing of the font program's lines, its landmarks,
// the decrypted bodies, the procedure tokens and the header caches.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class Host;

struct ListingLine {
  std::string Text;
};

// Which header cache a line set through SetHeaderLine feeds.
enum class HeaderKey { Version, FontName, FullName };

// A count line (the SubrsLine or CharStringsLine) that did not hold its old
// number, so its number was left as it stood.
struct DeclaredCountMiss {
  int OldCount = 0;
  std::string LineText;
};

// One step of how an edit moved the listing's lines: at At, Removed lines
// went and then Inserted new ones came.
struct ListingChange {
  int At = 0;
  int Removed = 0;
  int Inserted = 0;
  bool operator==(const ListingChange&) const = default;
};

// What an edit of the subroutines, charstrings or text lines did.
struct ModelEdit {
  bool Done = false;  // false: refused, and the model is as it was
  // The line added or changed, or where a removed one stood; -1 when the
  // edit names no line (a subroutine number that no line holds).
  int Line = -1;
  std::vector<DeclaredCountMiss> CountMisses;  // shown by ReportCountMisses
  // The lines that went and came, in order, so that what an owner keeps
  // per line can follow the listing (FollowListingChanges).
  std::vector<ListingChange> LineChanges;
  explicit operator bool() const { return Done; }
};

// Keeps data held per listing line (one entry per line) in step with the
// changes of an edit: the entries of removed lines go, new lines get a T{}.
// Lines past the end of perLine count as holding T{}.
template <class T>
void FollowListingChanges(std::vector<T>& perLine, const std::vector<ListingChange>& changes) {
  for (const ListingChange& change : changes) {
    const std::size_t size = perLine.size();
    const std::size_t at = change.At < 0 ? 0 : std::min(static_cast<std::size_t>(change.At), size);
    const std::size_t removed =
        std::min(static_cast<std::size_t>(change.Removed < 0 ? 0 : change.Removed), size - at);
    const auto first = perLine.begin() + static_cast<std::ptrdiff_t>(at);
    perLine.erase(first, first + static_cast<std::ptrdiff_t>(removed));
    if (change.Inserted > 0)
      perLine.insert(perLine.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::size_t>(change.Inserted), T{});
  }
}

// One subroutine or charstring of ReplaceSubrsAndCharStrings.
struct SubrEntry {
  int Number = 0;
  std::string Body;
};
struct CharStringEntry {
  std::string Name;  // "/" and the glyph name
  std::string Body;
};

class FontModel {
 public:
  FontModel();

  // --- the listing and its landmarks --------------------------------------
  std::vector<ListingLine> FontListing;

  int EncodingLine = -1;
  int VersionLine = 0;
  int FontNameLine = 0;
  int FullNameLine = 0;
  int FontBBoxLine = 0;
  int SubrsLine = 0;
  int LastSubrLine = 0;
  int CharStringsLine = 0;
  int LastCharStringLine = 0;
  int ReturnLine = 0;

  int SubrCount = 0;
  int CharStringCount = 0;

  // Bodies: plain charstrings without their lead-in bytes. A body's length
  // is its size; an empty subroutine has an empty body.
  std::vector<std::string> SubrBodies;        // by subroutine number
  std::vector<std::string> CharStringBodies;  // by ordinal after CharStringsLine

  // --- procedure tokens ----------------------------------------------------
  static constexpr const char* DefaultRdToken = "string currentfile exch readstring pop";
  static constexpr const char* DefaultNdToken = "noaccess def";
  static constexpr const char* DefaultNpToken = "noaccess put";
  std::string RdToken = DefaultRdToken;
  std::string NdToken = DefaultNdToken;
  std::string NpToken = DefaultNpToken;

  // --- header values -------------------------------------------------------
  std::array<int16_t, 4> FontBBox{};
  std::string FontNameText;
  std::string VersionText;
  // The text of the FullNameLine after "/FullName (" up to its last ")";
  // none until a FullName line is set.
  std::optional<std::string> FullNameText;
  std::vector<float> WeightVector;
  int MasterCount = 0;
  int AxisCount = 0;
  std::array<int16_t, 4> AxisPositions{};

  std::array<std::string, 256> EncodingVector;

  // --- state of the open font ----------------------------------------------
  int FontChanged = 0;
  int EncodingChanged = 0;
  int CharStringOrder = 0;  // 0 as held, 1 alphabetical, 2 by list file

  std::string FontFolder;
  std::string FontFileName;
  std::string DisplayName;

  // --- operations ----------------------------------------------------------
  // Back to the empty state a read starts from: listing cleared, landmarks,
  // tokens and caches reset.
  void ResetForRead();

  int LineCount() const { return static_cast<int>(FontListing.size()); }
  const std::string& LineText(int index) const { return FontListing.at(static_cast<std::size_t>(index)).Text; }

  // After a line was inserted at index (+1) or before one is deleted (-1).
  // Returns the shift applied; 0 refuses the deletion.
  int ShiftLandmarks(int index, int delta);

  // Rewrites the count on the SubrsLine (start column 1) or CharStringsLine
  // (start column 4); "Update failed" through host when old is not there.
  void UpdateDeclaredCount(int line, int oldCount, int newCount, int startColumn, Host& host);
  // The same without the message: false when old is not there.
  bool RewriteDeclaredCount(int line, int oldCount, int newCount, int startColumn);

  // The name a line defines for a procedure text: trimmed characters between
  // the line's first "/" and text, searching from startLine on.
  std::string FindDefinition(int startLine, std::string_view text) const;

  // The charstring line of a name; 0 when not found. A name defined twice
  // gives its last line: the later definition is the one that prints.
  int FindCharStringLine(std::string_view name) const;
  int FindSubrLine(int number) const;

  bool IsSubrLine(int line) const { return line > SubrsLine && line <= LastSubrLine; }
  bool IsCharStringLine(int line) const { return line > CharStringsLine && line <= LastCharStringLine; }
  // The body a subroutine or charstring line refers to; nullptr for others.
  std::string* BodyOfLine(int line);
  const std::string* BodyOfLine(int line) const;
  // The subroutine number a subroutine line holds; -1 when it holds none.
  int SubrNumberOfLine(int line) const;

  // Normalises, stores and parses one header line; returns whether its key
  // was found. When the font name changes, renamedFrom (if given) receives
  // the old name so the owner can carry the new one into the metric data.
  bool SetHeaderLine(int line, HeaderKey key, std::string_view text, std::string* renamedFrom = nullptr);
  // Parses the FontBBox numbers of the FontBBoxLine.
  void ParseFontBBox();
  // Parses /WeightVector; shows the "Incorrect number of values" message.
  void ParseWeightVector(Host& host);

  // Resizes the pair of body arrays to count + 10, keeping contents.
  void SizeSubrArrays(int count);
  void SizeCharStringArrays(int count);

  // Recomputes the counts from the landmarks (after adding/removing lines).
  void RecountFromLandmarks();

  // --- editing the subroutines, charstrings and text lines ------------------
  // Each edit keeps the model's invariants: the subroutine and charstring
  // lines between their landmarks, SubrCount and CharStringCount equal to
  // them, the numbers written in the /Subrs and /CharStrings lines (a line
  // without its old number is left as it stands and named in CountMisses),
  // the body arrays at count + 10 with no body beyond the subroutines, and
  // ReturnLine on the line it named (on the line after it when that one
  // goes). An edit refuses, changing nothing, a body longer than a body
  // slot, a charstring name that is not "/" and a name, and a place outside
  // the arrays or the listing. Edits do not count (FontChanged), and what
  // the window shows (the selected line, the code cursors) is the caller's:
  // Line and LineChanges say where the lines went.

  // A new last subroutine numbered SubrCount, on a line after the last one.
  ModelEdit AddSubroutine(std::string body);
  // A new body for subroutine number (0 to SubrCount - 1); empty empties it.
  ModelEdit ReplaceSubroutine(int number, std::string body);
  // The last subroutine goes with its line; any other is only emptied,
  // because renumbering would break the calls of every later one.
  ModelEdit RemoveSubroutine(int number);
  // The same for the subroutine a line holds; refused when it holds none.
  ModelEdit RemoveSubroutineLine(int line);
  // newNumbers[old] is subroutine old's new number, or -1 to remove it with
  // its line; the kept ones must take the numbers 0 to kept - 1 once each.
  // The lines keep their order and the bodies go with their numbers; the
  // calls inside the bodies are the caller's. Refused when a subroutine line
  // holds no number or a number twice.
  ModelEdit RenumberSubroutines(const std::vector<int>& newNumbers);

  // A charstring at ordinal (0 to CharStringCount), so on line
  // CharStringsLine + 1 + ordinal; the later ones move up one place.
  ModelEdit InsertCharString(int ordinal, std::string name, std::string body);
  ModelEdit ReplaceCharString(int ordinal, std::string name, std::string body);
  ModelEdit RemoveCharString(int ordinal);

  // What an import does: subrCount subroutines, the lines of subrs first in
  // their order with their numbers, the other lines with the lowest numbers
  // left, in order, and empty; then the charstrings in their order. Refused
  // when a number is outside 0 to subrCount - 1 or given twice. Every line
  // outside the two arrays stays; a ReturnLine inside one stays at its
  // place there, or on the array's last line when the array got shorter.
  ModelEdit ReplaceSubrsAndCharStrings(int subrCount, std::vector<SubrEntry> subrs,
                                       std::vector<CharStringEntry> charStrings);

  // A text line at line (1 to LineCount, outside the subroutine and
  // charstring lines and the index one past either array). Refused when the
  // text would open the Subrs or CharStrings array ahead of the real one.
  ModelEdit InsertTextLine(int line, std::string text);
  // Refused for a subroutine or charstring line and for a landmark line the
  // font cannot lose (ShiftLandmarks).
  ModelEdit RemoveTextLine(int line);
};

// Shows "Update failed" for each count line that an edit could not rewrite.
void ReportCountMisses(const ModelEdit& edit, Host& host);

// Whether a text line holding text may stand before the /Subrs line
// (beforeSubrs) or the /CharStrings line (beforeCharStrings): the font
// program, and the reader after it, take the first line holding either key
// as the one that opens that array, so a second one ahead of it breaks the
// saved font.
bool TextLineFitsBefore(std::string_view text, bool beforeSubrs, bool beforeCharStrings);

// The main window's caption for a font: AppTitle, " - " and FullNameText,
// then "  (" folder "/" DisplayName ")" when the font has a display name
// (DisplayName alone in the brackets while the font has no folder);
// AppTitle alone until a FullName line was set.
std::string FontCaption(const FontModel& font);
// The caption's file part: "  (" folder "/" DisplayName ")", or empty
// without a display name.
std::string FontCaptionFilePart(const FontModel& font);

// The standard spacing of one PostScript line.
std::string NormalizeLineSpacing(std::string_view line);

}  // namespace vorn
