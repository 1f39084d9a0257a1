#pragma once

// A fresh drive for the window: a root databank naming the temporary folder and the settings
// databank, and helpers that read what the databank files hold on disk.

#include <string>

#include "support/fixture.h"

class WindowTest : public ZavTest {
 protected:
  static constexpr char kRoot[] = "C:\\FileLoc";
  static constexpr char kSettings[] = "C:\\ZAV\\Settings";

  void SetUp() override;

  // A STATUS databank at its default place (the temporary folder) holding only the pulse.
  void StorePulse(const std::string& pulse);
  // Appends "key = value" to the root databank.
  void AddRootEntry(const std::string& key, const std::string& value);

  // The value a databank file holds under a key: the first line whose key matches, trimmed and
  // without regard to case; empty when no line has the key.
  static std::string Stored(const std::string& path, const std::string& key);
  static std::string StatusValue(const std::string& key);
  static std::string SettingsValue(const std::string& key) { return Stored(kSettings, key); }
  // Rewrites a key's line in the STATUS databank file (as another program would).
  static void ReplaceStatusValue(const std::string& key, const std::string& value);
  static void MoveStampOn(const std::string& path);
};
