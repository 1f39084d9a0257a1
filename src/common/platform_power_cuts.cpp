// The tests' power cuts: what each file holds on the disk, as opposed to what it holds in the
// host's memory. A journaling file system (ext4, NTFS) writes its changes of names to its
// journal in the order made, but a file's data reaches the disk only when the file is synced
// or when the system gets round to it: after a power cut or a crash of the system a file may
// have lost what was written since its last sync, kept part of it, or kept its new length
// with zeros where the data never arrived. The recorder follows every file opened for writing
// through its renames and knows the bytes it held at its last sync; the states at a cut follow
// from that and from what the disk shows now.

#include <algorithm>
#include <map>

#include "common/platform.h"
#include "common/platform_faults.h"
#include "common/platform_host.h"
#include "zav/text.h"

namespace Platform {

namespace {

struct Record {
  std::string path;     // where the file stands now
  std::string durable;  // its bytes on the disk, as of its last sync
  bool dirty = false;   // written since then
};

struct PowerCutState {
  bool recording = false;
  std::map<std::string, Record> files;      // by the path upper-cased
  std::map<intptr_t, std::string> handles;  // open writing handles: the key of their file
};

PowerCutState& State() {
  static PowerCutState state;
  return state;
}

std::string Key(const std::string& path) { return Text::Upper(path); }

// The file's bytes as the host shows them, read past the tests' faults and the count of file
// operations.
std::string Current(const std::string& path) {
  FileInfo seen;
  const intptr_t handle = Host::Open(path, File::Mode::Read, seen);
  std::string bytes;
  if (handle < 0) return bytes;
  char chunk[65536];
  for (int64_t got; (got = Host::Read(handle, chunk, sizeof chunk)) > 0;) {
    bytes.append(chunk, static_cast<size_t>(got));
  }
  Host::Close(handle);
  return bytes;
}

Record* RecordOf(intptr_t handle) {
  auto& state = State();
  const auto found = state.handles.find(handle);
  if (found == state.handles.end()) return nullptr;
  const auto file = state.files.find(found->second);
  return file == state.files.end() ? nullptr : &file->second;
}

// Handles that wrote the file under `from` now write it under `to` (an empty `to`: a file no
// longer followed).
void Follow(const std::string& from, const std::string& to) {
  for (auto& [handle, key] : State().handles) {
    if (key == from) key = to;
  }
}

// The bytes of a file cut at the moment described by `what`.
std::string AtCut(const std::string& what, const std::string& durable, const std::string& now) {
  if (what == "lost") return durable;
  const size_t same =
      static_cast<size_t>(std::mismatch(durable.begin(), durable.begin() +
                                                             std::min(durable.size(), now.size()),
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

namespace PowerCuts {

void Opened(intptr_t handle, const std::string& path, File::Mode mode) {
  auto& state = State();
  if (!state.recording) return;
  const std::string key = Key(path);
  const bool fresh = mode == File::Mode::CreateNew || mode == File::Mode::CreateExclusive;
  auto found = state.files.find(key);
  if (found == state.files.end()) {
    // Untouched since the recording began: on the disk as it stands (a new file holds nothing).
    state.files[key] = Record{path, fresh ? std::string() : Current(path), false};
  } else if (fresh) {
    found->second.durable.clear();  // the truncation is a change of the journal's
  }
  state.handles[handle] = key;
}

void Written(intptr_t handle) {
  if (!State().recording) return;
  if (Record* record = RecordOf(handle)) record->dirty = true;
}

void Synced(intptr_t handle) {
  if (!State().recording) return;
  if (Record* record = RecordOf(handle)) {
    record->durable = Current(record->path);
    record->dirty = false;
  }
}

void Closing(intptr_t handle) {
  if (State().recording) State().handles.erase(handle);
}

void Moved(const std::string& from, const std::string& to) {
  auto& state = State();
  if (!state.recording) return;
  const std::string source = Key(from);
  const std::string target = Key(to);
  if (source == target) {  // the same name in another case
    if (const auto found = state.files.find(source); found != state.files.end()) {
      found->second.path = to;
    }
    return;
  }
  Follow(target, std::string());  // a file replaced at `to` is gone from the names
  state.files.erase(target);
  const auto found = state.files.find(source);
  if (found == state.files.end()) return;  // a file on the disk as it was: it stays so
  Record record = found->second;
  record.path = to;
  state.files.erase(found);
  state.files[target] = record;
  Follow(source, target);
}

void Deleted(const std::string& path) {
  auto& state = State();
  if (!state.recording) return;
  Follow(Key(path), std::string());
  state.files.erase(Key(path));
}

}  // namespace PowerCuts

namespace Testing {

void StartPowerCutRecording() {
  auto& state = State();
  state = PowerCutState();
  state.recording = true;
}

std::vector<DiskState> DiskStatesAtPowerCut() {
  auto& state = State();
  std::vector<DiskState> states;
  for (const char* what : {"lost", "cut short", "zero-filled"}) {
    DiskState disk{what, {}};
    for (const auto& [key, record] : state.files) {
      if (!record.dirty || !Host::Stat(record.path).exists) continue;
      disk.files.emplace_back(record.path, AtCut(what, record.durable, Current(record.path)));
    }
    states.push_back(std::move(disk));
  }
  state = PowerCutState();
  return states;
}

}  // namespace Testing

}  // namespace Platform
