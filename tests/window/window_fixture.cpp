/*
 * Lays out a small drive for window tests and reads its databank files back line by line. SetUp
 * writes the root databank, the other helpers rewrite files whole, and each lookup reads the file
 * afresh, so it sees what is on disk at that moment. The STATUS lookups take their path from the
 * root databank, which SetUp leaves without a STATUS entry, so one must be there first.
 */
#include "window_fixture.h"

#include <chrono>
#include <filesystem>
#include <sstream>

#include "common/platform.h"

namespace {

std::string TrimSpaces(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

bool LineHasKey(const std::string& line, const std::string& key) {
  const size_t equals = line.find('=');
  return equals != std::string::npos &&
         UpperAscii(TrimSpaces(line.substr(0, equals))) == UpperAscii(TrimSpaces(key));
}

std::string WithoutCr(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

void WindowTest::SetUp() {
  ZavTest::SetUp();
  MakeFolder("C:\\Temp");
  MakeFolder("C:\\ZAV");
  WriteBytes(kRoot, "Temporary path = C:\\Temp\r\nZAVC Settings = C:\\ZAV\\Settings\r\n");
}

void WindowTest::StorePulse(const std::string& pulse) {
  WriteBytes("C:\\Temp\\STATUS", "Pulse = " + pulse + "\r\n");
}

void WindowTest::AddRootEntry(const std::string& key, const std::string& value) {
  // The entry goes last and Stored takes the first match, so adding a key that is already there
  // does not change what Stored returns.
  WriteBytes(kRoot, ReadBytes(kRoot) + key + " = " + value + "\r\n");
}

std::string WindowTest::Stored(const std::string& path, const std::string& key) {
  std::istringstream lines(ReadBytes(path));
  for (std::string line; std::getline(lines, line);) {
    line = WithoutCr(line);
    // Both the key test and this cut use the first "=", so "K = a = b" yields "a = b".
    if (LineHasKey(line, key)) return TrimSpaces(line.substr(line.find('=') + 1));
  }
  return {};
}

std::string WindowTest::StatusValue(const std::string& key) {
  return Stored(Stored(kRoot, "STATUS"), key);
}

void WindowTest::ReplaceStatusValue(const std::string& key, const std::string& value) {
  const std::string path = Stored(kRoot, "STATUS");
  std::istringstream lines(ReadBytes(path));
  std::string bytes;
  bool replaced = false;
  for (std::string line; std::getline(lines, line);) {
    line = WithoutCr(line);
    // Only the first match changes, the line Stored would find; later duplicates are copied as
    // they stand.
    if (!replaced && LineHasKey(line, key)) {
      line = key + " = " + value;
      replaced = true;
    }
    bytes += line + "\r\n";
  }
  if (!replaced) bytes += key + " = " + value + "\r\n";
  WriteBytes(path, bytes);
  MoveStampOn(path);
}

// A rewrite of the same length within the same second keeps the file's stamp; readers then
// take their cached values. Moving the time on makes the change seen, as it is in real use.
void WindowTest::MoveStampOn(const std::string& path) {
  // The count lasts across calls, so two rewrites within one second still get different stamps:
  // the first lands 5 seconds ahead, the second 10.
  static int moves = 0;
  namespace fs = std::filesystem;
  const fs::path host = Platform::HostPath(path);
  std::error_code ec;
  fs::last_write_time(host, fs::last_write_time(host, ec) + std::chrono::seconds(5 * ++moves), ec);
}
