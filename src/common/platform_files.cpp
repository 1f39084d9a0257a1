// Open files and their channels, the line reader, and the moves of files: the portable layer
// of file access over the current host.

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "common/platform.h"
#include "common/platform_host.h"

namespace Platform {

namespace {

struct FileState {
  std::vector<bool> channels = std::vector<bool>(1, true);  // channel 0 is never handed out
  bool lookOnly = false;
};

FileState& State() {
  static FileState state;
  return state;
}

int FirstUnused() {
  const auto& used = State().channels;
  for (size_t i = 1; i < used.size(); ++i) {
    if (!used[i]) return static_cast<int>(i);
  }
  return static_cast<int>(used.size());
}

int AcquireChannel() {
  auto& used = State().channels;
  const int channel = FirstUnused();
  if (static_cast<size_t>(channel) == used.size()) used.push_back(false);
  used[channel] = true;
  return channel;
}

void ReleaseChannel(int channel) {
  auto& used = State().channels;
  if (channel > 0 && static_cast<size_t>(channel) < used.size()) used[channel] = false;
}

bool Reads(File::Mode mode) {
  return mode == File::Mode::Read || mode == File::Mode::ReadHeld || mode == File::Mode::ReadToCopy;
}

bool Writes(File::Mode mode) { return !Reads(mode) && mode != File::Mode::Hold; }

// A file moved to `to`: where durable writes are asked for, its new name is put on the disk
// too (a rename that returned survives).
bool Moved(const std::string& to) {
  if (DurableWrites()) CurrentHost().SyncFolderOf(to);
  return true;
}

}  // namespace

void SetLookOnly(bool lookOnly) { State().lookOnly = lookOnly; }
bool LookOnly() { return State().lookOnly; }

// ---- File ----------------------------------------------------------------------------------

bool File::Admit(Mode mode) {
  if (LookOnly() && !Reads(mode)) return false;
  durable_ = Writes(mode) && DurableWrites();
  return true;
}

File::File(const std::string& path, Mode mode) {
  if (!Admit(mode)) return;
  handle_ = CurrentHost().Open(path, mode, seen_);
  mode_ = mode;
  if (handle_ != kClosed) channel_ = AcquireChannel();
}

// The lock's text is written as it is made, and never put on the disk: a lock that a power cut
// leaves empty is judged as one whose holder cannot be told.
File File::Lock(const std::string& path, std::string_view text) {
  File file;
  if (!file.Admit(Mode::CreateExclusive)) return file;
  file.handle_ = CurrentHost().CreateLock(path, text, file.seen_);
  file.mode_ = Mode::CreateExclusive;
  return file;
}

File::~File() { Close(); }

File::File(File&& other) noexcept
    : handle_(other.handle_),
      channel_(other.channel_),
      mode_(other.mode_),
      seen_(other.seen_),
      readFailed_(other.readFailed_),
      durable_(other.durable_) {
  other.handle_ = kClosed;
  other.channel_ = 0;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    channel_ = other.channel_;
    mode_ = other.mode_;
    seen_ = other.seen_;
    readFailed_ = other.readFailed_;
    durable_ = other.durable_;
    other.handle_ = kClosed;
    other.channel_ = 0;
  }
  return *this;
}

int64_t File::Read(char* buffer, int64_t size) { return ReadSome(std::nullopt, buffer, size); }

int64_t File::ReadBytesAt(int64_t position, char* buffer, int64_t size) {
  return ReadSome(position, buffer, size);
}

int64_t File::ReadSome(std::optional<int64_t> position, char* buffer, int64_t size) {
  if (!IsOpen()) return 0;
  const int64_t got = position ? CurrentHost().ReadAt(handle_, *position, buffer, size)
                               : CurrentHost().Read(handle_, buffer, size);
  if (got < 0) {
    readFailed_ = true;
    return 0;
  }
  return got;
}

bool File::Written(bool written) { return written && (!durable_ || Sync()); }

bool File::Write(std::string_view bytes) {
  return IsOpen() && Written(CurrentHost().Write(handle_, bytes));
}

bool File::WriteBytesAt(int64_t position, std::string_view bytes) {
  return IsOpen() && Written(CurrentHost().WriteAt(handle_, position, bytes));
}

bool File::WriteAtEnd(std::string_view bytes) {
  return IsOpen() && (mode_ == Mode::ReadWrite || mode_ == Mode::ReadAppend) &&
         Written(CurrentHost().WriteAtEnd(handle_, bytes));
}

bool File::TakeAccessOf(const File& model) {
  return IsOpen() && model.IsOpen() && CurrentHost().TakeAccess(handle_, model.handle_);
}

bool File::Sync() { return IsOpen() && CurrentHost().Sync(handle_); }

int64_t File::CurrentLength() const { return IsOpen() ? CurrentHost().LengthOf(handle_) : -1; }

File File::Pin() const {
  File pin;
  if (!IsOpen()) return pin;
  pin.handle_ = CurrentHost().Pin(handle_);
  pin.mode_ = Mode::Read;
  pin.seen_ = seen_;
  return pin;
}

File::Named File::StillAt(const std::string& path, FileInfo* named) const {
  FileInfo look;
  if (named) *named = {};
  if (!IsOpen()) return Named::No;
  const Named answer = CurrentHost().StillAt(handle_, path, look);
  if (named) *named = look;
  return answer;
}

void File::Close() {
  if (handle_ == kClosed) return;
  CurrentHost().Close(handle_);
  ReleaseChannel(channel_);
  handle_ = kClosed;
  channel_ = 0;
}

