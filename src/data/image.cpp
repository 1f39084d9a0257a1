#include "data/image.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "zav/text.h"
#include "format/lines.h"
#include "data/state.h"
#include "data/writing.h"

namespace Data {

namespace {

Images& All() { return State().images; }

// FNV-1a over the upper-cased bytes: keys match without regard to case.
uint32_t HashNoCase(std::string_view key) {
  uint32_t hash = 2166136261u;
  for (const char c : key) {
    hash ^= static_cast<unsigned char>(Text::UpperChar(c));
    hash *= 16777619u;
  }
  return hash;
}

// The line that starts at `at` in the image's bytes, line end excluded.
std::string_view LineAt(const Image& image, uint32_t at) {
  const std::string_view text = image.bytes.View().substr(at);
  return text.substr(0, std::min(text.find_first_of("\r\n"), text.size()));
}

// The entry line of the index entry, taken apart (every entry's line holds "=").
Layout::EntryLine EntryOf(const Image& image, const ImageEntry& e) {
  return Layout::SplitEntryLine(LineAt(image, e.lineAt)).value_or(Layout::EntryLine{});
}

// The entry of the key's first line, or nullptr.
const ImageEntry* Find(const Image& image, std::string_view key, uint32_t hash) {
  const size_t mask = image.table.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const uint32_t slot = image.table[at];
    if (slot == 0) return nullptr;
    const ImageEntry& e = image.entries[slot - 1];
    if (e.hash == hash && Text::EqualNoCase(EntryOf(image, e).key, key)) return &e;
  }
}

size_t TablePlaces(size_t entries) {
  size_t places = 16;
  while (places < entries * 2) places *= 2;
  return places;
}

// Puts entry number i, of the key `key`, in the table, unless an earlier line of its key is
// there: the first line of a key wins.
void Place(Image& image, size_t i, std::string_view key) {
  const ImageEntry& e = image.entries[i];
  const size_t mask = image.table.size() - 1;
  for (size_t at = e.hash & mask;; at = (at + 1) & mask) {
    const uint32_t slot = image.table[at];
    if (slot == 0) {
      image.table[at] = static_cast<uint32_t>(i + 1);
      return;
    }
    const ImageEntry& other = image.entries[slot - 1];
    if (other.hash == e.hash && Text::EqualNoCase(EntryOf(image, other).key, key)) return;
  }
}

// Adds the entry lines of the image's bytes from `from` on, in the order of the file.
void IndexFrom(Image& image, size_t from) {
  const std::string_view text = image.bytes.View();
  Layout::Lines lines(text.substr(from));
  std::string_view line;
  int64_t offset = 0;
  const size_t first = image.entries.size();
  while (lines.Next(line, offset)) {
    const auto entry = Layout::SplitEntryLine(line);
    if (!entry) continue;
    image.entries.push_back({static_cast<uint32_t>(from + static_cast<size_t>(offset)),
                             HashNoCase(entry->key)});
  }
  size_t placeFrom = first;
  if (image.table.size() < TablePlaces(image.entries.size())) {
    image.table.assign(TablePlaces(image.entries.size()), 0);
    placeFrom = 0;
  }
  for (size_t i = placeFrom; i < image.entries.size(); ++i) {
    Place(image, i, EntryOf(image, image.entries[i]).key);
  }
}

// Parses the image once: every entry line in the order of the file, the first line of each
// key in the table.
void Index(Image& image) {
  image.entries.clear();
  image.table.clear();
  IndexFrom(image, 0);
  // The room a growing list leaves over is given back: it would count against the budget.
  if (image.entries.capacity() > image.entries.size() + image.entries.size() / 4) {
    image.entries.shrink_to_fit();
  }
  image.indexed = true;
}

// Drops the least recently used images, other than `current` as long as others hold memory,
// until all of them together fit the budget.
void KeepWithinBudget(Image& current) {
  auto& slots = All().slots;
  for (;;) {
    size_t total = 0;
    Image* oldest = nullptr;
    for (Image& image : slots) {
      total += image.Footprint();
      if (&image == &current || image.Footprint() == 0) continue;
      if (!oldest || image.lastUse < oldest->lastUse) oldest = &image;
    }
    if (total <= All().budget) return;
    (oldest ? *oldest : current).Drop();
  }
}

Image* Held(std::string_view path) {
  for (Image& image : All().slots) {
    if (!image.path.empty() && image.path == path) return &image;
  }
  return nullptr;
}

bool Matches(const Image& image, const Platform::FileInfo& info) {
  return image.valid && image.modified == info.modified && image.length == info.length &&
         image.modifiedNs == info.modifiedNs && image.identity == info.identity;
}

}  // namespace

