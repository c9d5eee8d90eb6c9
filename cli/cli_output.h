// How vorn-cli writes: through the C library's stdout and stderr, never
// through iostreams. A program that uses no stream object sets up no locale
// at start, and a short run (one process a font) is mostly its start.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vorn::cli {

// Writes text to stdout (buffered, as before); true when every byte was taken.
bool Out(std::string_view text);
// The pieces, joined, to stderr in one write.
void Err(std::initializer_list<std::string_view> pieces);
// Flushes stdout; true when nothing written to it was lost.
bool FlushOut();

// The progress line on stderr (cli/cli_progress.h draws it). There is one
// terminal, so there is one line: Err takes it away before a message, and
// Out before a result when stdout is a terminal too.
void DrawProgressLine(std::string_view text);
void ClearProgressLine();

}  // namespace vorn::cli
