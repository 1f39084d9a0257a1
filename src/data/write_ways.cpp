// Finding a key's line for writing, appending a line and inscribing a value in place. The
// positions used for inscribing are the byte offsets that reading reported, so files with
// LF-only or CR-only line ends are written at the right place.

#include "common/platform.h"
#include "common/stopwatch.h"
#include "zav/text.h"
#include "data/image.h"
#include "data/scan.h"
#include "data/state.h"
#include "data/writing.h"
#include "zav/layout.h"

namespace Data {

namespace {

Platform::File OpenBank(const std::string& path, bool appends) {
  Platform::File file(path, appends ? Platform::File::Mode::ReadAppend
                                    : Platform::File::Mode::ReadWrite);
  if (!file.IsOpen()) file = Platform::File(path, Platform::File::Mode::Read);
  return file;
}

}  // namespace

// A rebuild holds the databank against writers while it copies, but Windows replaces no file
// that is open, not even by the program replacing it: the rebuild lets go of the databank just
// before its new file takes the place, and a write to the old file in that moment would be
// lost with it. The swap file stands until the new file is in place, so a handle opened while
// it stands is let go and opened again once the rebuild is over. A rebuild that began after
// the look finds this handle open and waits for it (see HoldDatabank).
bool LastWriteAppended(const std::string& path) { return State().lastAppended == path; }

void RememberWriteWay(const std::string& path, bool appended) {
  std::string& last = State().lastAppended;
  if (appended) {
    last = path;
  } else if (last == path) {
    last.clear();
  }
}

Platform::File OpenForSearch(const std::string& name, const std::string& path, bool& heldUp,
                             bool appends) {
  heldUp = false;
  Platform::File file = OpenBank(path, appends);
  Platform::Deadline deadline(Platform::WaitSeconds());
  while (file.IsOpen() && RebuildUnderWay(name)) {
    file.Close();
    // A living program that holds its swap file past the bound, or rebuilds that follow one
    // another for as long, keep the write out: it would go into a file about to be replaced.
    if (!AwaitRebuild(name) || deadline.Passed(Layout::kStaleAfterSeconds + 1)) {
      heldUp = true;
      return file;
    }
    file = OpenBank(path, appends);
  }
  return file;
}

KeyLine FindKeyLineIn(std::string_view text, const std::string_view key) {
  KeyLine result;
  Layout::Lines lines(text);
  std::string_view line;
  int64_t offset = 0;
  const Layout::KeyMatcher matcher(key);
  size_t equals = 0;
  while (lines.Next(line, offset)) {
    if (matcher.Matches(line, equals)) {
      result.found = true;
      result.storedValue = std::string(line.substr(equals + 1));
      result.fieldStart = offset + static_cast<int64_t>(equals) + 1;
      result.fieldWidth = static_cast<int64_t>(line.size() - equals - 1);
      return result;
    }
  }
  result.lastLineOpen = lines.LastLineOpen();
  return result;
}

KeyLine FindKeyLine(Platform::File& file, const std::string& path, const std::string& key) {
  KeyLine result;
  if (!file.IsOpen()) return result;
  if (FindLineThroughImage(Text::TrimView(path), file, key, result)) return result;
  ScratchBytes bytes;
  ReadWhole(file, *bytes, file.Seen().exists ? file.Seen().length : -1);
  return FindKeyLineIn((*bytes).View(), key);
}

namespace {

// The search may have caught another program's append half-way: a line that crosses a page
// of the file shows to a reader in two steps. So a last line that the search found open is
// looked at again just before the append, and once more a moment later, before it counts as
// really open (a program killed part-way through its line, or one that writes no line end).
bool LastLineStillOpen(Platform::File& file) {
  for (int look = 0; look < 2; ++look) {
    if (look > 0) Platform::Yield(1);
    const int64_t length = file.CurrentLength();
    char last = '\n';
    if (length <= 0 || file.ReadBytesAt(length - 1, &last, 1) != 1) return false;
    if (last == '\n' || last == '\r') return false;
  }
  return true;
}

}  // namespace

bool AppendEntryLine(Platform::File& searched, const std::string& path, const std::string& line,
                     bool endLastLineFirst, std::string* written) {
  if (endLastLineFirst && searched.IsOpen()) endLastLineFirst = LastLineStillOpen(searched);
  const std::string text = (endLastLineFirst ? "\r\n" : "") + line + "\r\n";
  if (written) *written = text;
  if (searched.IsOpen()) return searched.WriteAtEnd(text);
  Platform::File file(path, Platform::File::Mode::Append);
  return file.Write(text);
}

Inscribed InscribeField(Platform::File& file, const KeyLine& line, const std::string& field) {
  Inscribed result;
  // The bytes the search read stand for the field as it is in the file.
  const auto differs = [&](size_t i) {
    return i >= line.storedValue.size() || line.storedValue[i] != field[i];
  };
  size_t first = 0;
  while (first < field.size() && !differs(first)) ++first;
  size_t end = field.size();
  while (end > first && !differs(end - 1)) --end;
  // From the first differing byte to the last in one write: a program killed during it leaves
  // the old value or the new one, never a mix of several writes.
  const auto run = std::string_view(field).substr(first, end - first);
  if (!run.empty() && !file.WriteBytesAt(line.fieldStart + static_cast<int64_t>(first), run)) {
    return result;
  }
  // The log counts the bytes that differ, not the bytes of the one write.
  for (size_t i = first; i < end; ++i) result.bytes += differs(i) ? 1 : 0;
  result.ok = true;
  return result;
}

}  // namespace Data
