// The names of the files the system makes beside its databanks and interface files, when they
// count as abandoned and what becomes of them: rules on names and facts only, touching no file
// and asking nothing of the host. See zav/layout.h.

#include "zav/layout.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "zav/root.h"
#include "zav/text.h"

namespace Layout {

namespace {

const char* const kSwapHead = "MEB.";
const char* const kCopyHead = "VOK.";
const char* const kTmpEnd = ".TMP";
const char* const kAsideEnd = ".OLD";
const char* const kFreshEnd = ".MEB.TMP";
const char* const kLockEnd = ".LCK";
const char* const kInMakingEnd = ".lock";
const char* const kDeletingEnd = ".DEL";

std::string Hex(uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(value));
  return buffer;
}

bool IsHex(std::string_view text) {
  return !text.empty() &&
         text.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
}

bool IsDecimal(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool HasHead(std::string_view name, std::string_view head) {
  return name.size() >= head.size() && Text::EqualNoCase(name.substr(0, head.size()), head);
}

bool HasEnd(std::string_view name, std::string_view end) {
  return name.size() >= end.size() && Text::EqualNoCase(name.substr(name.size() - end.size()), end);
}

// The owner of "VOK.<file>.<hex>.<hex>.TMP" without its ".TMP": <file>, or nothing.
std::optional<std::string> CopyOwner(std::string_view name) {
  name.remove_prefix(std::string_view(kCopyHead).size());
  const size_t second = name.rfind('.');
  if (second == std::string_view::npos || second == 0 || !IsHex(name.substr(second + 1))) {
    return std::nullopt;
  }
  const size_t first = name.rfind('.', second - 1);
  if (first == std::string_view::npos || first == 0 ||
      !IsHex(name.substr(first + 1, second - first - 1))) {
    return std::nullopt;
  }
  return std::string(name.substr(0, first));
}

// The owner of "<owner>.<pid><end>", the process ID told by `isNumber`: <owner>, or nothing.
std::optional<std::string> ProcessOwner(std::string_view name, std::string_view end,
                                        bool (*isNumber)(std::string_view)) {
  if (!HasEnd(name, end)) return std::nullopt;
  name.remove_suffix(end.size());
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || !isNumber(name.substr(dot + 1))) {
    return std::nullopt;
  }
  return std::string(name.substr(0, dot));
}

// `name` without `head` at its start and `end` at its end.
std::string_view Between(std::string_view name, std::string_view head, std::string_view end) {
  return name.substr(head.size(), name.size() - head.size() - end.size());
}

}  // namespace

std::string SwapParent(const std::string& databankName) {
  if (databankName == ZAV::kRootDatabank) return "Root";
  const size_t last = databankName.rfind('\\');
  const std::string folder =
      last == std::string::npos ? std::string() : databankName.substr(0, last);
  const size_t before = folder.rfind('\\');
  const std::string parent = before == std::string::npos ? folder : folder.substr(before + 1);
  return parent.empty() ? "Root" : parent;
}

std::string SwapFileName(const std::string& databankName, const std::string& fileName) {
  return kSwapHead + SwapParent(databankName) + "." + fileName + kTmpEnd;
}

std::string SwapCopyName(const std::string& fileName, uint32_t counter, uint32_t random) {
  return kCopyHead + fileName + "." + Hex(counter) + "." + Hex(random) + kTmpEnd;
}

std::string AsideName(const std::string& newFile) { return newFile + kAsideEnd; }

std::string FreshDatabankName(const std::string& databankPath) { return databankPath + kFreshEnd; }

std::string WritersLockName(const std::string& fileName) { return kCopyHead + fileName + kLockEnd; }

std::string LockInMakingName(const std::string& lock, uint64_t pid) {
  return lock + "." + std::to_string(pid) + kInMakingEnd;
}

std::string DeletingName(const std::string& file, uint64_t pid) {
  char number[32];
  std::snprintf(number, sizeof number, "%llX", static_cast<unsigned long long>(pid));
  return file + "." + number + kDeletingEnd;
}

