// vorn --render: draws the glyph view of one charstring into a PNG without
// showing a window, as the editor's glyph area would draw it at that client
// size with the view options of the settings.
#pragma once

#include <QStringList>

namespace vorn {

// Whether the program's arguments (without the program name) ask for it.
bool IsRenderCommand(const QStringList& args);
bool IsRenderCommand(int argc, char** argv);

// vorn --render NAME -o FILE.png [--size WxH] [--set Section.Key=Value]... FONT
// args are the program's arguments without the program name. Call it before
// any window is created: without an application object it makes its own,
// on the offscreen platform. Prints "view WIDTH HEIGHT LEFT TOP" (the view
// transform it drew with) on stdout; messages and the run's diagnostics go
// to stderr. Returns the exit status: 0 done, 1 stopped with a message, 2
// the command line is wrong.
int RunRenderCommand(const QStringList& args);
int RunRenderCommand(int argc, char** argv);

}  // namespace vorn
