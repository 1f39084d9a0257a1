// The file systems behind the host's folders, as /proc/self/mountinfo tells them: which files
// lie on a file system shared over a network (whose time stamps come from another computer's
// clock and may be cached by this one), and what each mount is.

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <map>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/platform_posix.h"

namespace Platform::Posix {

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
      out += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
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
    unsigned major = 0, minor = 0;
    const char* end = device.data() + device.size();
    const auto first = std::from_chars(device.data(), device.data() + colon, major);
    const auto second = std::from_chars(device.data() + colon + 1, end, minor);
    if (first.ec != std::errc() || second.ec != std::errc() || second.ptr != end) continue;
    mount.device = makedev(major, minor);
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

namespace {

// What a network client must be told so that this computer sees another's changes at once:
// no cached attributes, names or absent names, no cached file contents, writes sent before
// they return. Shown nowhere but on the client's command line.
struct ClientRule {
  const char* type;
  const char* program;
  std::vector<std::string> needed;
};

const ClientRule kRules[] = {
    {"fuse.sshfs", "sshfs",
     {"dir_cache=no", "attr_timeout=0", "entry_timeout=0", "negative_timeout=0", "sshfs_sync",
      "direct_io"}},
    {"fuse.glusterfs", "glusterfs",
     {"--attribute-timeout=0", "--entry-timeout=0", "--negative-timeout=0",
      "--direct-io-mode=enable", "--fopen-keep-cache=false"}},
};

std::vector<std::string> Arguments(const std::string& process) {
  std::ifstream in("/proc/" + process + "/cmdline", std::ios::binary);
  std::vector<std::string> args;
  for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
  return args;
}

// The command line of the client program that serves the mount point, if this computer shows
// it; empty otherwise.
std::vector<std::string> ClientOf(const MountSeen& mount, const char* program) {
  DIR* proc = opendir("/proc");
  if (!proc) return {};
  std::vector<std::string> found;
  while (const dirent* entry = readdir(proc)) {
    const std::string process = entry->d_name;
    if (process.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto args = Arguments(process);
    if (args.empty() || args[0].substr(args[0].rfind('/') + 1) != program) continue;
    if (std::find(args.begin(), args.end(), mount.point) != args.end()) {
      found = args;
      break;
    }
  }
  closedir(proc);
  return found;
}

// The options a client was given: each "-o a,b" (or "-oa,b") split at its commas, and every
// argument as it stands.
std::vector<std::string> OptionsOf(const std::vector<std::string>& args) {
  std::vector<std::string> options(args.begin(), args.end());
  for (size_t i = 0; i < args.size(); ++i) {
    std::string list;
    if (args[i] == "-o" && i + 1 < args.size()) list = args[i + 1];
    if (args[i].size() > 2 && args[i].rfind("-o", 0) == 0) list = args[i].substr(2);
    std::istringstream parts(list);
    for (std::string part; std::getline(parts, part, ',');) options.push_back(part);
  }
  return options;
}

std::string Joined(const std::vector<std::string>& parts, const char* between) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
  return text;
}

}  // namespace

std::string MountProblem(const MountSeen& mount) {
  for (const ClientRule& rule : kRules) {
    if (mount.type != rule.type) continue;
    const auto args = ClientOf(mount, rule.program);
    if (args.empty()) return {};  // not shown on this computer: nothing to judge by
    const auto options = OptionsOf(args);
    std::vector<std::string> missing;
    for (const std::string& option : rule.needed) {
      if (std::find(options.begin(), options.end(), option) == options.end()) missing.push_back(option);
    }
    if (missing.empty()) return {};
    const bool sshfs = std::string(rule.program) == "sshfs";
    return mount.point + " is " + rule.program + " (" + mount.source + ") mounted without " +
           Joined(missing, ",") + ": changes made on other computers could go unseen here and " +
           "be lost; mount it with " + (sshfs ? "-o " + Joined(rule.needed, ",") : Joined(rule.needed, " "));
  }
  return {};
}

namespace {

// What is known of one device, judged once: its mount, and from it whether other computers
// write there, whether file numbers tell files apart, and why writes there are refused.
struct DeviceFacts {
  bool network = false;
  bool keepsIdentity = true;
  std::optional<std::string> problem;  // judged on first asking: it looks at the processes
  std::optional<MountSeen> mount;
};

// Looked at on every look at a file: the last device asked for is kept at hand.
struct DevicesState {
  std::map<uint64_t, DeviceFacts> known;
  uint64_t lastDevice = ~uint64_t{0};
  DeviceFacts* last = nullptr;
};

DeviceFacts& FactsOf(uint64_t device) {
  static DevicesState state;
  if (state.last && device == state.lastDevice) return *state.last;
  auto found = state.known.find(device);
  if (found == state.known.end()) {
    DeviceFacts facts;
    facts.mount = MountOfDevice(device);
    facts.network = facts.mount && facts.mount->network;
    facts.keepsIdentity = !facts.mount || KeepsIdentity(*facts.mount);
    found = state.known.emplace(device, std::move(facts)).first;
  }
  state.lastDevice = device;
  state.last = &found->second;
  return found->second;
}

}  // namespace

std::string DeviceProblem(uint64_t device) {
  DeviceFacts& facts = FactsOf(device);
  if (!facts.problem) facts.problem = facts.network ? MountProblem(*facts.mount) : std::string();
  return *facts.problem;
}

bool DeviceKeepsIdentity(uint64_t device) { return FactsOf(device).keepsIdentity; }

bool NetworkDevice(uint64_t device) { return FactsOf(device).network; }

}  // namespace Platform::Posix
