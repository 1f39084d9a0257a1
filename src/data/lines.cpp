// Line access: the entry on a given line of a databank, and the number of its lines, so that a
// caller can walk a databank without knowing its keys. Results are kept in the line cache and
// the line-count cache while the file keeps its stamp.

#include "common/platform.h"
#include "zav/text.h"
#include "zav/data.h"
#include "format/lines.h"
#include "data/scan.h"
#include "data/state.h"
#include "zav/log.h"

namespace Data {

namespace {

// The file's stamp when it is a non-empty databank file, otherwise nothing; `keeping`: the stamp
// under which what is read now may be kept (KeepingStamp).
bool ReadableStamp(const std::string& path, std::string& stamp, std::string& keeping) {
  if (path.empty() || path.back() == '\\') return false;
  const Platform::FileInfo info = Platform::Stat(path);
  if (!info.exists || info.length == 0) return false;
  stamp = StampOf(info);
  keeping = KeepingStamp(info);
  return true;
}

// Reads the whole file just opened into `bytes`, with room for the length the open saw, so
// that a large file is not copied from room to ever larger room. False when a read failed.
bool ReadOpened(Platform::File& file, Bytes& bytes) {
  return ReadWhole(file, bytes, file.Seen().exists ? file.Seen().length : -1);
}

void FillCount(const std::string& name, const std::string& stamp, int32_t count) {
  CountSlot& slot = State().countCache.NextSlot();
  slot.name = name;
  slot.stamp = stamp;
  slot.count = count;
}

// What one pass over the file found: lines read, whether the last was empty, the entry asked
// for (when `wanted` is a line that holds one) and the channel it was read on.
struct Pass {
  int32_t lines = 0;
  bool lastEmpty = false;
  bool found = false;
  TextPair entry;
  int channel = 0;
};

// Reads from the top until line `wanted` when it holds an entry, else to the end. A file that
// cannot be opened reads as one empty line.
Pass ReadLines(const std::string& path, int32_t wanted) {
  Pass pass;
  Platform::File file(path, Platform::File::Mode::Read);
  if (!file.IsOpen()) {
    pass.lines = 1;
    pass.lastEmpty = true;
    return pass;
  }
  pass.channel = file.Channel();
  ScratchBytes bytes;
  ReadOpened(file, *bytes);
  Layout::Lines lines((*bytes).View());
  std::string_view line;
  int64_t offset;
  while (lines.Next(line, offset)) {
    ++pass.lines;
    pass.lastEmpty = line.empty();
    const auto entry = pass.lines == wanted ? Layout::SplitEntryLine(line) : std::nullopt;
    if (entry) {
      pass.found = true;
      pass.entry = {std::string(entry->key), std::string(entry->value)};
      break;
    }
  }
  return pass;
}

}  // namespace

TextPair QueryByLineNumber(const std::string& name, int32_t lineNumber) {
  auto& s = State();
  const std::string path = ResolveDatabankPath(name);
  std::string stamp, keeping;
  if (!ReadableStamp(path, stamp, keeping)) return {};

  for (const LineSlot& slot : s.lineCache.slots) {
    if (slot.name == name && slot.stamp == stamp && slot.line == lineNumber) {
      if (s.logging) {
        Log::LogDatabankIO("Database " + name + " Query by linenumber [" +
                           Text::Number(lineNumber) + "] ==>> DeCached [" + slot.entry.first +
                           " = " + slot.entry.second + "]");
      }
      return slot.entry;
    }
  }

  const Pass pass = ReadLines(path, lineNumber);
  // A pass that read to the end counted every line, a final empty one included.
  if (!pass.found) FillCount(name, keeping, pass.lines);
  LineSlot& slot = s.lineCache.NextSlot();
  slot.name = name;
  slot.stamp = keeping;
  slot.line = lineNumber;
  slot.entry = pass.entry;
  if (s.logging) {
    Log::LogDatabankIO("Database " + name + " serial " + Text::Number(pass.channel) +
                       " QueryByLineNumber [" + Text::Number(lineNumber) + "] ==>> [" +
                       pass.entry.first + "=" + pass.entry.second + "]");
  }
  return pass.entry;
}

int32_t CountLines(const std::string& name) {
  auto& s = State();
  const std::string path = ResolveDatabankPath(name);
  std::string stamp, keeping;
  if (!ReadableStamp(path, stamp, keeping)) return 0;

  for (const CountSlot& slot : s.countCache.slots) {
    if (slot.name == name && slot.stamp == stamp) return slot.count;
  }

  const Pass pass = ReadLines(path, 0);
  const int32_t count = pass.lines - (pass.lastEmpty ? 1 : 0);
  FillCount(name, keeping, count);
  if (s.logging) {
    Log::LogDatabankIO("Database " + name + " serial " + Text::Number(pass.channel) +
                       "(number of lines) ==>> [" + Text::Number(count) + "]");
  }
  return count;
}

bool ForEachEntry(const std::string& name, const EntryVisitor& visit) {
  const std::string path = ResolveDatabankPath(name);
  std::string stamp, keeping;
  if (!ReadableStamp(path, stamp, keeping)) return false;
  Platform::File file(path, Platform::File::Mode::Read);
  if (!file.IsOpen()) return false;
  ScratchBytes bytes;
  const bool whole = ReadOpened(file, *bytes);
  file.Close();
  Layout::Lines lines((*bytes).View());
  std::string_view line;
  int64_t offset;
  for (int32_t number = 1; lines.Next(line, offset); ++number) {
    const auto entry = Layout::SplitEntryLine(line);
    if (entry && !(entry->key.empty() && entry->value.empty())) {
      visit(number, entry->key, entry->value);
    }
  }
  return whole;
}

}  // namespace Data
