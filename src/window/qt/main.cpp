// Wrenview: the debugging window of the ZAV system. Loading the window starts the program;
// closing it ends the program.

#include <QApplication>

#include "program_arguments.h"
#include "window/program_text.h"
#include "window/qt/end_signals.h"
#include "window/qt/qt_window.h"
#include "window/wrenview.h"

namespace {

const Cli::ProgramText kProgram = {
    "wrenview", "wrenview [--help] [--version] [Qt options such as -platform NAME]",
    Wrenview::kProgramHelp};

}  // namespace

int main(int argc, char** argv) {
  // --help and --version need no display; Qt takes its own options, and whatever is left
  // is refused before the window touches any file.
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h" || argument == "--version") {
      return *Cli::StandardArguments(kProgram, {argument});
    }
  }
  QApplication application(argc, argv);
  if (argc > 1)
    return Cli::RefuseUsage(kProgram, std::string("unknown argument '") + argv[1] + "'");
  Wrenview::QtWindow window;
  Wrenview::CloseOnEndSignals(window);
  Wrenview::WindowLoad(window);
  return application.exec();
}
