#pragma once

// What the databank store offers the library's modules above it beyond zav/data.h: the writes
// that tell whether they held. The store's own workings (data/writing.h and the rest of this
// folder) stay its own.

#include <string>

namespace Data {

// SetValue, telling whether the databank holds the value afterwards (written now or already
// there; for a blank value, whether the key's entries are gone): false when the write was
// refused or failed.
bool WriteValue(const std::string& name, const std::string& key, const std::string& value);

// RemoveEntry, telling whether the key's entries are gone.
bool RemoveValue(const std::string& name, const std::string& key);

}  // namespace Data
