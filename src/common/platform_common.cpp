// The rest of the platform layer's portable code: names and folders, the environment and
// programs, the window's hooks and random numbers. Each passes to the host (platform_host.h).

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

#include "common/platform.h"
#include "common/platform_host.h"
#include "zav/text.h"

namespace Platform {

namespace {

struct CommonState {
  std::mt19937_64 random{0};
  MessageBoxHook messageBox;
  PendingEventsHook pendingEvents;
  // The program's path, asked of the host once: it is on every log line, and the program does
  // not move while it runs.
  std::optional<std::string> executable;
  // The program folder the program named (SetProgramFolder); nothing: its executable's, or
  // the one ZAV_PROGRAM_FOLDER names. `programFolderChanges` counts the namings.
  std::optional<std::string> programFolder;
  int programFolderChanges = 0;
  // DurableWrites, read at the first open for writing rather than at every one, and again
  // once the program sets the variable itself.
  std::optional<bool> durable;
};

CommonState& State() {
  static CommonState state;
  return state;
}

constexpr char kDurableVariable[] = "ZAV_DURABLE_WRITES";
constexpr char kProgramFolderVariable[] = "ZAV_PROGRAM_FOLDER";
// The drive's own temporary folder, as a Windows session has it.
constexpr char kSessionTemp[] = "C:\\Temp";

bool IsYes(std::string value) {
  for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return value == "1" || value == "yes" || value == "on" || value == "true";
}

}  // namespace

// ---- Names ---------------------------------------------------------------------------------

FileInfo Stat(const std::string& path) { return CurrentHost().Stat(path); }

FileSystemSeen FileSystemOf(const std::string& folder) {
  return CurrentHost().FileSystemOf(folder);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}
bool PathTaken(const std::string& path) { return CurrentHost().PathTaken(path); }
bool ExactFileExists(const std::string& path) { return CurrentHost().ExactFileExists(path); }
std::string StoredName(const std::string& path) { return CurrentHost().StoredName(path); }
std::string HostPath(const std::string& path) { return CurrentHost().HostPath(path); }
std::string WindowsPath(const std::string& hostPath) { return CurrentHost().WindowsPath(hostPath); }
bool MakeFolder(const std::string& folder) {
  return !LookOnly() && CurrentHost().MakeFolder(folder);
}
std::vector<std::string> FilesIn(const std::string& folder) {
  return CurrentHost().FilesIn(folder);
}
std::string FolderProblem(const std::string& folder) { return CurrentHost().FolderProblem(folder); }

std::string AccessProblem(const std::string& path, Access access) {
  return CurrentHost().AccessProblem(path, access);
}
Exposure ExposureOf(const std::string& path) { return CurrentHost().ExposureOf(path); }

// ---- Random ----------------------------------------------------------------------------------

void Randomize(double seed) { State().random.seed(static_cast<uint64_t>(seed * 1000003.0)); }

double Random() { return std::uniform_real_distribution<double>(0.0, 1.0)(State().random); }

// ---- Hooks -----------------------------------------------------------------------------------

void ShowMessage(const std::string& title, const std::string& text) {
  if (State().messageBox) {
    State().messageBox(title, text);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

std::string Explain(const std::string& path, const std::string& problem) {
  const std::string host = HostPath(path);
  return path + " (" + (host.empty() ? "no host path" : host) + "): " + problem;
}

void ProcessPendingEvents() {
  if (State().pendingEvents) State().pendingEvents();
}

void Yield(int milliseconds) {
  ForgetCallFolders();
  CurrentHost().Sleep(milliseconds);
}

namespace {
thread_local int callDepth = 0;  // the OneCall objects standing on this thread
}  // namespace

OneCall::OneCall() { ++callDepth; }

OneCall::~OneCall() {
  if (--callDepth == 0) ForgetCallFolders();
}

bool InOneCall() { return callDepth > 0; }

void EndProgram() { std::_Exit(0); }

// Another user could plant files in a folder that every user can write before the programs
// make them (a STATUS databank that names the programs to start): such a TEMP or TMP is passed
// over for the drive's own folder, and so never becomes the recorded temporary folder.
std::string PassedOverTemp(const std::string& name) {
  if ((name != "TEMP" && name != "TMP") || CurrentHost().IsSessionDefault(name)) return {};
  const std::string folder = CurrentHost().GetEnv(name);
  if (folder.empty() || !CurrentHost().ExposureOf(folder).everyoneWrites) return {};
  return folder;
}

std::string GetEnv(const std::string& name) {
  if (PassedOverTemp(name).empty()) return CurrentHost().GetEnv(name);
  MakeFolder(kSessionTemp);
  return kSessionTemp;
}
void SetEnv(const std::string& name, const std::string& value) {
  if (name == kDurableVariable) State().durable.reset();
  CurrentHost().SetEnv(name, value);
}
bool IsSessionDefault(const std::string& name) {
  return CurrentHost().IsSessionDefault(name) || !PassedOverTemp(name).empty();
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return CurrentHost().ProgramArguments(argc, argv);
}

std::optional<std::string> FromTerminal(const std::string& typed) {
  return Text::CodePageFromUtf8(typed);
}

std::string ForTerminal(const std::string& text) {
  return CurrentHost().TerminalSpeaksUtf8() ? Text::Utf8FromCodePage(text) : text;
}

void Print(const std::string& text) { CurrentHost().Print(false, text); }
void PrintError(const std::string& text) { CurrentHost().Print(true, text); }

bool OutputIsTerminal() { return CurrentHost().OutputIsTerminal(); }
std::string ReadStandardInput() { return CurrentHost().ReadStandardInput(); }

bool StartProgram(const std::string& commandLine, int32_t windowStyle) {
  return CurrentHost().StartProgram(commandLine, windowStyle);
}

void SetMessageBoxHook(MessageBoxHook hook) { State().messageBox = std::move(hook); }
void SetPendingEventsHook(PendingEventsHook hook) { State().pendingEvents = std::move(hook); }

void ForgetHostFacts() {
  State().executable.reset();
  State().durable.reset();
}

bool DurableWrites() {
  auto& durable = State().durable;
  if (!durable) durable = IsYes(CurrentHost().GetEnv(kDurableVariable));
  return *durable;
}

std::string ExecutablePath() {
  auto& s = State();
  if (!s.executable) s.executable = CurrentHost().ExecutablePath();
  return *s.executable;
}

namespace {

// The folder that holds a file, or that a folder path names: without a trailing "\", except
// in a drive's root, which keeps it (C:\), as Windows reports it.
std::string FolderPart(const std::string& path, size_t slash) {
  if (slash == std::string::npos) return path;
  if (slash == 2 && path.size() > 1 && path[1] == ':') return path.substr(0, 3);
  return path.substr(0, slash);
}

bool IsAbsoluteWindowsPath(const std::string& path) {
  return (path.size() > 2 && path[1] == ':' && path[2] == '\\') || Text::StartsWith(path, "\\\\");
}

}  // namespace

std::string ProgramFolder() {
  if (State().programFolder) return *State().programFolder;
  // For a program that another starts, and that cannot name its folder itself.
  if (const std::string named = GetEnv(kProgramFolderVariable); IsAbsoluteWindowsPath(named)) {
    const bool trailing = named.size() > 3 && named.back() == '\\';
    return FolderPart(named, trailing ? named.size() - 1 : std::string::npos);
  }
  const std::string exe = ExecutablePath();
  return FolderPart(exe, exe.rfind('\\'));
}

std::string SetProgramFolder(const std::string& folder) {
  std::string path = Text::StartsWith(folder, "/") ? WindowsPath(folder) : folder;
  if (!IsAbsoluteWindowsPath(path)) return "not a full path (X:\\folder)";
  if (path.size() > 3 && path.back() == '\\') path.pop_back();
  if (std::string problem = FolderProblem(path); !problem.empty()) return Explain(path, problem);
  State().programFolder = path;
  ++State().programFolderChanges;
  return {};
}

int ProgramFolderChanges() { return State().programFolderChanges; }

}  // namespace Platform
