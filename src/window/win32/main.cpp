// Wrenview on Windows: the debugging window of the ZAV system. Loading the window starts the
// program; closing it ends the program.

#include <windows.h>

#include <string>
#include <vector>

#include "program_arguments.h"
#include "window/program_text.h"
#include "window/win32/win32_window.h"
#include "window/wrenview.h"

namespace {

const Cli::ProgramText kProgram = {"wrenview", "wrenview [--help] [--version]",
                                   Wrenview::kProgramHelp};

// A window program has no console: the answer goes to the standard stream when whoever started
// the program gave it one (a pipe, a file, a console), and into a message box otherwise.
void Show(const Cli::ArgumentsAnswer& answer) {
  const bool done = answer.status == Cli::kDone;
  const HANDLE stream = GetStdHandle(done ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD written = 0;
  if (stream != nullptr && stream != INVALID_HANDLE_VALUE &&
      WriteFile(stream, answer.text.data(), static_cast<DWORD>(answer.text.size()), &written,
                nullptr)) {
    return;
  }
  MessageBoxA(nullptr, answer.text.c_str(), "Wrenview",
              MB_OK | (done ? MB_ICONINFORMATION : MB_ICONERROR));
}

}  // namespace

// The C runtime splits the command line into ANSI arguments as for a console program.
int main(int argc, char** argv) {
  // --help, --version and anything unknown end the program before the window touches a file.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (const auto answer = Cli::AnswerArguments(kProgram, arguments)) {
    Show(*answer);
    return answer->status;
  }
  SetProcessDPIAware();  // the layout follows the screen's resolution itself
  Wrenview::Win32Window window;
  Wrenview::WindowLoad(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window.Handle(), &message)) continue;  // Tab between the controls
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
