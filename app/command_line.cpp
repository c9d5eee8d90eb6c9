/*
 * Turns the program's arguments into one decision for the start-up: nothing named, a file to open,
 * or a file not found. The arguments are joined into one text, the -K option and the file name are
 * taken out of it, and the name is then looked up on disk and, failing that, through the bridge.
 * The help and version options are looked for in the separate arguments instead, before any
 * joining. The font is not loaded here; the caller acts on the returned request.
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

// The blanks on both sides keep a "-K" inside a file name, as in "my-King.pfb", from counting as
// the option.
constexpr std::string_view kMetricsOption = " -K ";

// Works byte by byte, so the result has the length of the input and a position found in it is
// valid in the original text too. The cast to unsigned char is needed because toupper is undefined
// for negative values other than EOF.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

InfoOption FindInfoOption(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help") return InfoOption::Help;
    if (argument == "--version") return InfoOption::Version;
  }
  return InfoOption::None;
}

std::string EditorHelpText() {
  std::string text = "vorn - ";
  text += LongTitle;
  text +=
      "\n\n"
      "Usage: vorn [-K] [FILE]\n"
      "       vorn --render NAME -o FILE.png [--size WxH] [--set Section.Key=Value]... FONT\n"
      "       vorn --help | --version\n\n"
      "Opens FILE in the editor: a Type 1 font (.pfb, or .pfa and .t1 with the\n"
      "encrypted part in hexadecimal), a metric file (.pfm; the font beside it\n"
      "opens with it) or a dot matrix file (.dmf). Without FILE the editor starts\n"
      "empty. A relative name is taken from the folder the program starts in.\n\n"
      "Options:\n"
      "  -K         start in the metrics editor\n"
      "  --render   draw the glyph view of the charstring NAME of FONT into the PNG\n"
      "             file FILE.png and end, without a window (--size: the picture's\n"
      "             size, 1000x750 unless given; --set: a setting for this run)\n"
      "  --help     this text\n"
      "  --version  the program's version\n\n"
      "Settings and the files the program writes are in $VORN_HOME, else\n"
      "$XDG_CONFIG_HOME/vorn, else ~/.config/vorn. vorn-cli runs the editor's\n"
      "commands without a window (vorn-cli --help).\n";
  return text;
}

std::string EditorVersionText() { return std::string("vorn ") + ProgramVersion + "\n"; }

// No quotes are put round an argument that holds blanks; none are needed, since all that is left
// beside -K is taken as one name. {"-K", "my font.pfb"} gives "-K my font.pfb" and later the name
// "my font.pfb".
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
  // The added blanks let the option match at the very start or end of the tail as well.
  std::string text = " " + std::string(tail) + " ";
  if (const auto at = Upper(text).find(kMetricsOption); at != std::string::npos) {
    // Overwritten with as many blanks, not erased, so that the words on either side stay apart. "
    // -K a.pfb " becomes four blanks and "a.pfb ", which the trimming reduces to "a.pfb".
    text.replace(at, kMetricsOption.size(), std::string(kMetricsOption.size(), ' '));
    result.MetricsEditor = true;
  }
  std::string_view name = text::Trim(text, text::Spaces);
  // The size check keeps a lone quote from serving as both the opening and the closing one.
  // Trimming came first, so blanks inside the quotes stay part of the name.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  result.Name = std::string(name);
  return result;
}

bool FileHasContent(const std::string& path) {
  if (path.empty()) return false;
  struct stat info {};
  // A folder or device "opens" on some systems; only a regular file is a font.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // Opened at its end, so the position read next is the file's length; a failed tellg gives -1 and
  // counts as no content.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return false;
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

// The checks run from cheap to costly: an empty name returns the default ShowAbout, a file with
// content is opened directly, and only then is the bridge asked. The message box is reached when
// all of these fail, so an empty file ends there too unless the bridge supplies a path.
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
    // An empty short path counts as no answer, so OpenFont never carries an empty path from here.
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
