#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/platform.h"

// Every test runs in its own process on a fresh drive C: (a temporary host folder named by
// ZAV_DRIVE_C), with the program at C:\Prog\wrenview.exe, no ZAV/TEMP/TMP in the environment
// and a fake clock standing at 07-05-2003 14:03:27.53125 (timer 50607.53125).
class ZavTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The real bytes of a file named in Windows form; empty when it cannot be read.
  static std::string ReadBytes(const std::string& path);
  static void WriteBytes(const std::string& path, const std::string& bytes);
  // WriteBytes of a databank last changed a minute ago: no change can still follow unseen by
  // its stamp, so what is read of it is kept.
  static void WriteSettled(const std::string& path, const std::string& bytes);
  static bool HostExists(const std::string& path);
  static void MakeFolder(const std::string& path);

  // The host folder that stands for drive C:.
  std::string driveC_;
};
