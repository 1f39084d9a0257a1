// zav get, set, rm and list: one databank's entries, through the store.

#include <cstdio>

#include "commands.h"
#include "zav/host.h"
#include "zav/text.h"
#include "zav/data.h"

namespace Zav {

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
  const std::string problem = Platform::AccessProblem(bank.path, Platform::Access::Write);
  throw Failure{Cli::kCannot,
                Platform::Explain(bank.path, problem.empty() ? "the write did not take" : problem)};
}

}  // namespace

int Get(Arguments& args) {
  const auto rest = args.Rest(2, 2);
  CheckKey(args, rest[1]);
  const Bank bank = ExistingBank(rest[0], false);
  const std::string value = Data::Query(bank.name, rest[1]);
  if (value.empty()) return Cli::kNothing;
  std::printf("%s\n", value.c_str());
  return Cli::kDone;
}

int Set(Arguments& args) {
  const auto rest = args.Rest(3, 3);
  CheckKey(args, rest[1]);
  CheckValue(args, rest[2]);
  if (Text::TrimView(rest[2]).empty())
    args.Refuse("a blank value removes the key: zav rm BANK KEY");
  // A new databank is made by its first entry; its folder must take it.
  Bank bank{DatabankName(rest[0]), ""};
  bank.path = Data::ResolveDatabankPath(bank.name);
  RequireAccess(bank.path, true);
  Data::SetValue(bank.name, rest[1], rest[2]);
  if (!Text::SameText(ReadBack(bank, rest[1]), rest[2])) WriteFailed(bank);
  return Cli::kDone;
}

int Remove(Arguments& args) {
  const auto rest = args.Rest(2, 2);
  CheckKey(args, rest[1]);
  const Bank bank = ExistingBank(rest[0], true);
  if (Data::Query(bank.name, rest[1]).empty()) return Cli::kNothing;
  Data::RemoveEntry(bank.name, rest[1]);
  if (!ReadBack(bank, rest[1]).empty()) WriteFailed(bank);
  return Cli::kDone;
}

int List(Arguments& args) {
  const bool json = args.Flag("--json");
  const auto rest = args.Rest(1, 1);
  const Bank bank = ExistingBank(rest[0], false);
  const int32_t lines = Data::CountLines(bank.name);
  if (json) std::printf("[");
  bool first = true;
  for (int32_t line = 1; line <= lines; ++line) {
    const TextPair entry = Data::QueryByLineNumber(bank.name, line);
    if (entry.first.empty() && entry.second.empty()) continue;
    if (json) {
      std::printf("%s\n {\"line\": %d, \"key\": %s, \"value\": %s}", first ? "" : ",", line,
                  Json(entry.first).c_str(), Json(entry.second).c_str());
    } else {
      PrintRecord({std::to_string(line), entry.first, entry.second});
    }
    first = false;
  }
  if (json) std::printf("%s]\n", first ? "" : "\n");
  return Cli::kDone;
}

}  // namespace Zav
