// The file systems behind the host's folders, as /proc/self/mountinfo tells them: which files
// lie on a file system shared over a network (whose time stamps come from another computer's
// clock and may be cached by this one), and what each mount is.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/platform_host.h"

namespace Platform::Host {

namespace {

// File systems whose files other computers may write. FUSE file systems are counted among
// them: most are network clients (sshfs, GlusterFS), and a local one only pays a slower trust.
bool NetworkType(const std::string& type) {
  static const char* const kNetwork[] = {"nfs",   "nfs4", "cifs",   "smb3", "smbfs", "9p",
                                         "ceph",  "afs",  "lustre", "gpfs", "glusterfs",
                                         "ncpfs", "fuse", "fuseblk"};
  if (type.rfind("fuse.", 0) == 0) return true;
  for (const char* known : kNetwork) {
    if (type == known) return true;
  }
  return false;
}

// mountinfo escapes blanks and a few more bytes as \ooo.
std::string Unescaped(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    const std::string digits = field.substr(i + 1, 3);
    if (field[i] == '\\' && digits.size() == 3 &&
        digits.find_first_not_of("01234567") == std::string::npos) {
      out += static_cast<char>(std::stoi(digits, nullptr, 8));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::vector<MountSeen> ReadMounts() {
  std::vector<MountSeen> mounts;
  std::ifstream in("/proc/self/mountinfo");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point, options, field;
    if (!(fields >> id >> parent >> device >> root >> point >> options)) continue;
    while (fields >> field && field != "-") {
    }
    MountSeen mount;
    fields >> mount.type >> mount.source >> mount.superOptions;
    const size_t colon = device.find(':');
    if (colon == std::string::npos) continue;
    mount.device = makedev(std::stoul(device.substr(0, colon)), std::stoul(device.substr(colon + 1)));
    mount.point = Unescaped(point);
    mount.source = Unescaped(mount.source);
    mount.options = options;
    mount.network = NetworkType(mount.type);
    mounts.push_back(std::move(mount));
  }
  return mounts;
}

struct MountsState {
  std::vector<MountSeen> mounts;
  bool read = false;
  uint64_t lastDevice = ~uint64_t{0};
  bool lastNetwork = false;
};

MountsState& Mounts() {
  static MountsState state;
  return state;
}

// The last mount listed for the device: a later mount over the same device stands above.
const MountSeen* FindDevice(uint64_t device) {
  auto& s = Mounts();
  const MountSeen* found = nullptr;
  for (const MountSeen& mount : s.mounts) {
    if (mount.device == device) found = &mount;
  }
  return found;
}

}  // namespace

std::optional<MountSeen> MountOfDevice(uint64_t device) {
  auto& s = Mounts();
  if (!s.read || !FindDevice(device)) {
    // A device not seen yet may have been mounted since the list was read.
    s.mounts = ReadMounts();
    s.read = true;
  }
  const MountSeen* mount = FindDevice(device);
  if (!mount) return std::nullopt;
  return *mount;
}

bool KeepsIdentity(const MountSeen& mount) { return mount.type != "fuse.sshfs"; }

bool DeviceKeepsIdentity(uint64_t device) {
  const auto mount = MountOfDevice(device);
  return !mount || KeepsIdentity(*mount);
}

bool NetworkDevice(uint64_t device) {
  auto& s = Mounts();
  if (device != s.lastDevice) {
    const auto mount = MountOfDevice(device);
    s.lastNetwork = mount && mount->network;
    s.lastDevice = device;
  }
  return s.lastNetwork;
}

}  // namespace Platform::Host
