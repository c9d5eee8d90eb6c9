/*
 * Turns a command line into one glyph picture. The arguments are parsed into a plain struct, the
 * settings are loaded and overridden, the font is read, and one charstring is drawn into an
 * in-memory image that is saved as a PNG. Parsing comes before any Qt application is made, so a
 * wrong command line ends with just a message. Failures travel as exit statuses: the helpers that
 * print a message also return the status for the caller to pass on. The view line reaches stdout
 * only after the file is committed, so seeing it means the image was written.
 */
#include "app/ui/render_png.h"

#include "core/quiet_host.h"

#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/engine_settings.h"
#include "app/glyph_options.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "core/atomic_file.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/paths.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "glyph/glyph_view.h"
#include "glyph/charstring_display.h"
#include "glyph/ui/qpainter_canvas.h"

namespace vorn {

namespace {

constexpr int ExitDone = 0;
constexpr int ExitStopped = 1;
constexpr int ExitUsage = 2;
constexpr int DefaultWidth = 1000;
constexpr int DefaultHeight = 750;
constexpr int MaxSide = 10000;

constexpr const char* Usage =
    "usage: vorn --render NAME -o FILE.png [--size WxH] [--set Section.Key=Value]... FONT";

int UsageError(const std::string& text) {
  std::cerr << "vorn: " << text << "\n" << "vorn: " << Usage << "\n";
  return ExitUsage;
}

int Stopped(const std::string& text) {
  std::cerr << "vorn: " << text << "\n";
  return ExitStopped;
}

// The render has no code box, listing or timer: the defaults do.
class RenderOwner : public GlyphViewOwner {};

// No window to show a message box in: its text goes to stderr, so that a
// render that stops (the font library missing, a bad subroutine call) says why.
class RenderHost : public QuietHost {
 public:
  // The base class still decides the answer; only the text is printed, not the title or the style.
  int MessageBox(std::string_view text, int style, std::string_view title) override {
    std::cerr << "vorn: " << text << "\n";
    return QuietHost::MessageBox(text, style, title);
  }
};

std::string ToLocal(const QString& s) { return s.toLocal8Bit().toStdString(); }

std::string FormatUnits(double v) {
  // The bound keeps the cast inside the range of long long; a larger whole number takes the
  // decimal path below.
  if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  std::string s = std::to_string(std::round(v * 1000) / 1000);
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point stops the loop above from eating zeros of the integer part. Rounding can leave it
  // last: 2.9999 becomes "3.000000", then "3.", then "3".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

struct RenderArgs {
  std::string Name;
  QString Output;
  QString Font;
  int Width = DefaultWidth;
  int Height = DefaultHeight;
  // Kept in command-line order, so of two values for one setting the later is applied last.
  std::vector<std::pair<std::string, std::string>> Overrides;
};

// nullopt and the exit status in *status when the arguments are wrong.
std::optional<RenderArgs> ParseArgs(const QStringList& args, int* status) {
  RenderArgs out;
  bool haveName = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // Takes the next argument and moves i onto it, so the loop does not read it again as an option
    // or a font. It is taken even when it begins with a dash.
    const auto value = [&](const char* option) -> std::optional<QString> {
      if (i + 1 >= args.size()) {
        *status = UsageError(std::string(option) + " needs a value");
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == QLatin1String("--render")) {
      const auto v = value("--render");
      if (!v) return std::nullopt;
      out.Name = v->toLatin1().toStdString();
      haveName = true;
    } else if (a == QLatin1String("-o")) {
      const auto v = value("-o");
      if (!v) return std::nullopt;
      out.Output = *v;
    } else if (a == QLatin1String("--size")) {
      const auto v = value("--size");
      if (!v) return std::nullopt;
      // "1200X900" is lowered and split into 1200 and 900. With any other number of parts, as in
      // "1200", the ok flags stay false and the size is refused.
      const QStringList parts = v->toLower().split(QLatin1Char('x'));
      bool okW = false, okH = false;
      const int w = parts.size() == 2 ? parts[0].toInt(&okW) : 0;
      const int h = parts.size() == 2 ? parts[1].toInt(&okH) : 0;
      if (!okW || !okH || w < 1 || h < 1 || w > MaxSide || h > MaxSide) {
        *status = UsageError("--size takes WIDTHxHEIGHT, each 1 to " + std::to_string(MaxSide) + ": " + ToLocal(*v));
        return std::nullopt;
      }
      out.Width = w;
      out.Height = h;
    } else if (a == QLatin1String("--set")) {
      const auto v = value("--set");
      if (!v) return std::nullopt;
      // The first equals sign splits, so "A.B=x=y" sets A.B to "x=y" and an empty value is
      // allowed. Position 0 (no name) and -1 (no sign) are both refused.
      const qsizetype eq = v->indexOf(QLatin1Char('='));
      if (eq <= 0) {
        *status = UsageError("--set takes Section.Key=Value: " + ToLocal(*v));
        return std::nullopt;
      }
      out.Overrides.emplace_back(v->left(eq).toLatin1().toStdString(), v->mid(eq + 1).toLatin1().toStdString());
    } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
      *status = UsageError("unknown option " + ToLocal(a));
      return std::nullopt;
    } else if (out.Font.isEmpty()) {
      // A lone "-" also lands here, since the option test needs more than one character.
      out.Font = a;
    } else {
      *status = UsageError("more than one font named: " + ToLocal(a));
      return std::nullopt;
    }
  }
  // Checked after the loop because the arguments may come in any order.
  if (!haveName || out.Name.empty() || out.Name == "/") {
    *status = UsageError("--render needs a charstring name");
    return std::nullopt;
  }
  if (out.Output.isEmpty()) {
    *status = UsageError("-o FILE.png is missing");
    return std::nullopt;
  }
  if (out.Font.isEmpty()) {
    *status = UsageError("no font named");
    return std::nullopt;
  }
  return out;
}

int Render(const RenderArgs& args) {
  Settings settings;
  // The file is loaded first so that the --set values win over it. They change this local copy
  // only.
  LoadSettings(settings, SettingsPath());
  for (const auto& [name, value] : args.Overrides)
    if (!SetSettingByName(settings, name, value)) return UsageError("unknown setting " + name);

  RenderHost host;
  FontModel font;
  const std::string fontPath = ToLocal(args.Font);
  std::string folder, file;
  SplitPath(fontPath, folder, file);
  if (folder.empty()) folder = ".";
  font.FontFolder = folder;
  font.FontFileName = file;

  VornDll library;
  if (!library.Load(host)) return ExitStopped;
  const ReadOutcome outcome = ReadFont(font, ReaderSettingsFrom(settings), host, library);
  if (outcome.kind == ReadOutcome::NotRead || outcome.kind == ReadOutcome::OpenDotMatrix ||
      outcome.kind == ReadOutcome::Aborted)
    return Stopped("cannot read the font " + fontPath);
  host.TakeDiagnostics();  // the reader's own, already said

  // The lookup uses the name with its slash, so "A" and "/A" both look for "/A". Calling front()
  // relies on ParseArgs having refused an empty name.
  const std::string name = args.Name.front() == '/' ? args.Name : "/" + args.Name;
  const int line = font.FindCharStringLine(name);
  if (line <= 0) return Stopped("no charstring " + name + " in " + fontPath);

  QImage image(args.Width, args.Height, QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, so the background must be filled before drawing.
  image.fill(Qt::white);
  bool saved = false;
  std::string transformLine;
  {
    // The block ends the canvas and the view, which work on the image, before the image is
    // encoded.
    QPainterCanvas canvas(&image);
    RenderOwner owner;
    GlyphView view(canvas, owner);
    // As the editor starts on a screen of the image's size: the initial
    // view, then the layout pass.
    view.Transform().SetScreen(args.Width, args.Height);
    view.Transform().Reset(false);
    view.Layout(args.Width, args.Height);
    CharStringDisplay display(font, host);
    view.ShowSelectedLine(font, line, GlyphViewOptionsFrom(settings), display);
    canvas.Flush();
    const ViewTransform& t = view.Transform();
    transformLine = "view " + FormatUnits(t.ViewWidth) + " " + FormatUnits(t.ViewHeight) + " " +
                    FormatUnits(t.ViewLeft) + " " + FormatUnits(t.ViewTop);
  }
  std::cerr << host.TakeDiagnostics();

  // The image replaces a plain file only, never a FIFO or a device; past
  // the file-size limit the write fails instead of ending the program
  // beside its temporary file.
  if (!ReplaceableTarget(ToLocal(args.Output))) return Stopped("cannot write " + ToLocal(args.Output));
  IgnoreFileSizeSignal();
  QSaveFile out(args.Output);
  // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed encode
  // or write leaves an existing output file as it was.
  if (out.open(QIODevice::WriteOnly) && image.save(&out, "PNG")) saved = out.commit();
  if (!saved) {
    out.cancelWriting();
    return Stopped("cannot write " + ToLocal(args.Output));
  }
  std::cout << transformLine << "\n";
  return ExitDone;
}

}  // namespace

bool IsRenderCommand(const QStringList& args) { return args.contains(QStringLiteral("--render")); }

// Works on the raw arguments, so it can be asked before any Qt object exists. It starts at 1 to
// skip the program name.
bool IsRenderCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--render") return true;
  return false;
}

int RunRenderCommand(const QStringList& args) {
  int status = ExitUsage;
  const std::optional<RenderArgs> parsed = ParseArgs(args, &status);
  if (!parsed) return status;

  // Text needs an application object; without a window, offscreen.
  std::unique_ptr<QGuiApplication> app;
  // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these are
  // static. The pointer is declared outside the if so that the application lives until Render
  // returns.
  static int appArgc = 1;
  static char appName[] = "vorn";
  static char* appArgv[] = {appName, nullptr};
  if (!QCoreApplication::instance()) {
    // Must be set before the constructor, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(appArgc, appArgv);
  }
  return Render(*parsed);
}

int RunRenderCommand(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  return RunRenderCommand(args);
}

}  // namespace vorn
