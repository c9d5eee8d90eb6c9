// The editor's command line: an optional font file name, quoted or not, and
// the option -K (start in the metrics editor).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class Bridge;
class Host;

struct CommandLine {
  std::string Name;  // quotes removed; empty when no file was named
  bool MetricsEditor = false;
};

// vorn --help and vorn --version print and end before any window exists.
// Only an argument that is exactly one of them counts, so that a font file
// of that name still opens as ./--help.
enum class InfoOption { None, Help, Version };
InfoOption FindInfoOption(const std::vector<std::string>& arguments);
// What they print (ending in a line feed).
std::string EditorHelpText();
std::string EditorVersionText();

// The command tail as one text: the arguments joined by blanks.
std::string CommandTail(const std::vector<std::string>& arguments);

// Frames the tail with blanks, takes the first " -K " (any case) out, trims
// the blanks and removes one pair of enclosing double quotes.
CommandLine ParseCommandLine(std::string_view tail);

// Whether path names a file that can be opened and holds at least one byte;
// any error counts as no.
bool FileHasContent(const std::string& path);

// Asks the dialog bridge for the short path of a name (a name query); nothing
// without a bridge or when the file does not exist.
std::optional<std::string> BridgeShortPathOf(Bridge* bridge, const std::string& path);

// The "not found" message: "File '" + name + "' not found in" LF folder.
std::string NotFoundMessage(std::string_view name, std::string_view folder);

enum class StartAction { ShowAbout, OpenFont, NotFound };

struct StartRequest {
  StartAction Action = StartAction::ShowAbout;
  std::string Path;  // the file to open for OpenFont
};

// What the start-up does with the command line. A relative name is taken
// from baseFolder, the folder the program was started in, which the
// not-found message names. onWin31: the bridge is never asked on Windows
// 3.1, and never for a name holding "*" or "?". NotFound has shown its
// message through host.
StartRequest ResolveCommandLine(const CommandLine& line, bool onWin31, const std::string& baseFolder, Host& host,
                                Bridge* bridge = nullptr);

}  // namespace vorn
