// Consuming the top entry of an interface file: the file moves to a swap copy in the module's
// temporary folder, everything from the second separator line on is copied back, and the swap
// copy is deleted. A writer that appends meanwhile creates a new file at the path; the copied
// entries then follow its entry.

#include <cstdio>

#include "common/platform.h"
#include "zav/text.h"
#include "file/entry_format.h"
#include "zav/file.h"
#include "file/state.h"

namespace File {

namespace {

struct Channels {
  std::string swap, file;  // as the log text quotes them
};

std::string Hex(int32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(value));
  return buffer;
}

// The file without its top entry: every line from the second separator line on, each followed
// by CR LF. Past that line the rest is taken whole and only its line ends are looked at.
std::string RestAfterTopEntry(Platform::File& file, int64_t length) {
  Platform::LineReader reader(file);
  std::string_view line;
  int64_t offset;
  int separators = 0;
  while (reader.Next(line, offset)) {
    if (!IsSeparatorLine(line) || ++separators < 2) continue;
    std::string rest;
    rest.reserve(static_cast<size_t>(length) + 3);  // room for all of it: read without copies
    rest.append(line).append("\r\n");
    reader.ReadRest(rest);
    Text::UseCrLfLineEnds(rest);
    return rest;
  }
  return {};
}

// True when the file holds a beginning of `copy` and nothing else: what a copy-back that
// stopped half-way leaves behind when no other program has written to the path.
bool HoldsOnlyPartOf(const std::string& path, const std::string& copy) {
  Platform::File file(path, Platform::File::Mode::Read);
  if (!file.IsOpen()) return false;
  std::string bytes(copy.size() + 1, '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const int64_t n = file.Read(bytes.data() + got, static_cast<int64_t>(bytes.size() - got));
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got <= copy.size() && copy.compare(0, got, bytes, 0, got) == 0;
}

// The copy-back failed: the swap copy, which still holds every entry, returns to the path.
// Whatever stands there is ours and goes first; when another program's entry stands there too,
// both files stay as they are rather than lose it.
void PutSwapCopyBack(const std::string& path, const std::string& swap, const std::string& copy) {
  if (Platform::Stat(path).exists) {
    if (!HoldsOnlyPartOf(path, copy)) return;
    Platform::DeleteFile(path);
  }
  Platform::RenameFile(swap, path);
}

// Copies all but the top entry from the swap copy back to the path, then deletes the swap
// copy. True when the top entry has left the file.
bool CopyBack(const std::string& path, const std::string& swap, int64_t length,
              Channels& channels) {
  Platform::File source(swap, Platform::File::Mode::Read);
  channels.swap = ChannelText(source);
  Platform::File target(path, Platform::File::Mode::Append);  // a new, empty interface file
  channels.file = ChannelText(target);
  const std::string rest = RestAfterTopEntry(source, length);
  const bool copied = source.IsOpen() && !source.ReadFailed() && target.Write(rest);
  target.Close();
  source.Close();
  if (!copied) {
    PutSwapCopyBack(path, swap, rest);
    return false;
  }
  Platform::DeleteFile(swap);
  return true;
}

}  // namespace

bool RemoveTopEntry(std::string& path) {
  Platform::Randomize(Platform::Timer());
  path = ResolveInterfacePath(path);
  const Platform::FileInfo info = Platform::Stat(path);
  if (!info.exists || info.length == 0) return false;
  const std::string swap = MakeSwapCopyName(path);
  Channels channels;
  bool removed = false;
  if (Platform::RenameFile(path, swap)) {
    removed = CopyBack(path, swap, info.length, channels);
  } else {
    // Nothing was opened; both files are quoted with the channel they would have got.
    channels.swap = channels.file = ChannelText(Platform::LowestFreeChannel());
  }
  if (State().logging) {
    LogUse("Deleted top entry from " + path + "," + channels.swap + ", swap " + swap + "," +
           channels.file);
  }
  return removed;
}

void DeleteTopEntry(std::string& path) { RemoveTopEntry(path); }

std::string MakeSwapCopyName(const std::string& path) {
  const std::string head = State().tempFolder + "\\VOK." + Platform::StoredName(path) + ".";
  for (int32_t attempt = 1;; ++attempt) {
    const int32_t random = Text::RoundToInt32(Platform::Random() * 4095).value_or(0);
    const std::string name = head + Hex(attempt) + "." + Hex(random) + ".TMP";
    if (!Platform::Stat(name).exists) return name;
  }
}

}  // namespace File