Parsed Parse(const std::string& fileName) {
  const std::string_view name = fileName;
  // The hosts' own names go first: they stand beside a file of any kind, a lock or a swap copy
  // included, and carry its whole name.
  if (auto owner = ProcessOwner(name, kInMakingEnd, IsDecimal)) {
    return {Kind::kLockInMaking, std::move(*owner)};
  }
  if (auto owner = ProcessOwner(name, kDeletingEnd, IsHex)) {
    return {Kind::kDeleting, std::move(*owner)};
  }
  if (HasHead(name, kCopyHead)) {
    if (HasEnd(name, kLockEnd) && name.size() > 8) {
      return {Kind::kWritersLock, std::string(Between(name, kCopyHead, kLockEnd))};
    }
    const bool aside = HasEnd(name, std::string(kTmpEnd) + kAsideEnd);
    const std::string_view end = aside ? ".TMP.OLD" : kTmpEnd;
    if (aside || HasEnd(name, kTmpEnd)) {
      if (const auto owner = CopyOwner(name.substr(0, name.size() - end.size()))) {
        return {aside ? Kind::kAsideCopy : Kind::kSwapCopy, *owner};
      }
    }
    return {};
  }
  // A swap file is told first: "MEB.<parent>.<file>.TMP" with a file name that ends in ".MEB"
  // would read either way, and swap files are what the temporary folder holds.
  if (HasHead(name, kSwapHead) && HasEnd(name, kTmpEnd) && name.size() > 8 &&
      Between(name, kSwapHead, kTmpEnd).find('.') != std::string_view::npos) {
    return {Kind::kSwapFile, std::string(Between(name, kSwapHead, kTmpEnd))};
  }
  if (HasEnd(name, kFreshEnd) && name.size() > std::string_view(kFreshEnd).size()) {
    return {Kind::kFreshDatabank, std::string(Between(name, "", kFreshEnd))};
  }
  return {};
}

bool IsLeftoverOf(const std::string& leftoverName, const std::string& givenName) {
  const Parsed parsed = Parse(leftoverName);
  const std::string file = givenName.substr(givenName.rfind('\\') + 1);
  switch (parsed.kind) {
    case Kind::kOther:
      return false;
    case Kind::kSwapFile:
      return Text::EqualNoCase(leftoverName, SwapFileName(givenName, file));
    default:
      return Text::EqualNoCase(parsed.owner, file);
  }
}

bool SwapWaitOver(double waitedSeconds) { return waitedSeconds > kStaleAfterSeconds; }

bool SwapCopyStale(int64_t modified, int64_t now) {
  return modified < now - static_cast<int64_t>(kStaleAfterSeconds);
}

Leftover FactsOf(Kind kind, const Looked& looked, Holder holder, int64_t now,
                 double waitedSeconds) {
  Leftover leftover;
  if (!looked.exists) return leftover;
  leftover.kind = kind;
  leftover.link = looked.link;
  leftover.holder = holder;
  leftover.empty = looked.length == 0 && holder == Holder::kNone;
  leftover.stale = kind == Kind::kSwapFile ? SwapWaitOver(waitedSeconds)
                                           : SwapCopyStale(looked.modified, now);
  return leftover;
}

Recovery RecoveryOf(const Leftover& leftover) {
  if (leftover.link && leftover.kind != Kind::kOther) return Recovery::kRemove;
  switch (leftover.kind) {
    case Kind::kSwapFile:
      if (leftover.holder == Holder::kDead) return Recovery::kRemove;
      if (leftover.holder == Holder::kNone && leftover.empty) return Recovery::kRemove;
      if (leftover.holder == Holder::kAlive || !leftover.stale) return Recovery::kLeave;
      return Recovery::kRestore;
    case Kind::kSwapCopy:
      return leftover.stale ? Recovery::kRestore : Recovery::kLeave;
    case Kind::kAsideCopy:
      return Recovery::kRestore;
    case Kind::kFreshDatabank:
      return Recovery::kRemove;
    case Kind::kWritersLock:
      if (leftover.holder == Holder::kDead) return Recovery::kRemove;
      if (leftover.holder == Holder::kUnknown && leftover.stale) return Recovery::kRemove;
      return Recovery::kLeave;
    case Kind::kLockInMaking:
    case Kind::kDeleting:
    case Kind::kOther:
      break;
  }
  return Recovery::kLeave;
}

RestoreStep RestoreStepOf(bool fileStands, bool fileLacksEntries) {
  if (!fileStands) return RestoreStep::kPutBack;
  return fileLacksEntries ? RestoreStep::kAppendLacking : RestoreStep::kDiscard;
}

}  // namespace Layout
