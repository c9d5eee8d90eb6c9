// Saving a model with the PFB writer and reading it back with the reader:
// the font read must be the one saved.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/engine_settings.h"
#include "app/settings.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "fontfile/first_braces.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/pfb_writer.h"
#include "fontfile/vorndll_binding.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {

inline Settings FileSettings() {
  Settings settings;
  settings.Main.CreateBackup = 0;
  settings.Main.FixAnswer = 0;
  return settings;
}

inline bool ReadInto(const std::string& folder, const std::string& name, FontModel& model, ScriptedHost& host) {
  model.FontFolder = folder;
  model.FontFileName = name;
  model.DisplayName = name;
  VornDll library;
  return ReadFont(model, ReaderSettingsFrom(FileSettings()), host, library).kind == ReadOutcome::Done;
}

// Where the encoding definition that begins at line ends.
inline int EncodingDefinitionEnd(const FontModel& m, int line) {
  for (int i = line; i < m.LineCount() && i < line + 300; ++i) {
    const std::string& t = m.LineText(i);
    if (t.ends_with(" def") || t == "def") return i;
  }
  return line;
}

// A line as the reader gives it back: from the FullName line on, tidied
// as the reader tidies it.
inline std::string ReaderForm(const FontModel& m, int line) {
  std::string text = m.LineText(line);
  if (line >= m.FullNameLine) TidyFirstBraces(text);
  return text;
}

// The subroutines by number (an empty one is not written, so its line may
// come back elsewhere in the array).
inline std::map<std::string, std::string> Subroutines(const FontModel& m) {
  std::map<std::string, std::string> subrs;
  for (int i = m.SubrsLine + 1; i <= m.LastSubrLine; ++i) {
    const std::string* body = m.BodyOfLine(i);
    subrs[m.LineText(i)] = body ? ToHex(*body) : "";
  }
  return subrs;
}

// The saved and read font must be the edited one: the listing (with the
// encoding definition compared by its vector when it was rewritten), every
// body, and the tokens.
inline void ExpectSameFont(const FontModel& edited, const FontModel& read) {
  int editedLine = 0;
  int readLine = 0;
  while (editedLine < edited.LineCount() && readLine < read.LineCount()) {
    if (edited.EncodingChanged && editedLine == edited.EncodingLine) {
      editedLine = EncodingDefinitionEnd(edited, editedLine) + 1;
      readLine = EncodingDefinitionEnd(read, readLine) + 1;
      continue;
    }
    if (editedLine == edited.SubrsLine + 1) {
      ASSERT_EQ(readLine, read.SubrsLine + 1);
      EXPECT_EQ(Subroutines(edited), Subroutines(read));
      editedLine = edited.LastSubrLine + 1;
      readLine = read.LastSubrLine + 1;
      continue;
    }
    ASSERT_EQ(ReaderForm(edited, editedLine), read.LineText(readLine)) << "line " << editedLine;
    const std::string* a = edited.BodyOfLine(editedLine);
    const std::string* b = read.BodyOfLine(readLine);
    ASSERT_EQ(a == nullptr, b == nullptr) << edited.LineText(editedLine);
    if (a) {
      EXPECT_EQ(ToHex(*a), ToHex(*b)) << edited.LineText(editedLine);
    }
    ++editedLine;
    ++readLine;
  }
  EXPECT_EQ(edited.LineCount() - editedLine, read.LineCount() - readLine);
  EXPECT_EQ(edited.SubrCount, read.SubrCount);
  EXPECT_EQ(edited.CharStringCount, read.CharStringCount);
  EXPECT_EQ(edited.EncodingVector, read.EncodingVector);
  EXPECT_EQ(edited.RdToken, read.RdToken);
  EXPECT_EQ(edited.NdToken, read.NdToken);
  EXPECT_EQ(edited.NpToken, read.NpToken);
}

// Saves a copy of the model (the save resets the counters) and reads it back.
inline void ExpectRoundTrip(const FontModel& model, ScriptedHost& host) {
  TempDir dir;
  FontModel copy = model;
  ASSERT_TRUE(WriteFont(copy, WriterSettingsFrom(FileSettings()), host, dir.File("EDITED.PFB"))) << testing::PrintToString(host.MessageTexts());
  FontModel read;
  ASSERT_TRUE(ReadInto(dir.path(), "EDITED.PFB", read, host)) << testing::PrintToString(host.MessageTexts());
  ExpectSameFont(model, read);
}

}  // namespace vorn::test
