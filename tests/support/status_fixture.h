#pragma once

#include <string>
#include <vector>

#include "support/fixture.h"

// A drive C: whose root databank names the STATUS databank C:\Zav\STATUS and the temporary
// folder C:\Zav.
class StatusTest : public ZavTest {
 protected:
  static constexpr const char* kStatus = "C:\\Zav\\STATUS";

  void SetUp() override;

  void WriteStatus(const std::string& bytes) { WriteBytes(kStatus, bytes); }
  std::string Status() const { return ReadBytes(kStatus); }

  // The texts of the STATUS log's lines, without their date and time.
  static std::vector<std::string> LogTexts();
  static bool Logged(const std::string& text);

  // Makes the fake clock move on by `step` seconds at every read, so that waits pass at once.
  static void LetTimeRun(double step, const Platform::LocalTime& start = {2003, 7, 5, 14, 3, 27});
  // Seconds between two readings of the time of day, across midnight.
  static double SecondsBetween(float before, float after);

  // A STATUS databank of exactly `length` bytes: `head`, then stale lines of one key that
  // readers never get to.
  static std::string Oversized(const std::string& head, size_t length);
};