ImageAnswer AskImage(std::string_view path, const Platform::FileInfo& info, std::string_view key) {
  ImageAnswer answer;
  Image* image = Held(path);
  if (!image || !Matches(*image, info)) return answer;
  if (!image->settled) {
    // Read in the moment of a change, which a later write could share unseen: once that moment
    // has passed, the next read makes an image that holds.
    if (Platform::ChangeWouldShow(info)) image->valid = false;
    return answer;
  }
  image->lastUse = ++All().uses;
  if (!image->indexed) {
    Index(*image);
    KeepWithinBudget(*image);
    if (!image->indexed) return answer;  // too big to keep
  }
  const std::string_view wanted = Text::TrimView(key);
  const ImageEntry* e = Find(*image, wanted, HashNoCase(wanted));
  if (!e) {
    answer.kind = ImageAnswer::kNotFound;
  } else {
    answer.value = EntryOf(*image, *e).value;
    answer.kind = answer.value.empty() ? ImageAnswer::kReadFile : ImageAnswer::kFound;
  }
  return answer;
}

Bytes* ImageBuffer(std::string_view path, const Platform::FileInfo& info) {
  // Offsets into an image are 32 bits.
  const size_t most = std::min<size_t>(All().budget, UINT32_MAX);
  if (info.length < 0 || static_cast<size_t>(info.length) > most) return nullptr;
  Image* image = Held(path);
  if (!image) {
    auto& slots = All().slots;
    image = &slots[0];
    for (Image& candidate : slots) {
      if (candidate.path.empty()) {
        image = &candidate;
        break;
      }
      if (candidate.lastUse < image->lastUse) image = &candidate;
    }
    image->Drop();
    image->path = std::string(path);
  }
  image->valid = false;
  image->indexed = false;
  image->pin = Platform::File();
  image->lastUse = ++All().uses;
  return &image->bytes;
}

void KeepImage(std::string_view path, const Platform::FileInfo& info, bool settled,
               const Platform::File& from) {
  Image* image = Held(path);
  if (!image) return;
  // Only where writes use the index: a small file is scanned, and its miss pays no open.
  if (info.identity != 0 && info.length >= kIndexForWritesFrom) image->pin = from.Pin();
  image->modified = info.modified;
  image->length = info.length;
  image->modifiedNs = info.modifiedNs;
  image->identity = info.identity;
  image->settled = settled;
  image->valid = image->bytes.View().size() == static_cast<size_t>(info.length);
  KeepWithinBudget(*image);
}

namespace {

// The line at `at` as the file holds it now, `length` bytes as the image knows it (a write in
// place never changes a line's length); false when the file holds no such line there now.
// `ended`: the line has its line end.
bool ReadLineAgain(Platform::File& bank, int64_t at, size_t length, std::string& line,
                   bool& ended) {
  line.resize(length + 1);
  const int64_t got = bank.ReadBytesAt(at, line.data(), static_cast<int64_t>(length) + 1);
  if (got < static_cast<int64_t>(length)) return false;
  ended = got > static_cast<int64_t>(length);
  if (ended && line[length] != '\r' && line[length] != '\n') return false;
  line.resize(length);
  return true;
}

// The key's first entry line in the image, read afresh from the file: the image tells where
// it stands, the file what it holds. False when the file holds another line there.
bool LineFromIndex(Image& image, Platform::File& bank, std::string_view key, KeyLine& line,
                   bool& ended) {
  const std::string_view wanted = Text::TrimView(key);
  const ImageEntry* e = Find(image, wanted, HashNoCase(wanted));
  line = KeyLine{};
  if (!e) {
    const std::string_view text = image.bytes.View();
    line.lastLineOpen = !text.empty() && text.back() != '\n' && text.back() != '\r';
    return true;
  }
  std::string fresh;
  size_t equals = 0;
  if (!ReadLineAgain(bank, e->lineAt, LineAt(image, e->lineAt).size(), fresh, ended) ||
      !Layout::KeyMatcher(key).Matches(fresh, equals)) {
    return false;
  }
  line.found = true;
  line.storedValue = fresh.substr(equals + 1);
  line.fieldStart = static_cast<int64_t>(e->lineAt + equals + 1);
  line.fieldWidth = static_cast<int64_t>(fresh.size() - equals - 1);
  return true;
}

// The image of this very file as the open found it, indexed; nullptr when there is none.
Image* IndexedImageOf(std::string_view path, const Platform::File& file) {
  const Platform::FileInfo& seen = file.Seen();
  if (!file.IsOpen() || !seen.exists || seen.identity == 0) return nullptr;
  Image* image = Held(path);
  if (!image || !image->indexed || !Matches(*image, seen)) return nullptr;
  // Read in the moment of a change, the stamp may be shared by another file several rebuilds
  // later with the same identity, unless the file read is still held open.
  if (!image->settled && !image->pin.IsOpen()) return nullptr;
  image->lastUse = ++All().uses;
  return image;
}

}  // namespace

