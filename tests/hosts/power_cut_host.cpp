// The tests' power cuts: what each file holds on the disk, as opposed to what it holds in the
// host's memory. A journaling file system (ext4, NTFS) writes its changes of names to its
// journal in the order made, but a file's data reaches the disk only when the file is synced
// or when the system gets round to it: after a power cut or a crash of the system a file may
// have lost what was written since its last sync, kept part of it, or kept its new length
// with zeros where the data never arrived. The recorder follows every file opened for writing
// through its renames and knows the bytes it held at its last sync; the states at a cut follow
// from that and from what the disk shows now.

#include <algorithm>

#include "hosts/test_hosts.h"
#include "zav/text.h"

namespace Platform {

namespace {

std::string Key(const std::string& path) { return Text::Upper(path); }

// The bytes of a file cut at the moment described by `what`.
std::string AtCut(const std::string& what, const std::string& durable, const std::string& now) {
  if (what == "lost") return durable;
  const size_t same = static_cast<size_t>(
      std::mismatch(durable.begin(), durable.begin() + std::min(durable.size(), now.size()),
                    now.begin())
          .first -
      durable.begin());
  if (what == "cut short") {
    const size_t kept = same + (now.size() - same) / 2;
    return now.substr(0, kept) + (durable.size() > kept ? durable.substr(kept) : std::string());
  }
  // Zero-filled: the old bytes where the file had them, zeros where it grew.
  std::string bytes = now.substr(0, same);
  for (size_t i = same; i < now.size(); ++i) bytes += i < durable.size() ? durable[i] : '\0';
  return bytes;
}

}  // namespace

// The file's bytes as the wrapped host shows them, read past the faults and the count of file
// operations.
std::string PowerCutHost::Current(const std::string& path) {
  FileInfo seen;
  const intptr_t handle = inner_.Open(path, File::Mode::Read, seen);
  std::string bytes;
  if (handle < 0) return bytes;
  char chunk[65536];
  for (int64_t got; (got = inner_.Read(handle, chunk, sizeof chunk)) > 0;) {
    bytes.append(chunk, static_cast<size_t>(got));
  }
  inner_.Close(handle);
  return bytes;
}

PowerCutHost::Record* PowerCutHost::RecordOf(intptr_t handle) {
  const auto found = handles_.find(handle);
  if (found == handles_.end()) return nullptr;
  const auto file = files_.find(found->second);
  return file == files_.end() ? nullptr : &file->second;
}

// Handles that wrote the file under `from` now write it under `to` (an empty `to`: a file no
// longer followed).
void PowerCutHost::Follow(const std::string& from, const std::string& to) {
  for (auto& [handle, key] : handles_) {
    if (key == from) key = to;
  }
}

void PowerCutHost::Opened(intptr_t handle, const std::string& path, File::Mode mode) {
  if (!recording_ || handle == -1) return;
  const std::string key = Key(path);
  const bool fresh = mode == File::Mode::CreateNew || mode == File::Mode::CreateExclusive;
  auto found = files_.find(key);
  if (found == files_.end()) {
    // Untouched since the recording began: on the disk as it stands (a new file holds nothing).
    files_[key] = Record{path, fresh ? std::string() : Current(path), false};
  } else if (fresh) {
    found->second.durable.clear();  // the truncation is a change of the journal's
  }
  handles_[handle] = key;
}

bool PowerCutHost::Written(intptr_t handle, bool written) {
  if (!recording_) return written;
  if (Record* record = RecordOf(handle)) record->dirty = true;
  return written;
}

bool PowerCutHost::Moved(bool moved, const std::string& from, const std::string& to) {
  if (!recording_ || !moved) return moved;
  const std::string source = Key(from);
  const std::string target = Key(to);
  if (source == target) {  // the same name in another case
    if (const auto found = files_.find(source); found != files_.end()) found->second.path = to;
    return moved;
  }
  Follow(target, std::string());  // a file replaced at `to` is gone from the names
  files_.erase(target);
  const auto found = files_.find(source);
  if (found == files_.end()) return moved;  // a file on the disk as it was: it stays so
  Record record = found->second;
  record.path = to;
  files_.erase(found);
  files_[target] = record;
  Follow(source, target);
  return moved;
}

intptr_t PowerCutHost::Open(const std::string& path, File::Mode mode, FileInfo& seen) {
  const intptr_t handle = inner_.Open(path, mode, seen);
  const bool reads = mode == File::Mode::Read || mode == File::Mode::ReadToCopy;
  if (!reads && mode != File::Mode::Hold) Opened(handle, path, mode);
  return handle;
}

// The lock's text is written as it is made, and never put on the disk.
intptr_t PowerCutHost::CreateLock(const std::string& path, std::string_view text, FileInfo& seen) {
  const intptr_t handle = inner_.CreateLock(path, text, seen);
  Opened(handle, path, File::Mode::CreateExclusive);
  Written(handle, true);
  return handle;
}

void PowerCutHost::Close(intptr_t handle) {
  if (recording_) handles_.erase(handle);
  inner_.Close(handle);
}

bool PowerCutHost::Write(intptr_t handle, std::string_view bytes) {
  return Written(handle, inner_.Write(handle, bytes));
}

bool PowerCutHost::WriteAt(intptr_t handle, int64_t position, std::string_view bytes) {
  return Written(handle, inner_.WriteAt(handle, position, bytes));
}

bool PowerCutHost::WriteAtEnd(intptr_t handle, std::string_view bytes) {
  return Written(handle, inner_.WriteAtEnd(handle, bytes));
}

bool PowerCutHost::Sync(intptr_t handle) {
  if (!inner_.Sync(handle)) return false;
  if (!recording_) return true;
  if (Record* record = RecordOf(handle)) {
    record->durable = Current(record->path);
    record->dirty = false;
  }
  return true;
}

bool PowerCutHost::Rename(const std::string& from, const std::string& to,
                          const AboutToMove& aboutToMove) {
  return Moved(inner_.Rename(from, to, aboutToMove), from, to);
}

bool PowerCutHost::Replace(const std::string& from, const std::string& to,
                           const AboutToMove& aboutToMove) {
  return Moved(inner_.Replace(from, to, aboutToMove), from, to);
}

bool PowerCutHost::ReplaceHeld(intptr_t handle, const std::string& path,
                               const std::string& newFile) {
  return Moved(inner_.ReplaceHeld(handle, path, newFile), newFile, path);
}

bool PowerCutHost::Delete(const std::string& path, const AboutToMove& aboutToMove) {
  if (!inner_.Delete(path, aboutToMove)) return false;
  if (recording_) {
    Follow(Key(path), std::string());
    files_.erase(Key(path));
  }
  return true;
}

void PowerCutHost::StartRecording() {
  files_.clear();
  handles_.clear();
  recording_ = true;
}

std::vector<Testing::DiskState> PowerCutHost::StatesAtCut() {
  std::vector<Testing::DiskState> states;
  for (const char* what : {"lost", "cut short", "zero-filled"}) {
    Testing::DiskState disk{what, {}};
    for (const auto& [key, record] : files_) {
      if (!record.dirty || !inner_.Stat(record.path).exists) continue;
      disk.files.emplace_back(record.path, AtCut(what, record.durable, Current(record.path)));
    }
    states.push_back(std::move(disk));
  }
  files_.clear();
  handles_.clear();
  recording_ = false;
  return states;
}

}  // namespace Platform
