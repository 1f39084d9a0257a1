#include "data/image.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "zav/text.h"
#include "data/entry_line.h"
#include "data/state.h"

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

std::string_view KeyOf(const Image& image, const ImageEntry& e) {
  return image.bytes.View().substr(e.keyAt, e.keyLength);
}

// The entry of the key's first line, or nullptr.
const ImageEntry* Find(const Image& image, std::string_view key, uint32_t hash) {
  const size_t mask = image.table.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const uint32_t slot = image.table[at];
    if (slot == 0) return nullptr;
    const ImageEntry& e = image.entries[slot - 1];
    if (e.hash == hash && e.keyLength == key.size() && Text::EqualNoCase(KeyOf(image, e), key)) {
      return &e;
    }
  }
}

// Parses the image once: every entry line in the order of the file, the first line of each
// key in the table.
void Index(Image& image) {
  const std::string_view text = image.bytes.View();
  image.entries.clear();
  Lines lines(text);
  std::string_view line;
  int64_t offset = 0;
  while (lines.Next(line, offset)) {
    const auto entry = SplitEntryLine(line);
    if (!entry) continue;
    const std::string_view key = entry->key;
    const std::string_view value = entry->value;
    image.entries.push_back({static_cast<uint32_t>(key.data() - text.data()),
                             static_cast<uint32_t>(key.size()),
                             static_cast<uint32_t>(value.data() - text.data()),
                             static_cast<uint32_t>(value.size()), HashNoCase(key)});
  }
  // The room a growing list leaves over is given back: it would count against the budget.
  if (image.entries.capacity() > image.entries.size() + image.entries.size() / 4) {
    image.entries.shrink_to_fit();
  }
  size_t places = 16;
  while (places < image.entries.size() * 2) places *= 2;
  image.table.assign(places, 0);
  for (size_t i = 0; i < image.entries.size(); ++i) {
    const ImageEntry& e = image.entries[i];
    const size_t mask = places - 1;
    for (size_t at = e.hash & mask;; at = (at + 1) & mask) {
      const uint32_t slot = image.table[at];
      if (slot == 0) {
        image.table[at] = static_cast<uint32_t>(i + 1);
        break;
      }
      const ImageEntry& other = image.entries[slot - 1];
      // The first line of a key wins.
      if (other.hash == e.hash && other.keyLength == e.keyLength &&
          Text::EqualNoCase(KeyOf(image, other), KeyOf(image, e))) {
        break;
      }
    }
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
    if (total <= kImageBudget) return;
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
  } else if (e->valueLength == 0) {
    answer.kind = ImageAnswer::kReadFile;
  } else {
    answer.kind = ImageAnswer::kFound;
    answer.value = image->bytes.View().substr(e->valueAt, e->valueLength);
  }
  return answer;
}

Bytes* ImageBuffer(std::string_view path, const Platform::FileInfo& info) {
  if (info.length < 0 || static_cast<size_t>(info.length) > kMaxImageFile) return nullptr;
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
  image->lastUse = ++All().uses;
  return &image->bytes;
}

void KeepImage(std::string_view path, const Platform::FileInfo& info, bool settled) {
  Image* image = Held(path);
  if (!image) return;
  image->modified = info.modified;
  image->length = info.length;
  image->modifiedNs = info.modifiedNs;
  image->identity = info.identity;
  image->settled = settled;
  image->valid = image->bytes.View().size() == static_cast<size_t>(info.length);
  KeepWithinBudget(*image);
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
