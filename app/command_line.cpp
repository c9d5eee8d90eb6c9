/*
 * Turns the program's arguments into a start request: open a font, report a missing one or, with
 * no name given, show the about box. The joined tail is parsed into a name and an option, and the
 * resolver then tries the name as a file first and through the dialog bridge second. The message
 * box comes up once these have found nothing.
 */
#include "app/command_line.h"

#include <sys/stat.h>

#include <cctype>
#include <fstream>

#include "app/app_messages.h"
#include "app/bridge.h"
#include "core/app_title.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/text_util.h"

namespace vorn {

namespace {

constexpr std::string_view kMetricsOption = " -K ";

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string CommandTail(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const std::string& argument : arguments) {
    if (!tail.empty()) tail += ' ';
    tail += argument;
  }
  return tail;
}

CommandLine ParseCommandLine(std::string_view tail) {
  CommandLine result;
  // The added blanks let the option match at either end of the tail: "-k a.pfb" becomes " -k a.pfb
  // ", where " -K " is found at 0 and trimming leaves a.pfb.
  std::string text = " " + std::string(tail) + " ";
  if (const auto at = Upper(text).find(kMetricsOption); at != std::string::npos) {
    // Upper keeps the length, so a position found in its result also holds in text.
    text.replace(at, kMetricsOption.size(), std::string(kMetricsOption.size(), ' '));
    result.MetricsEditor = true;
  }
  std::string_view name = text::Trim(text, text::Spaces);
  // The length test keeps a lone quote from counting as both the opening and the closing one.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  result.Name = std::string(name);
  return result;
}

bool FileHasContent(const std::string& path) {
  if (path.empty()) return false;
  struct stat info {};
  // A folder or device "opens" on some systems; only a regular file is a font.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return false;
  // Opened at its end, the file gives its length as the position; a failed tellg gives -1, which
  // the test below also turns down.
  const auto length = file.tellg();
  return length > 0;
}

std::optional<std::string> BridgeShortPathOf(Bridge* bridge, const std::string& path) {
  if (!bridge || bridge->RunBridge({path}, false) == 0) return std::nullopt;
  return bridge->BridgeShortPath();
}

std::string NotFoundMessage(std::string_view name, std::string_view folder) {
  std::string text(app_msg::FileQuote);
  text += name;
  text += app_msg::NotFoundIn;
  text += LineBreak;
  text += folder;
  return text;
}

StartRequest ResolveCommandLine(const CommandLine& line, bool onWin31, const std::string& baseFolder, Host& host,
                                Bridge* bridge) {
  StartRequest request;
  if (line.Name.empty()) return request;

  const std::string path =
      (line.Name.front() == '/' || baseFolder.empty()) ? line.Name : JoinPath(baseFolder, line.Name);
  if (FileHasContent(path)) {
    request.Action = StartAction::OpenFont;
    request.Path = path;
    return request;
  }

  const bool wildcard = line.Name.find_first_of("*?") != std::string::npos;
  if (!wildcard && !onWin31) {
    // An empty short path falls through to the message, like no answer at all.
    if (auto shortPath = BridgeShortPathOf(bridge, path); shortPath && !shortPath->empty()) {
      request.Action = StartAction::OpenFont;
      request.Path = *shortPath;
      return request;
    }
  }

  host.MessageBox(NotFoundMessage(line.Name, baseFolder), mb::Ok | mb::IconExclamation, AppTitle);
  request.Action = StartAction::NotFound;
  return request;
}

}  // namespace vorn