bool ReplaceHeldFile(File& held, const std::string& path, const std::string& newFile) {
  if (!held.IsOpen() || held.mode_ != File::Mode::Hold || LookOnly()) return false;
  if (!CurrentHost().ReplaceHeld(held.handle_, path, newFile)) return false;
  held.Close();
  return Moved(path);
}

int LowestFreeChannel() { return FirstUnused(); }

bool AppendToFile(const std::string& path, std::string_view bytes, bool sync) {
  File file(path, File::Mode::Append);
  return file.Write(bytes) && (!sync || file.Sync());
}

// ---- Moves ---------------------------------------------------------------------------------

bool RenameWithoutLock(const std::string& from, const std::string& to) {
  return !LookOnly() && CurrentHost().Rename(from, to, [] {}) && Moved(to);
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  return !LookOnly() && CurrentHost().Replace(from, to, [] {}) && Moved(to);
}

bool DeleteWithoutLock(const std::string& path) {
  return !LookOnly() && CurrentHost().Delete(path, [] {});
}

// ---- LineReader ----------------------------------------------------------------------------

namespace {

constexpr size_t kFirstChunk = 4 * 1024;
constexpr size_t kChunk = 64 * 1024;

// Reads up to `size` bytes of the file onto the end of `into`; the count read, 0 at the end.
// `rest` is how much of the file is left from the start of `into` as the open found it (-1:
// unknown). Room doubles as a string's does, but never past that rest: a line of hundreds of
// megabytes would otherwise hold up to three times its length while it moves.
int64_t AppendChunk(File& file, std::string& into, size_t size, int64_t rest) {
  const size_t old = into.size();
  if (into.capacity() < old + size) {
    size_t room = std::max(old + size, old * 2);
    if (rest >= 0) room = std::min(room, std::max(old + size, static_cast<size_t>(rest)));
    std::string grown;
    grown.reserve(room);
    grown.append(into);
    into.swap(grown);
  }
  into.resize(old + size);
  const int64_t got = file.Read(into.data() + old, static_cast<int64_t>(size));
  into.resize(old + static_cast<size_t>(got > 0 ? got : 0));
  return got > 0 ? got : 0;
}

// The first CR or LF at or after `from`, or the text's size. Searched in short windows with
// memchr: lines are short, and a file with only one kind of line end must not make every
// line search the rest of the buffer for the other kind.
size_t LineEnd(std::string_view text, size_t from) {
  constexpr size_t kWindow = 128;
  while (from < text.size()) {
    const char* begin = text.data() + from;
    const size_t size = std::min(kWindow, text.size() - from);
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', size));
    const size_t toLf = lf ? static_cast<size_t>(lf - begin) : size;
    const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', toLf));
    if (cr) return from + static_cast<size_t>(cr - begin);
    if (lf) return from + toLf;
    from += size;
  }
  return text.size();
}

}  // namespace

bool LineReader::Fill() {
  if (eof_) return false;
  if (pos_ > 0) {
    bufferStart_ += static_cast<int64_t>(pos_);
    buffer_.erase(0, pos_);
    searched_ -= std::min(searched_, pos_);
    pos_ = 0;
  }
  // Many readers stop near the top (the top entry of an interface file, an early key): the
  // first read takes a small block, the later ones large blocks.
  const size_t chunk = (bufferStart_ == 0 && buffer_.empty()) ? kFirstChunk : kChunk;
  const int64_t rest = file_.Seen().exists ? file_.Seen().length - bufferStart_ : -1;
  if (AppendChunk(file_, buffer_, chunk, rest) == 0) eof_ = true;
  return !eof_;
}

bool LineReader::Next(std::string_view& line, int64_t& offset) {
  for (;;) {
    if (pendingCr_) {
      // A CR ended the previous line; a LF right after it belongs to the same line end.
      if (pos_ >= buffer_.size() && !Fill()) {
        pendingCr_ = false;
        return false;
      }
      if (buffer_[pos_] == '\n') ++pos_;
      pendingCr_ = false;
    }
    // A long line is searched once: the bytes already searched hold no line end.
    const size_t end = LineEnd(buffer_, std::max(pos_, searched_));
    searched_ = end;
    if (end < buffer_.size()) {
      offset = bufferStart_ + static_cast<int64_t>(pos_);
      line = std::string_view(buffer_).substr(pos_, end - pos_);
      if (buffer_[end] == '\r') {
        pos_ = end + 1;
        pendingCr_ = true;
      } else {
        pos_ = end + 1;
      }
      return true;
    }
    if (!Fill()) {
      if (pos_ >= buffer_.size()) return false;
      offset = bufferStart_ + static_cast<int64_t>(pos_);
      line = std::string_view(buffer_).substr(pos_);
      pos_ = buffer_.size();
      lastLineOpen_ = true;
      return true;
    }
  }
}

bool ReadLines(const std::string& path, const std::function<void(std::string_view line)>& line) {
  File file(path, File::Mode::Read);
  if (!file.IsOpen()) return false;
  LineReader reader(file);
  std::string_view text;
  for (int64_t offset; reader.Next(text, offset);) line(text);
  return true;
}

std::string ReadFileFrom(const std::string& path, int64_t offset) {
  File file(path, File::Mode::Read);
  std::string bytes;
  for (int64_t at = std::max<int64_t>(offset, 0);;) {
    const size_t old = bytes.size();
    bytes.resize(old + kChunk);
    const int64_t got = file.ReadBytesAt(at, bytes.data() + old, static_cast<int64_t>(kChunk));
    bytes.resize(old + static_cast<size_t>(got));
    if (got == 0) return bytes;
    at += got;
  }
}

}  // namespace Platform