bool FindLineThroughImage(std::string_view path, Platform::File& bank, std::string_view key,
                          KeyLine& line) {
  const Platform::FileInfo& seen = bank.Seen();
  if (!bank.IsOpen() || !seen.exists || seen.identity == 0) return false;
  bool ended = false;
  if (Image* image = IndexedImageOf(path, bank)) return LineFromIndex(*image, bank, key, line, ended);
  if (seen.length < kIndexForWritesFrom) return false;
  // Read whole into the image, searched as a scan would search it, and indexed for the next
  // write once it holds the file as the open found it.
  const bool settled = Platform::ChangeWouldShow(seen);
  Bytes* bytes = ImageBuffer(path, seen);
  if (!bytes) return false;
  const bool whole = ReadWhole(bank, *bytes, seen.length);
  line = FindKeyLineIn(bytes->View(), key);
  if (whole) KeepImage(path, seen, settled, bank);
  Image* image = Held(path);
  if (image && image->valid) {
    Index(*image);
    KeepWithinBudget(*image);
  }
  return true;
}

bool FindValueThroughImage(std::string_view path, Platform::File& file, std::string_view key,
                           KeyLine& line, bool& ended) {
  Image* image = IndexedImageOf(path, file);
  return image && LineFromIndex(*image, file, key, line, ended);
}

void WroteThroughImage(std::string_view path, const Platform::FileInfo& opened, int64_t at,
                       std::string_view bytes, const Platform::FileInfo& after) {
  Image* image = Held(path);
  if (!image) return;
  const int64_t end = at + static_cast<int64_t>(bytes.size());
  const bool appended = at == opened.length;
  // Another program's append, or another file in the place, shows in the length or identity.
  if (!image->indexed || !Matches(*image, opened) || at < 0 || at > opened.length ||
      !after.exists || after.identity != opened.identity ||
      after.length != std::max(end, opened.length) || after.length > UINT32_MAX) {
    image->Drop();
    return;
  }
  if (appended) {
    image->bytes.Append(bytes);
    IndexFrom(*image, static_cast<size_t>(at));
  } else {
    image->bytes.Overwrite(static_cast<size_t>(at), bytes);
  }
  image->length = after.length;
  image->modified = after.modified;
  image->modifiedNs = after.modifiedNs;
  // Another program's write in the moment of this one may share its stamp: Query reads the
  // file once more before the image answers again; a write reads its line afresh anyway.
  image->settled = false;
  KeepWithinBudget(*image);
}

void SetImageBudget(int64_t bytes) {
  All().budget = static_cast<size_t>(std::max<int64_t>(bytes, 0));
  Image none;  // no image is spared: the least recently used go until the rest fit
  KeepWithinBudget(none);
}

void ForgetImage(std::string_view path) {
  const std::string_view wanted = Text::TrimView(path);
  for (Image& image : All().slots) {
    if (!image.path.empty() && Text::EqualNoCase(image.path, wanted)) image.Drop();
  }
}

void ForgetImagesNaming(std::string_view text) {
  const std::string_view wanted = Text::TrimView(text);
  const uint32_t hash = HashNoCase(wanted);
  for (Image& image : All().slots) {
    if (image.path.empty()) continue;
    // An image not yet indexed may hold the key as well as any other.
    const bool holdsKey = !image.indexed || Find(image, wanted, hash) != nullptr;
    if (holdsKey || Text::EqualNoCase(image.path, wanted)) image.Drop();
  }
}

void ForgetImages() {
  for (Image& image : All().slots) image.Drop();
}

size_t ImagesHeld() {
  size_t held = 0;
  for (const Image& image : All().slots) held += image.valid ? 1 : 0;
  return held;
}

size_t ImagesFootprint() {
  size_t total = 0;
  for (const Image& image : All().slots) total += image.Footprint();
  return total;
}

}  // namespace Data
