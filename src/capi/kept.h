#pragma once

// A text that an operation took out of a file (a received message, a top entry) cannot be put
// back when the caller's buffer is too small for it. It is kept instead, with the sender it came
// from, under a slot named for the application or file it came from, and the next call for that
// slot hands it out first. Only under the C interface's lock.

#include <optional>
#include <string>

#include "capi/call.h"

namespace CApi {

// A text taken out of a file, and its sender (empty for an entry of an interface file).
struct Taken {
  std::string text;
  std::string sender;
};

// What is kept for the slot, which it leaves; nothing when nothing is kept.
std::optional<Taken> TakeKept(const std::string& slot);

// Gives the text into the caller's buffer, or keeps it for the slot and refuses with
// ZAV_E_BUFFER_TOO_SMALL when it does not fit.
void GiveOrKeep(const std::string& slot, const Out& out, const Taken& taken);
// The same for the text and its sender, each into its buffer (GiveBoth).
void GiveBothOrKeep(const std::string& slot, const Out& text, const Out& sender,
                    const Taken& taken);

}  // namespace CApi
