#pragma once

// A text that an operation took out of a file (a received message, a top entry) cannot be put
// back when the caller's buffer is too small for it. It is kept instead, under a slot named
// for the application or file it came from, and the next call for that slot hands it out first.
// Only under the C interface's lock.

#include <optional>
#include <string>

#include "capi/call.h"

namespace CApi {

// The text kept for the slot, which it leaves; nothing when none is kept.
std::optional<std::string> TakeKept(const std::string& slot);

// Gives the text into the caller's buffer, or keeps it for the slot and refuses with
// ZAV_E_BUFFER_TOO_SMALL when it does not fit.
void GiveOrKeep(const std::string& slot, const Out& out, const std::string& text);

}  // namespace CApi
