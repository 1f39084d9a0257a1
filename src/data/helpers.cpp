// Two small services that touch no databank: the number after the leading letters of a name,
// and a numbered file name that is still free in a folder.

#include "common/platform.h"
#include "zav/text.h"
#include "zav/data.h"

namespace Data {

namespace {

// Letters here are every character from "A" (code 65) up in the single-byte code page: the
// upper- and lower-case letters, the punctuation from 91 to 96 and 123 to 126, and everything
// above 127. Digits, blanks, signs, "." and "&" all lie below.
bool IsLetter(char c) { return static_cast<unsigned char>(c) >= 'A'; }

}  // namespace

int32_t ParseNumberAfterLetters(const std::string& text) {
  size_t first = 0;
  while (first < text.size() && IsLetter(text[first])) ++first;
  if (first == text.size()) return 0;
  return Text::LeadingInt32(std::string_view(text).substr(first));
}

std::string MakeUniqueFileName(std::string& folder) {
  if (!Text::EndsWith(folder, "\\")) folder += "\\";
  // A candidate that the existence test does not confirm is free: a missing file, a folder, a
  // hidden file, or a drive that is not there.
  for (int64_t number = 1;; ++number) {
    std::string candidate = folder + Text::Number(number);
    if (!Platform::Stat(candidate).exists) return candidate;
  }
}

}  // namespace Data
