// zav get, set, rm and list: one databank's entries, through the store.

#include <cstdio>

#include "commands.h"
#include "zav/host.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/failure.h"

namespace ZavCli {

namespace {

// The databank's name and resolved path; it must exist (and, for a write, be writable).
struct Bank {
  std::string name, path;
};

Bank ExistingBank(const std::string& given, bool write) {
  Bank bank{DatabankName(given), ""};
  bank.path = Data::ResolveDatabankPath(bank.name);
  RequireAccess(bank.path, false);
  if (write) RequireAccess(bank.path, true);
  return bank;
}

// What the databank holds for the key now, past every cache.
std::string ReadBack(const Bank& bank, const std::string& key) {
  Data::InvalidateCaches(bank.path);
  return Data::Query(bank.name, key);
}

[[noreturn]] void WriteFailed(const Bank& bank) {
  throw Failure{Ending::kInTheWay, ZAV::DatabankWriteFailure(bank.path).Text()};
}

// Why an existing file does not look like a databank; empty when it does. A name that reached
// some other text file must not turn it into a databank by accident.
std::string NotADatabank(const std::string& path) {
  bool nul = false;
  int lines = 0, entries = 0;
  Platform::ReadLines(path, [&](std::string_view line) {
    nul = nul || line.find('\0') != std::string_view::npos;
    if (Text::TrimView(line).empty()) return;
    ++lines;
    if (line.find('=') != std::string_view::npos) ++entries;
  });
  if (nul) return "it holds NUL bytes";
  if (entries * 2 >= lines) return {};
  return Text::Number(lines - entries) + " of its " + Text::Number(lines) +
         " lines hold no \"=\"";
}

// Refuses a write that would make the STATUS databank longer than its limit.
void CheckStatusRoom(const Bank& bank, const std::string& key, const std::string& value) {
  if (!Platform::Stat(kRootDatabank).exists) return;
  const std::string status = Data::Query(kRootDatabank, ZAV::kStatusKey);
  if (status.empty() || !Text::EqualNoCase(Data::ResolveDatabankPath(status), bank.path)) return;
  const int64_t length = Platform::Stat(bank.path).length +
                         static_cast<int64_t>(key.size() + value.size()) + 3;
  if (length <= kStatusLimit) return;
  throw Failure{Ending::kRefused,
                "the entry would make the STATUS databank " + bank.path + " about " +
                    Text::Number(length) + " bytes long, over the " + Text::Number(kStatusLimit) +
                    " bytes at which every program stops to have Mendra shorten it"};
}

}  // namespace

Ending Get(Arguments& args) {
  const bool json = args.Flag("--json");
  const auto rest = args.Rest(2, 2);
  CheckKey(args, rest[1]);
  const Bank bank = ExistingBank(rest[0], false);
  const std::string value = Data::Query(bank.name, rest[1]);
  if (value.empty()) return Ending::kNothingToShow;
  if (json) {
    std::printf("{\"bank\": %s, \"key\": %s, \"value\": %s}\n", Json(bank.path).c_str(),
                Json(rest[1]).c_str(), Json(value).c_str());
  } else {
    PrintValue(value);
  }
  return Ending::kDone;
}

Ending Set(Arguments& args) {
  const bool force = args.Flag("--force");
  auto rest = args.Rest(3, 3);
  CheckKey(args, rest[1]);
  rest[2] = OperandOrInput(args, rest[2]);
  CheckValue(args, rest[2]);
  if (Text::TrimView(rest[2]).empty())
    args.Refuse("a blank value removes the key: zav rm BANK KEY");
  // A new databank is made by its first entry; its folder must take it.
  Bank bank{DatabankName(rest[0]), ""};
  bank.path = Data::ResolveDatabankPath(bank.name);
  RequireAccess(bank.path, true);
  if (const std::string odd = Platform::Stat(bank.path).exists ? NotADatabank(bank.path) : "";
      !odd.empty() && !force) {
    throw Failure{Ending::kRefused,
                  Platform::Explain(bank.path, "does not look like a databank: " + odd) +
                      "; zav set --force writes to it all the same"};
  }
  if (!force) CheckStatusRoom(bank, rest[1], rest[2]);
  StartWriting();
  Data::SetValue(bank.name, rest[1], rest[2]);
  // A value read back may be one written into a file that a rebuild held by a living program
  // is about to replace: the wait's failure says it was not kept.
  if (!Platform::WaitFailure().empty() || !Text::SameText(ReadBack(bank, rest[1]), rest[2])) {
    WriteFailed(bank);
  }
  return Ending::kDone;
}

Ending Remove(Arguments& args) {
  const auto rest = args.Rest(2, 2);
  CheckKey(args, rest[1]);
  const Bank bank = ExistingBank(rest[0], true);
  if (Data::Query(bank.name, rest[1]).empty()) return Ending::kNothingToShow;
  StartWriting();
  Data::RemoveEntry(bank.name, rest[1]);
  if (!Platform::WaitFailure().empty() || !ReadBack(bank, rest[1]).empty()) WriteFailed(bank);
  return Ending::kDone;
}

Ending List(Arguments& args) {
  const bool json = args.Flag("--json");
  const auto rest = args.Rest(1, 1);
  const Bank bank = ExistingBank(rest[0], false);
  if (json) std::printf("[");
  bool first = true;
  // One pass over the file: line by line through QueryByLineNumber would read it once a line.
  Data::ForEachEntry(bank.name, [&](int32_t line, std::string_view key, std::string_view value) {
    if (json) {
      std::printf("%s\n {\"line\": %d, \"key\": %s, \"value\": %s}", first ? "" : ",", line,
                  Json(key).c_str(), Json(value).c_str());
    } else {
      PrintRecord({std::to_string(line), key, value});
    }
    first = false;
  });
  if (json) std::printf("%s]\n", first ? "" : "\n");
  return Ending::kDone;
}

}  // namespace ZavCli
