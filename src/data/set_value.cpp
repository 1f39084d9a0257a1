// SetValue writes one key into a databank the cheapest way that keeps the file valid: a new
// key is appended, a value that fits the old one's field is inscribed in place, anything else
// (a longer value, a removal) rebuilds the file through its swap file. Every write that
// reached the file is remembered in the write cache so that Query can answer without reading.

#include "common/platform.h"
#include "common/stopwatch.h"
#include "zav/text.h"
#include "zav/data.h"
#include "data/image.h"
#include "data/state.h"
#include "data/writing.h"
#include "zav/layout.h"
#include "zav/log.h"

namespace Data {

namespace {

// What one SetValue did, for the write cache and the finishing log texts.
struct Outcome {
  std::string methods;
  std::string written;  // the value as written (padded when inscribed)
  bool ok = true;       // false: the databank was not changed as asked
  int bankChannel = 0;
  int swapChannel = 0;
  int32_t inscribed = 0;
  // What went into the file in place: `bytes` at `at` (-1: nothing, or a rebuild), in the file
  // as the open found it (`opened`).
  int64_t at = -1;
  std::string bytes;
  Platform::FileInfo opened;
  // The file at the path as the look after the write found it (`exists` false: not looked at,
  // or the host's look told no stamp): the stamp the write cache takes.
  Platform::FileInfo after;
};

void StandardMethod(Outcome& out, const std::string& name, const std::string& path,
                    const std::string& key, const std::string& value) {
  out.methods += "Doesn't fit in or is empty (using standard method). ";
  const Rebuilt rebuilt = RebuildWithout(name, path, key, value);
  out.ok = rebuilt.ok;
  out.bankChannel = rebuilt.bankChannel;
  out.swapChannel = rebuilt.swapChannel;
}

void Inscribe(Outcome& out, Platform::File& bank, const KeyLine& line, const std::string& value) {
  out.methods += "Inscribing. ";
  if (static_cast<int64_t>(value.size()) < line.fieldWidth) {
    out.written.append(static_cast<size_t>(line.fieldWidth) - value.size(), ' ');
    out.methods += "String enlarged (to " + Text::Number(line.fieldWidth) + " bytes). ";
  }
  const Inscribed inscribed = InscribeField(bank, line, out.written);
  out.ok = inscribed.ok;
  out.inscribed = inscribed.bytes;
  out.at = line.fieldStart;
  out.bytes = out.written;
}

// A value longer than the key's old field does not fit in place.
bool NeedsRebuild(const KeyLine& line, const std::string& value) {
  return !Text::SameText(line.storedValue, value) &&
         static_cast<int64_t>(value.size()) > line.fieldWidth;
}

// A key already in the file: nothing to do when it holds the value, otherwise inscribe when
// the value fits the old field, else rebuild (with the file closed, so it can be moved).
void Overwrite(Outcome& out, const std::string& name, const std::string& path,
               const std::string& key, const std::string& value, Platform::File& bank,
               const KeyLine& line) {
  if (Text::SameText(line.storedValue, value)) {
    out.methods = " Value already recorded. Aborting write.";
    return;
  }
  out.methods += "Overwriting existant. ";
  if (NeedsRebuild(line, value)) {
    bank.Close();
    StandardMethod(out, name, path, key, value);
  } else {
    Inscribe(out, bank, line, value);
  }
}

// A full disk may cut an append short, and the part that landed ("Price=100" of
// "Price=1000000") would read as a value that nobody wrote. Blanks written over it in place,
// where the disk needs no new room, leave an entry that holds no value. Only a line whose text
// is the start of this value is taken for the cut one.
void BlankCutAppend(const std::string& path, const std::string& key, const std::string& value) {
  Platform::File bank(path, Platform::File::Mode::ReadWrite);
  const KeyLine line = FindKeyLine(bank, path, key);
  if (!line.found || line.storedValue.size() >= value.size() ||
      value.compare(0, line.storedValue.size(), line.storedValue) != 0) {
    return;
  }
  InscribeField(bank, line, std::string(static_cast<size_t>(line.fieldWidth), ' '));
}

// Whether this process wrote this value of the key into the file as it is now; that is logged.
// Most writes change a value, and no slot holds it: those spare the stamp.
bool AlreadyWritten(const std::string& path, const std::string& key, const std::string& value) {
  auto& s = State();
  if (!HoldsValue(s.writeCache, path, key, value)) return false;
  const std::string_view wanted = value;
  const Platform::FileInfo info = Platform::Stat(path);
  ValueSlot* hit = info.exists ? FindValue(s.writeCache, path, StampOf(info), key, &wanted) : nullptr;
  if (hit && !StillHolds(*hit, path, info, key)) hit = nullptr;
  if (hit && s.logging) {
    Log::LogDatabankIO("Database " + Text::Trim(path) + " Set [" + Text::Trim(key) +
                       "] ==>> DeCached from write cache [" + Text::Trim(hit->value) +
                       "] value already recorded");
  }
  return hit != nullptr;
}

void Finish(const Outcome& out, const std::string& name, const std::string& path,
            const std::string& key) {
  auto& s = State();
  const Platform::FileInfo after = out.after.exists ? out.after : Platform::Stat(path);
  if (out.ok && out.at >= 0) {
    WroteThroughImage(Text::TrimView(path), out.opened, out.at, out.bytes, after);
  } else {
    ForgetImage(path);
  }
  if (out.ok) {
    ForgetValue(path, key);
    ValueSlot& slot = s.writeCache.NextSlot();
    slot.path = Text::Trim(path);
    slot.stamp = after.exists ? StampOf(after) : std::string();
    slot.key = key;
    slot.value = out.written;
    // Another program's write of the same length in the moment of this one would keep the
    // stamp: the slot is held against the file until that moment has passed.
    slot.settled = false;
  }
  if (!s.logging) return;
  Log::LogDatabankIO("Database " + name + " serial " + Text::Number(out.bankChannel) + " Set [" +
                     key + "], [" + out.written + "]");
  Log::LogDatabankIO(" Methods: " + out.methods + (out.ok ? "" : "Write failed. "));
  Log::LogDatabankIO(" Swap serial " + Text::Number(out.swapChannel) + " Set");
  Log::LogDatabankIO(" Bytes inscribed " + Text::Number(out.inscribed));
}

// How often a write goes again after it found that its file was being replaced meanwhile.
// Writers that rebuild one databank all the time (four of them, each write a longer value)
// find another rebuild under way after eight waits often enough; each attempt waits for one.
constexpr int kWriteAttempts = 64;

struct Placed {
  bool mayBeLost = false;  // written into a file that another one may have replaced
};

// Whether a write that went into `bank` may be lost: a rebuild of the databank stands, or the
// path names another file now. A program on another computer, or of the other host kind on
// this one, does not see this program's hold on the file; this look after the write is what
// keeps its write from going out with the old file. The look at the name also tells the
// file's stamp after the write (`after`), which a network folder would otherwise be asked for
// once more.
bool MayBeLost(const std::string& name, const std::string& path, const Platform::File& bank,
               Platform::FileInfo& after) {
  return RebuildUnderWay(name) || bank.StillAt(path, &after) == Platform::File::Named::No;
}

// A rebuild that a living program holds stands in the way: nothing is written in place, where
// the rebuild would drop it. The key is looked for all the same, so that a value that needs a
// rebuild goes the standard way, under the swap-file lock, and the log tells how it went.
void RefuseInPlace(Outcome& out, const std::string& name, const std::string& path,
                   const std::string& key, const std::string& value) {
  Platform::File bank(path, Platform::File::Mode::Read);
  const KeyLine line = FindKeyLine(bank, path, key);
  if (line.found && (Text::SameText(line.storedValue, value) || NeedsRebuild(line, value))) {
    Overwrite(out, name, path, key, value, bank, line);
    return;
  }
  out.methods += line.found ? "Overwriting existant. Inscribing. " : "Appending. ";
  out.ok = false;
}

// Appends or inscribes the value (or rebuilds when it does not fit), as SetValue does after the
// write-cache check. Where the file system cannot tell one file from another (sshfs), the
// append or inscribing takes the rebuild's lock for its moment instead of looking afterwards.
Placed WriteInPlace(Outcome& out, const std::string& name, const std::string& path,
                    const std::string& key, const std::string& value) {
  Placed placed;
  Platform::File guard;
  // A missing file opens neither way; it is then created by the append, unless a dead
  // program's swap file holds it (then it comes back first, or the write is refused).
  bool heldUp = false;
  const bool appends = LastWriteAppended(path);
  Platform::File bank = OpenForSearch(name, path, heldUp, appends);
  if (!heldUp && !bank.IsOpen() && !Platform::Stat(path).exists) {
    heldUp = !AwaitMissingDatabank(name);
    if (!heldUp) bank = OpenForSearch(name, path, heldUp, appends);
  }
  // Told by what the open saw, so that a local write pays no look more.
  if (!heldUp && bank.Seen().remote && bank.Seen().identity == 0) {
    bank.Close();
    guard = TakeWritersLock(name, path);
    bank = OpenForSearch(name, path, heldUp, appends);
  }
  if (heldUp) {
    RefuseInPlace(out, name, path, key, value);
    ReleaseWritersLock(guard, name);
    return placed;
  }
  const KeyLine line = FindKeyLine(bank, path, key);
  out.opened = bank.Seen();
  RememberWriteWay(path, !line.found);
  if (line.found) {
    if (NeedsRebuild(line, value)) ReleaseWritersLock(guard, name);
    Overwrite(out, name, path, key, value, bank, line);
  } else {
    out.methods += "Appending. ";
    // A search that could not read to the end may have missed the key: a line appended
    // behind the key's old one would never be read.
    out.ok = !bank.ReadFailed() &&
             AppendEntryLine(bank, path, key + "=" + value, line.lastLineOpen, &out.bytes);
    out.at = bank.IsOpen() ? out.opened.length : -1;
  }
  placed.mayBeLost =
      out.ok && bank.IsOpen() && !guard.IsOpen() && MayBeLost(name, path, bank, out.after);
  // Where the look told no stamp, it is taken once the file is closed (Windows sets a file's
  // time as its handle closes).
  bank.Close();
  if (!out.ok && !line.found) BlankCutAppend(path, key, value);
  ReleaseWritersLock(guard, name);
  return placed;
}

}  // namespace

bool SpillsIntoOtherEntries(const std::string& key, const std::string& value) {
  return key.find_first_of("\r\n=") != std::string::npos ||
         value.find_first_of("\r\n") != std::string::npos;
}

std::string OnOneLine(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

bool TrySetValue(const std::string& name, const std::string& key, const std::string& value) {
  const Platform::OneCall call;
  // A program that only looks changes no databank: not the start-up's write-back, not the
  // pulse's default, not the removal of an entry that has no value.
  if (Platform::LookOnly()) return false;
  if (Text::TrimView(name).empty() || Text::TrimView(key).empty()) return false;
  auto& s = State();
  if (SpillsIntoOtherEntries(key, value)) {
    if (s.logging) {
      Log::LogDatabankIO("Database " + name + " Set [" + OnOneLine(key) +
                         "] ==>> REFUSED: line break or \"=\" would add other entries");
    }
    return false;
  }
  const std::string path = ResolveDatabankPath(name);
  if (path.empty() || path.back() == '\\') return false;

  Outcome out;
  out.written = value;
  if (Text::TrimView(value).empty()) {
    out.methods = "Removing. ";
    StandardMethod(out, name, path, key, value);
    Finish(out, name, path, key);
    return out.ok;
  }

  if (AlreadyWritten(path, key, value)) return true;

  Platform::Deadline deadline(Platform::WaitSeconds());
  for (int attempt = 1;; ++attempt) {
    const Placed placed = WriteInPlace(out, name, path, key, value);
    if (!placed.mayBeLost) break;
    if (attempt == kWriteAttempts || deadline.Passed(Layout::kStaleAfterSeconds + 1)) {
      out.ok = false;  // not known to have been kept: not reported as written
      break;
    }
    // The value went into a file that a rebuild was replacing: once the rebuild is over the
    // write goes again, and finds the value already recorded when the rebuild carried it over.
    // A rebuild that a living program holds past the bound may yet drop it: not written.
    if (!AwaitRebuild(name)) {
      out.ok = false;
      break;
    }
    out = Outcome{};
    out.written = value;
  }
  Finish(out, name, path, key);
  return out.ok;
}

void SetValue(const std::string& name, const std::string& key, const std::string& value) {
  TrySetValue(name, key, value);
}

bool TryRemoveEntry(const std::string& name, const std::string& key) {
  const Platform::OneCall call;
  if (State().logging)
    Log::LogDatabankIO("Database " + name + " serial 0 RemoveEntry [" + key + "]");
  return TrySetValue(name, key, "");
}

void RemoveEntry(const std::string& name, const std::string& key) { TryRemoveEntry(name, key); }

}  // namespace Data
