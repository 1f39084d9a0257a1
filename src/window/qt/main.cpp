// Wrenview: the debugging window of the ZAV system. Loading the window starts the program;
// closing it ends the program.

#include <QApplication>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "program_arguments.h"
#include "window/program_text.h"
#include "window/qt/end_signals.h"
#include "window/qt/qt_window.h"
#include "window/wrenview.h"
#include "zav/host.h"

namespace {

const Cli::ProgramText kProgram = {"wrenview", Wrenview::kQtUsage, Wrenview::kProgramHelp};

// Qt's own options that take the next word as their value.
const std::set<std::string> kQtOptionsWithValue = {
    "-platform",    "-platformpluginpath", "-platformtheme", "-plugin",     "-qwindowgeometry",
    "-qwindowicon", "-qwindowtitle",       "-style",         "-stylesheet", "-session",
    "-display",     "-geometry",           "-name",          "-title"};

// The first argument that is not one of Qt's options (which begin with a single "-"), or
// nothing. Judged before Qt starts: without a display Qt ends the program before it could be
// refused.
std::optional<std::string> UnknownArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.size() < 2 || argument[0] != '-' || argument[1] == '-') return argument;
    if (kQtOptionsWithValue.count(argument)) ++i;
  }
  return std::nullopt;
}

bool HasDisplay(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "-platform") return true;  // the caller has chosen one
  }
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!Platform::GetEnv(variable).empty()) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version need no display, and whatever is neither they nor Qt's own options
  // is refused before the window touches any file.
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h" || argument == "--version") {
      return *Cli::StandardArguments(kProgram, {argument});
    }
  }
  if (const auto unknown = UnknownArgument(argc, argv)) {
    return Cli::RefuseUsage(kProgram, "unknown argument '" + *unknown + "'");
  }
  if (!HasDisplay(argc, argv)) {
    std::fputs(
        "wrenview: there is no display to show the window on: neither DISPLAY nor "
        "WAYLAND_DISPLAY is set.\n"
        "  - On a desktop, start it from a terminal inside the desktop session.\n"
        "  - Over SSH, connect with X forwarding (ssh -X or ssh -Y).\n"
        "  - Without any screen, run it on a virtual display: xvfb-run -a wrenview\n",
        stderr);
    return Cli::kNothing;
  }
  QApplication application(argc, argv);
  if (argc > 1)
    return Cli::RefuseUsage(kProgram, std::string("unknown argument '") + argv[1] + "'");
  Wrenview::QtWindow window;
  Wrenview::CloseOnEndSignals(window);
  Wrenview::WindowLoad(window);
  return application.exec();
}
