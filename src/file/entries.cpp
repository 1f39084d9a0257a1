// Writing and reading interface-file entries. An entry is a header line that begins with
// "---" and the lines of its text; readers know entries only by a line's first three
// characters, so any line that begins with "---" starts a new entry.

#include "common/platform.h"
#include "data/scan.h"
#include "zav/text.h"
#include "file/copies.h"
#include "file/entry_format.h"
#include "zav/file.h"
#include "file/state.h"
#include "zav/log.h"

namespace File {

namespace {

const std::string kHeaderHead = "--- Entry by VOK Default on ";

// The top entry's text. Reading stops at the second separator line; the rest of the file is
// never read.
std::string TopEntryText(Platform::File& file) {
  Platform::LineReader lines(file);
  return Layout::ReadTopEntry(lines).text;
}

std::string LineEndAfter(char last) { return last == '\n' ? "" : last == '\r' ? "\n" : "\r\n"; }

// What ends a line left open at the end of the file `appending` has open (an entry cut short by
// a full disk), so that the next header does not join it. Looked at inside the writers' turn:
// no other writer can be adding to the line then. A file as this program's last entry left it
// ends with its line end; otherwise the last byte is read through the appending handle's file
// (no look up of the name again), or, where a host cannot open it so, by the name.
std::string OpenLineEnd(const std::string& path, const Platform::File& appending) {
  const Platform::FileInfo& seen = appending.Seen();
  const auto& s = State();
  if (seen.exists && (seen.length == 0 ||
                      (seen.identity == s.endedIdentity && seen.length == s.endedLength))) {
    return {};
  }
  Platform::File file = appending.Pin();
  if (!file.IsOpen() || !seen.exists) file = Platform::File(path, Platform::File::Mode::Read);
  const int64_t length = seen.exists ? seen.length : file.Seen().length;
  char last = '\n';
  if (!file.IsOpen() || length <= 0 || file.ReadBytesAt(length - 1, &last, 1) != 1) return {};
  return LineEndAfter(last);
}

}  // namespace

bool WriteInterfaceEntry(std::string& path, const std::string& text) {
  const Platform::OneCall call;
  if (Text::TrimView(text).empty() || Text::TrimView(path).empty()) return false;
  path = ResolveInterfacePath(path);
  if (!EntryTextProblem(text).empty()) return false;
  const std::string fraction = Log::SecondFraction(Platform::Timer());
  WritersTurn turn = TakeWritersTurn(path);
  Platform::File file;
  std::string lineEnd;
  if (!turn.refused) {
    file = Platform::File(path, Platform::File::Mode::Append);
    if (file.IsOpen()) lineEnd = OpenLineEnd(path, file);
  }
  const std::string entry =
      lineEnd + kHeaderHead + Log::DateTimeText() + fraction + "\r\n" + text + "\r\n";
  const bool written = file.Write(entry);
  // Cut short (a full disk): the entry is ended at once if a little room is left, so that the
  // next header does not join its last line.
  if (!written && file.IsOpen()) file.Write("\r\n");
  auto& s = State();
  const bool known = written && file.Seen().exists;
  s.endedIdentity = known ? file.Seen().identity : 0;
  s.endedLength = known ? file.Seen().length + static_cast<int64_t>(entry.size()) : -1;
  const std::string channel = ChannelText(file);
  file.Close();
  EndWritersTurn(turn, path);
  if (State().logging) {
    // The header's fraction, but the date and time read again.
    LogUse("Wrote down (" + path + "," + channel + "):\r\n " + kHeaderHead + Log::DateTimeText() +
           fraction + "| " + text);
  }
  return written;
}

std::string ReadInterfaceFile(std::string& path) {
  Platform::FileInfo seen;
  return ReadInterfaceFile(path, seen);
}

std::string ReadInterfaceFile(std::string& path, Platform::FileInfo& seen) {
  seen = {};
  if (Text::TrimView(path).empty()) return {};
  path = ResolveInterfacePath(path);
  // A missing file does not open and an empty one has no line: both read as the empty text,
  // without a separate look at the file first (the spy reads at every pulse).
  Platform::File file(path, Platform::File::Mode::Read);
  if (!file.IsOpen()) return {};
  seen = file.Seen();
  const std::string text = TopEntryText(file);
  const int channel = file.Channel();
  file.Close();
  if (State().logging && !text.empty()) {
    LogUse("Read (" + path + "," + ChannelText(channel) + "): [" + text + "]");
  }
  return text;
}

}  // namespace File
