// zav send, peek, receive and watch: messages and interface files.

#include <algorithm>
#include <cstdio>

#include "commands.h"
#include "zav/host.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/file.h"
#include "zav/io.h"
#include "zav/status.h"

namespace ZavCli {

namespace {

const std::string kInputKey = "ZAVC PO Input";
// How to give a key of the root databank that names where messages go or arrive: the demo drive,
// or the key set by hand. Messages that `zav send` sends arrive for the application Zav.
std::string HowToRoute(const std::string& key) {
  const std::string demo = "; `zav demo` makes a drive where messages flow, or ";
  if (key == kInputKey || key == ZAV::InterfaceKey("Zav")) {
    return demo +
           "route them by hand: zav set C:\\FileLoc \"ZAVC PO Input\" "
           "C:\\ZAV\\Zav.interface.POF and zav set C:\\FileLoc \"Zav interface\" "
           "C:\\ZAV\\Zav.interface.POF";
  }
  return demo + "name the file by hand: zav set C:\\FileLoc \"" + key + "\" FILE";
}

// The root databank's value for a key that must be there.
std::string RootValue(const std::string& key, const std::string& missing) {
  if (!Platform::Stat(kRootDatabank).exists) RequireAccess(kRootDatabank, false);
  const std::string value = Data::Query(kRootDatabank, key);
  if (value.empty()) {
    throw Failure{Ending::kInTheWay,
                  kRootDatabank + " has no \"" + key + "\": " + missing + HowToRoute(key)};
  }
  return value;
}

// The typed text with its line breaks as the system writes them.
std::string WithCrLf(std::string text) {
  if (!text.empty()) Text::UseCrLfLineEnds(text);
  // Takes off one final line end, so "a\nb\n" is sent as "a\r\nb".
  if (Text::EndsWith(text, "\r\n")) text.resize(text.size() - 2);
  return text;
}

}  // namespace

Ending Send(Arguments& args) {
  const std::string target = args.Option("--to").value_or("");
  CheckValue(args, target);
  const auto words = args.Rest(1, SIZE_MAX);
  std::string text;
  for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
  if (words.size() == 1) text = OperandOrInput(args, text);
  text = WithCrLf(text);
  if (const std::string problem = IO::MessageProblem("", target, text); !problem.empty())
    args.Refuse("the message cannot be sent: " + problem);
  const std::string input =
      File::ResolveInterfacePath(RootValue(kInputKey, "a message has nowhere to go"));
  RequireAccess(input, true);
  StartWriting();
  std::string source;
  if (!IO::SendIOMessage(source, target, text)) {
    RequireNoWaitFailure(input, "the message was not written");
    throw Failure{Ending::kInTheWay, Platform::Explain(input, "the message was not written")};
  }
  return Ending::kDone;
}

Ending Peek(Arguments& args) {
  const bool json = args.Flag("--json");
  const auto rest = args.Rest(1, 1);
  std::string path = InterfacePath(rest[0]);
  RequireAccess(path, false);
  const std::string entry = File::ReadInterfaceFile(path);
  if (entry.empty()) return Ending::kNothingToShow;
  if (json) {
    std::printf("{\"file\": %s, \"entry\": %s}\n", Json(path).c_str(), Json(entry).c_str());
  } else {
    PrintText(entry);
  }
  return Ending::kDone;
}

Ending Receive(Arguments& args) {
  const bool json = args.Flag("--json");
  const std::string app = args.Option("--app").value_or("Zav");
  const auto wait = args.Option("--wait");
  const int32_t seconds = wait ? WholeNumber(args, *wait, "--wait", 0) : 0;
  args.Rest(0, 0);
  const std::string where =
      RootValue(ZAV::InterfaceKey(app), "nothing says where messages for " + app + " arrive");
  // Taking a message rewrites the file: one that cannot be written is refused before.
  RequireAccess(File::ResolveInterfacePath(where), true);
  StartWriting();
  const double deadline = Platform::MonotonicSeconds() + seconds;
  std::string text;
  for (;;) {
    text = IO::ReceiveIOMessage(app, IO::kReceiveInterface);
    if (!text.empty() || Platform::MonotonicSeconds() >= deadline) break;
    Platform::Yield(50);
  }
  if (text.empty()) {
    RequireNoWaitFailure(File::ResolveInterfacePath(where), "no message could be taken");
    return Ending::kNothingToShow;
  }
  if (json) {
    std::printf("{\"source\": %s, \"text\": %s}\n", Json(IO::LastSender()).c_str(),
                Json(text).c_str());
  } else {
    PrintText(text);
    if (!Text::EndsWith(text, "\r\n")) std::printf("\n");
  }
  return Ending::kDone;
}

namespace {

struct SpyView {
  int64_t size = -1;
  int64_t modified = 0;
  std::string entry;
  bool operator==(const SpyView&) const = default;
};

// What the spy shows of the file: its size and time and its top entry; nothing for a missing
// file, whose last view stays.
std::optional<SpyView> Look(const std::string& path) {
  const Platform::FileInfo info = Platform::Stat(path);
  if (!info.exists) return std::nullopt;
  std::string resolved = path;
  // The entry of an empty file is not read. Show goes by the size, not by this placeholder, so a
  // real entry with the text "[Empty]" still comes out as text in JSON.
  return SpyView{info.length, info.modified,
                 info.length == 0 ? "[Empty]" : File::ReadInterfaceFile(resolved)};
}

void Show(const SpyView& view, bool json) {
  if (json) {
    // An empty file has no entry: null, where the spy shows "[Empty]".
    std::printf("{\"size\": %lld, \"modified\": %s, \"entry\": %s}\n",
                static_cast<long long>(view.size),
                Json(Platform::IsoDateTime(view.modified)).c_str(),
                view.size == 0 ? "null" : Json(view.entry).c_str());
  } else {
    PrintRecord({std::to_string(view.size), Platform::GeneralDateTime(view.modified)});
    std::string indented;
    size_t start = 0;
    // Splits at CR LF: for "ab\r\ncd" the first piece ends at 2 and the next starts at 4; its end
    // is the size, 6, which puts start at 8 and ends the loop.
    while (start < view.entry.size()) {
      size_t end = view.entry.find("\r\n", start);
      if (end == std::string::npos) end = view.entry.size();
      indented += "    " + Quoted(std::string_view(view.entry).substr(start, end - start)) + "\n";
      start = end + 2;
    }
    // Passes unchanged through PrintText's own quoting: each line starts with a space and has its
    // control characters escaped already.
    PrintText(indented);
  }
  std::fflush(stdout);
}

}  // namespace

Ending Watch(Arguments& args) {
  const bool json = args.Flag("--json");
  const auto count = args.Option("--count");
  const int32_t reports = count ? WholeNumber(args, *count, "--count", 1) : 0;
  const auto rest = args.Rest(1, 1);
  const std::string path = InterfacePath(rest[0]);
  if (!Platform::Stat(path).exists) RequireAccess(path, false);
  const bool hasRegistry = Platform::Stat(kRootDatabank).exists;
  if (hasRegistry) STATUS::LocateStatusDatabank();
  std::optional<SpyView> shown;
  for (int32_t shownCount = 0; reports == 0 || shownCount < reports;) {
    if (const auto view = Look(path); view && view != shown) {
      Show(*view, json);
      shown = view;
      ++shownCount;
      continue;
    }
    // At the pulse, as the spy ticks; not faster than 10 ms nor slower than a second.
    const int32_t pulse = hasRegistry ? STATUS::GetPulse() : 1000;
    Platform::Yield(std::clamp(pulse, 10, 1000));
  }
  return Ending::kDone;
}

}  // namespace ZavCli
