#pragma once

// Images of recently read databanks: the bytes of each file as Query last read them, with an
// index of every key's first entry line, kept while the file keeps the stamp it had when it
// was read. Query answers any key of an unchanged databank from its image, so that reading
// ten keys in turn costs ten looks at the file's stamp and no read.
//
// Bounded: at most kMaxImages databanks, none longer than kMaxImageFile bytes, all images
// together holding at most kImageBudget bytes; the least recently used is dropped first.
// Every write by this process drops the image of the databank it wrote.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform.h"
#include "data/scan.h"

namespace Data {

constexpr size_t kMaxImages = 8;
constexpr size_t kMaxImageFile = 1024 * 1024;
constexpr size_t kImageBudget = 4 * 1024 * 1024;

// ---- What the module's state keeps of the images (DataState::images) -----------------------

// An entry line as the index holds it: the trimmed key part and the trimmed value, as places
// in the image's bytes.
struct ImageEntry {
  uint32_t keyAt, keyLength, valueAt, valueLength, hash;
};

struct Image {
  std::string path;  // empty: the slot holds no databank
  int64_t modified = 0;
  int64_t length = -1;
  int32_t modifiedNs = 0;
  uint64_t identity = 0;
  bool valid = false;  // the bytes are the whole file as it was at its stamp
  bool settled = false;  // read once any later change would change the stamp
  bool indexed = false;
  uint64_t lastUse = 0;
  Bytes bytes;
  std::vector<ImageEntry> entries;
  std::vector<uint32_t> table;  // open addressing: entry number + 1, 0 for a free place

  size_t Footprint() const {
    return bytes.Capacity() + entries.capacity() * sizeof(ImageEntry) +
           table.capacity() * sizeof(uint32_t);
  }
  void Drop() { *this = Image{}; }
};

struct Images {
  std::array<Image, kMaxImages> slots;
  uint64_t uses = 0;
};

struct ImageAnswer {
  enum Kind {
    kNoImage,   // no image of the file as it is now: read the file
    kFound,     // the key's first entry line holds `value` (trimmed, not empty)
    kNotFound,  // the file holds no entry line of the key
    kReadFile,  // the key's first entry line holds no value: the file decides what to do
  };
  Kind kind = kNoImage;
  std::string_view value;  // valid until the next call into the images
};

// The answer of the image of `path` (the trimmed resolved path) for the key, when the file
// still has the stamp `info` of the image. The first question after a read indexes the image.
ImageAnswer AskImage(std::string_view path, const Platform::FileInfo& info, std::string_view key);

// The buffer into which Query reads a databank whose file has the stamp `info`: the image's
// own when the file may be kept, otherwise nullptr (read into a scratch buffer). Whatever the
// buffer held before is no longer an image until KeepImage.
Bytes* ImageBuffer(std::string_view path, const Platform::FileInfo& info);

// The buffer now holds the whole file as it was when `info` was taken: it becomes the image.
// It is dropped instead when the bytes do not match the stamp's length. `settled`: the read
// began once any later change would change the stamp (Platform::ChangeWouldShow); an image read
// in the moment of a change answers nothing, and is read again once the moment has passed.
void KeepImage(std::string_view path, const Platform::FileInfo& info, bool settled);

// Drops the image of a databank (this process wrote it), the images that a text names as
// path or key (InvalidateCaches), or every image (ClearCaches).
void ForgetImage(std::string_view path);
void ForgetImagesNaming(std::string_view text);
void ForgetImages();

// What the images hold now: their count and their bytes (file bytes and index).
size_t ImagesHeld();
size_t ImagesFootprint();

}  // namespace Data
