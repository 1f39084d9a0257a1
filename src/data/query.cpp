// Query: the read of one key, answered from the write cache or the read cache while the file
// keeps its stamp, otherwise by reading the file from the top to the key's first line.

#include "common/platform.h"
#include "common/stopwatch.h"
#include "zav/text.h"
#include "zav/data.h"
#include "format/lines.h"
#include "data/image.h"
#include "data/scan.h"
#include "data/state.h"
#include "data/writing.h"
#include "zav/log.h"

namespace Data {

namespace {

struct Found {
  bool found = false;
  std::string value;
  int channel = 0;  // 0: no file was opened
  bool ended = false;  // the entry's line has its line end: no writer is still adding to it
  bool settled = false;  // read once any later change would change the file's stamp
};

// Reads the whole file, into its image's buffer when the file may be kept as an image, and
// finds the key's first entry line.
Found ReadKey(const std::string& path, const Platform::FileInfo& info, const std::string& key) {
  Found result;
  // Judged before the read: a change unseen in the stamp can only come before this moment,
  // and then the read sees it.
  result.settled = Platform::ChangeWouldShow(info);
  Platform::File file(path, Platform::File::Mode::Read);
  if (!file.IsOpen()) return result;
  result.channel = file.Channel();
  const std::string trimmedPath = Text::Trim(path);
  // The file opened may be another than the one looked at (another program put it in place
  // meanwhile): what the open saw of it goes with its bytes.
  const Platform::FileInfo& seen = file.Seen().exists ? file.Seen() : info;
  if (seen.length != info.length || seen.modified != info.modified ||
      seen.modifiedNs != info.modifiedNs || seen.identity != info.identity) {
    result.settled = false;
  }
  // The image of this state of the file tells where the key's line stands, when it cannot
  // answer by itself (a key whose line holds no value).
  KeyLine line;
  if (FindValueThroughImage(trimmedPath, file, key, line, result.ended)) {
    result.found = line.found;
    result.value = Text::Trim(line.storedValue);
    return result;
  }
  ScratchBytes scratch;
  Bytes* image = ImageBuffer(trimmedPath, seen);
  Bytes& bytes = image ? *image : *scratch;
  const bool whole = ReadWhole(file, bytes, seen.length);
  if (image && whole) KeepImage(trimmedPath, seen, result.settled, file);
  file.Close();

  std::string_view field;
  result.found = Layout::FindFirstEntry(bytes.View(), key, field);
  if (result.found) {
    result.value = Text::Trim(field);
    // The field runs to its line's end: a line end after it means that no writer is still
    // adding to the line. A read cut short tells nothing.
    const std::string_view text = bytes.View();
    result.ended = whole && field.data() + field.size() < text.data() + text.size();
  }
  return result;
}

// The answer of the databank's image, when it has one of the file as it is now: given as the
// read of the file would give it, on the channel that the file would have been opened on.
bool AnswerFromImage(const std::string& path, const Platform::FileInfo& info,
                     const std::string& key, Found& result) {
  const ImageAnswer answer = AskImage(Text::TrimView(path), info, key);
  if (answer.kind != ImageAnswer::kFound && answer.kind != ImageAnswer::kNotFound) return false;
  result.found = answer.kind == ImageAnswer::kFound;
  result.value = std::string(answer.value);
  result.settled = true;  // images answer only then
  result.channel = Platform::LowestFreeChannel();
  return true;
}

void LogDeCached(const std::string& name, const std::string& key, const char* cache,
                 std::string_view value) {
  Log::LogDatabankIO("Database " + Text::Trim(name) + " Query [" + Text::Trim(key) +
                     "] ==>> DeCached from " + cache + " cache [" + std::string(value) + "]");
}

}  // namespace

// A cached answer taken once any later change would change the stamp holds while the stamp
// does; one cached in the moment of a change (a write of the same length in that moment keeps
// the stamp) is held against the file until the moment has passed.
bool StillHolds(ValueSlot& slot, const std::string& path, const Platform::FileInfo& info,
                const std::string& key) {
  if (slot.settled) return true;
  const Found found = ReadKey(path, info, key);
  const auto cached = Text::TrimView(slot.value);
  if (found.found ? found.value != cached : !cached.empty()) return false;
  slot.settled = found.settled;
  return true;
}

namespace {

// A databank found missing may come back at once: a rebuild's lock stands, or the name is
// there again (a rebuild put it in place since the look).
bool MayComeBack(const std::string& name, const std::string& path) {
  return RebuildLockStands(name) || Platform::ExactFileExists(path);
}

// Query's answer from one look at the databank. With `vanished` given, a databank found missing
// (at the look or at the open) that may come back sets it and answers nothing, logging nothing.
std::string Ask(const std::string& name, const std::string& key, bool* vanished) {
  auto& s = State();
  const std::string path = ResolveDatabankPath(name);
  const Platform::FileInfo info = path.empty() ? Platform::FileInfo{} : Platform::Stat(path);
  if (!info.exists) {
    if (vanished && !path.empty() && MayComeBack(name, path)) {
      *vanished = true;
      return {};
    }
    if (s.logging) {
      Log::LogDatabankIO("Database " + Text::Trim(name) + " serial  Query [" + Text::Trim(key) +
                         "] ==>> DATABANK NOT FOUND!!");
    }
    return {};
  }

  const std::string& stamp = StampOf(info);
  ValueSlot* hit = FindValue(s.writeCache, path, stamp, key);
  if (hit && StillHolds(*hit, path, info, key)) {
    const auto value = Text::TrimView(hit->value);
    if (s.logging) LogDeCached(name, key, "write", value);
    return std::string(value);
  }
  hit = FindValue(s.readCache, path, stamp, key);
  if (hit && StillHolds(*hit, path, info, key)) {
    const auto value = Text::TrimView(hit->value);
    if (s.logging) LogDeCached(name, key, "read", value);
    return std::string(value);
  }
  if (info.length == 0) return {};

  Found found;
  if (!AnswerFromImage(path, info, key, found)) found = ReadKey(path, info, key);
  if (!found.channel && vanished && MayComeBack(name, path)) {
    *vanished = true;
    return {};
  }
  // The stamp taken before the read goes with what was read: a change made while reading
  // then shows as a new stamp and the next Query reads again.
  std::string readStamp = stamp;
  bool settled = found.settled;
  if (found.found && found.value.empty() && found.ended) {
    // An entry with an empty value stands for no value: it is removed from the file. One
    // that meets the end of the file may be a long write that has not all arrived yet.
    RemoveEntry(name, key);
    readStamp = CurrentStamp(path);
    settled = false;
  }
  ValueSlot& slot = s.readCache.NextSlot();
  slot.path = Text::Trim(path);
  slot.stamp = readStamp;
  slot.settled = settled;
  slot.key = Text::Trim(key);
  slot.value = found.value;
  if (s.logging) {
    Log::LogDatabankIO("Database " + Text::Trim(name) + " serial " +
                       (found.channel ? Text::Number(found.channel) : std::string()) + " Query [" +
                       Text::Trim(key) + "] ==>> [" + found.value + "]");
  }
  return std::move(found.value);
}

}  // namespace

// A rebuild puts the new databank in place by one rename, but sshfs renames over a file that
// its own mount holds open in two steps: the name may be missing for that moment while the
// rebuild's lock stands. The answer then waits for the rebuild (up to the wait's bound) and
// looks again, as it does when the name is back by the time the lock is looked at. A databank
// missing with no lock standing costs a look at the lock and one at its exact name more.
// No Platform::OneCall: an answer from the cache costs one look, which holding the folder
// would only add to.
std::string Query(const std::string& name, const std::string& key) {
  if (name.empty() || key.empty()) return {};
  bool vanished = false;
  std::string value = Ask(name, key, &vanished);
  if (!vanished) return value;
  Platform::Deadline deadline(Platform::WaitSeconds());
  while (vanished && AwaitRebuild(name) && !deadline.Passed()) {
    vanished = false;
    value = Ask(name, key, &vanished);
  }
  return vanished ? Ask(name, key, nullptr) : value;
}

std::string KeyOfLine(std::string_view line) { return Layout::KeyOfLine(line); }

std::string ValueOfLine(std::string_view line) { return Layout::ValueOfLine(line); }

}  // namespace Data
