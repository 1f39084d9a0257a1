// A second program for the tests of several programs on one databank. As a writer it writes
// its own keys K<id>_0 .. K<id>_4 and the shared key "Shared" with values of changing length,
// so that appends, in-place writes and rebuilds mix, and removes a key now and then; each call
// and what it reported goes into its journal as "<key>|<value>|<1 or 0>" (an empty value for a
// removal). As an appender it writes new keys only, A<id>_1, A<id>_2 ..., each an append, and
// journals them alike. As a reader it asks for Keep1 .. Keep100 and journals "missing <key>"
// for any it does not find. ZAV_STOP_AT_FILE_OPERATION stops it part-way, ZAV_PAUSE_BEFORE
// pauses it there, ZAV_COMPUTER_NAME makes it a program of another computer.
//
//   bank_worker <databank> <journal> <id> <calls>
//   bank_worker <databank> <journal> append<id> <calls>
//   bank_worker <databank> <journal> reader <rounds>

#include <cstdio>
#include <string>

#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/data.h"
#include "data/writing.h"

namespace {

void Journal(const std::string& journal, const std::string& text) {
  Platform::AppendToFile(journal, text + "\r\n");
}

// A value whose length changes from call to call: longer ones rebuild, shorter ones are
// inscribed in place. It starts with the call's number, so a test can tell which call wrote it.
std::string ValueOf(int call) {
  return std::to_string(call) + "-" + std::string(static_cast<size_t>(call * 7 % 13), 'x');
}

int Write(const std::string& bank, const std::string& journal, const std::string& id, int calls) {
  for (int call = 1; call <= calls; ++call) {
    const bool shared = call % 5 == 0;
    const std::string key = shared ? "Shared" : "K" + id + "_" + std::to_string(call % 4);
    const bool removal = !shared && call % 9 == 0;
    const std::string value = removal ? "" : id + ":" + ValueOf(call);
    const bool ok = Data::TrySetValue(bank, key, value);
    Journal(journal, key + "|" + value + "|" + (ok ? "1" : "0"));
    if (!ok) fprintf(stderr, "%s not written: %s\n", key.c_str(), Platform::WaitFailure().c_str());
  }
  return 0;
}

int Append(const std::string& bank, const std::string& journal, const std::string& id, int calls) {
  for (int call = 1; call <= calls; ++call) {
    const std::string key = "A" + id + "_" + std::to_string(call);
    const bool ok = Data::TrySetValue(bank, key, std::to_string(call));
    Journal(journal, key + "|" + std::to_string(call) + "|" + (ok ? "1" : "0"));
  }
  return 0;
}

int Read(const std::string& bank, const std::string& journal, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    for (int n = 1; n <= 100; n += 7) {
      const std::string key = "Keep" + std::to_string(n);
      if (Data::Query(bank, key) != "v" + std::to_string(n)) Journal(journal, "missing " + key);
    }
    Data::ClearCaches();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Platform::Testing::StopAtFileOperationFromEnvironment();
  Platform::Testing::PauseBeforeFromEnvironment();
  Platform::Testing::PretendComputerFromEnvironment();
  if (argc != 5) return 2;
  Data::InitDatabankAccess();
  const std::string role = argv[3];
  const int count = std::stoi(argv[4]);
  if (role == "reader") return Read(argv[1], argv[2], count);
  if (role.rfind("append", 0) == 0) return Append(argv[1], argv[2], role.substr(6), count);
  return Write(argv[1], argv[2], role, count);
}
