#pragma once

// Images of recently read databanks: the bytes of each file as Query last read them, with an
// index of every key's first entry line, kept while the file keeps the stamp it had when it
// was read. Query answers any key of an unchanged databank from its image, so that reading
// ten keys in turn costs ten looks at the file's stamp and no read, however large the file.
// A write to a databank whose image holds the file as it is finds its key's line through the
// index too, and brings the image up to date with what it wrote.
//
// Bounded: at most kMaxImages databanks, all images together holding at most the budget
// (SetImageBudget, 64 MiB unless the program sets another); the least recently used is
// dropped first, and a file larger than the whole budget is never kept. An image costs its
// file's bytes and about 16 bytes a line for the index.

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
constexpr size_t kDefaultImageBudget = 64 * 1024 * 1024;
// From this length on, a write that finds no image of its databank reads the file into one
// and indexes it: the next write of the same databank then reads one line instead of the
// file. Below it, a scan of the file costs less than the index.
constexpr int64_t kIndexForWritesFrom = 64 * 1024;

// ---- What the module's state keeps of the images (DataState::images) -----------------------

// An entry line as the index holds it: where the line starts in the image's bytes, and the
// hash of its trimmed key.
struct ImageEntry {
  uint32_t lineAt, hash;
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
  // The file read, held open: its identity cannot pass to another file meanwhile, so that a
  // write may trust the index before the moment of the stamp has passed.
  Platform::File pin;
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
  size_t budget = kDefaultImageBudget;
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

// The buffer now holds the whole file as it was when `info` was taken (read through `from`,
// still open): it becomes the image.
// It is dropped instead when the bytes do not match the stamp's length. `settled`: the read
// began once any later change would change the stamp (Platform::ChangeWouldShow); an image read
// in the moment of a change answers nothing, and is read again once the moment has passed.
void KeepImage(std::string_view path, const Platform::FileInfo& info, bool settled,
               const Platform::File& from);

// For a write to the file `bank` (open for reading and writing): the key's first entry line
// found through the image's index, read afresh from the file, when the image is of this very
// file as the open found it and was read once any later change would show in its stamp. A
// large file without such an image is read into one first. False when no image can tell: the
// caller scans the file.
struct KeyLine;
bool FindLineThroughImage(std::string_view path, Platform::File& bank, std::string_view key,
                          KeyLine& line);

// For a read of one key from `file` (open for reading), as FindLineThroughImage finds it: the
// key's first entry line read afresh from the file, `ended` when it has its line end. False
// when no image can tell.
bool FindValueThroughImage(std::string_view path, Platform::File& file, std::string_view key,
                           KeyLine& line, bool& ended);

// What a write through `bank` changed: `bytes` written at `at`, the end of the file as the open
// found it for an append. The image of the file as the open found it takes the change and the
// stamp `after` (taken once the file was closed), and holds until the racy moment has passed
// (it answers Query only once read again); an image of another state of the file is dropped.
void WroteThroughImage(std::string_view path, const Platform::FileInfo& opened, int64_t at,
                       std::string_view bytes, const Platform::FileInfo& after);

// Drops the image of a databank (this process wrote it), the images that a text names as
// path or key (InvalidateCaches), or every image (ClearCaches).
void ForgetImage(std::string_view path);
void ForgetImagesNaming(std::string_view text);
void ForgetImages();

// What the images hold now: their count and their bytes (file bytes and index).
size_t ImagesHeld();
size_t ImagesFootprint();

}  // namespace Data
