// The bridge's answer to the editor: two lines in a file of the private
// temporary folder, and how a name query or a dialog's result becomes them.
#pragma once

#include <string>
#include <string_view>

namespace vorn::bridge {

// The answer file's name inside the private temporary folder (core/paths.h).
inline constexpr std::string_view AnswerFileName = "~DLGPRX.TMP";

// There are no 8.3 names here: the short path is the file's absolute path,
// the long name its name without the folder.
struct Answer {
  std::string ShortPath;
  std::string LongName;
  bool operator==(const Answer&) const = default;
};

// The answer after Cancel or an unopenable chosen file: both lines hold the
// single character with code 1.
Answer CancelAnswer();

// The path made absolute against the current folder, with empty and "."
// components and trailing separators removed ("..", which may pass through
// a link, is kept as it is).
std::string AbsolutePath(std::string_view path);

// The answer for an existing file (or folder): its absolute path and its
// name; both empty when nothing exists at path.
Answer NameQueryAnswer(const std::string& path);

// The chosen file of an Open dialog must open for reading as an existing
// plain file; else the answer is CancelAnswer().
Answer AnswerAfterOpen(const std::string& chosen);
// The chosen file of a Save dialog is opened for writing and created empty
// when missing (an existing file keeps its content); if that fails the
// answer is CancelAnswer().
Answer AnswerAfterSave(const std::string& chosen);

// The file's bytes: each line ended by CR LF.
std::string FormatAnswer(const Answer& answer);

// Creates the answer file anew in the private temporary folder, never
// through a link planted at its name. False, with the reason in error, when
// the folder is refused or the file cannot be written.
bool WriteAnswerFile(const Answer& answer, std::string* error = nullptr);

}  // namespace vorn::bridge
