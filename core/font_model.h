// The open font: the listing of the font program's lines, its landmarks,
// the decrypted bodies, the procedure tokens and the header caches.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class Host;

struct ListingLine {
  std::string Text;
  // Code-cursor memory: caret position (low 16 bits) and the caret's
  // number byte, or the negated command byte (high 16 bits).
  int32_t CursorMemory = 0;
};

// Which header cache a line set through SetHeaderLine feeds.
enum class HeaderKey { Version, FontName, FullName };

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
  std::vector<float> WeightVector;
  int MasterCount = 0;
  int AxisCount = 0;
  std::array<int16_t, 4> AxisPositions{};

  std::array<std::string, 256> EncodingVector;
  // Which glyph stands at each Windows character code of the metric data.
  std::array<std::string, 256> WinCharsetVector;

  // --- state of the open font ----------------------------------------------
  int FontChanged = 0;
  int MetricsChanged = 0;
  int EncodingChanged = 0;
  int CharStringOrder = 0;  // 0 as held, 1 alphabetical, 2 by list file
  int CurrentLine = -1;

  std::string FontFolder;
  std::string FontFileName;
  std::string DisplayName;
  std::string MetricFolder;
  std::string MetricFileName;

  // The window caption derived from the FullNameLine (AppTitle until then).
  std::string Caption;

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

  // The name a line defines for a procedure text: trimmed characters between
  // the line's first "/" and text, searching from startLine on.
  std::string FindDefinition(int startLine, std::string_view text) const;

  // 0 when not found.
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

  // Sets the caption from the FullNameLine text.
  void UpdateCaption(std::string_view fullNameText);
};

// The standard spacing of one PostScript line.
std::string NormalizeLineSpacing(std::string_view line);

}  // namespace vorn
