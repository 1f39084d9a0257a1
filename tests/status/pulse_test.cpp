// The local ID and the pulse.

#include <gtest/gtest.h>

#include <optional>

#include "zav/data.h"
#include "status/state.h"
#include "zav/status.h"
#include "support/status_fixture.h"

// Checks how the pulse and the local ID come out of the STATUS databank and how numbers are
// written in the log. Each pulse case writes a databank, calls GetPulse, then compares the
// returned number, the stored text and the single log line. The remaining tests cover the local
// ID, which reading leaves untouched, and SignedNumberText on its own.
struct PulseCase {
  const char* name;
  std::optional<std::string> stored;  // nothing: no "Pulse" entry
  // Halves round to the even neighbour (2.5 gives 2, 3.5 gives 4), and 99999999999, too big for 32
  // bits, gives 0 while its stored text stays.
  int32_t pulse;
  const char* storedAfter;
  const char* logged;
  friend void PrintTo(const PulseCase& c, std::ostream* os) { *os << c.name; }
};

class PulseTest : public StatusTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(PulseTest, ReadsTheLeadingNumberAndWritesTheDefaultForZero) {
  const PulseCase& c = GetParam();
  WriteStatus("Local ID=7\r\n" + (c.stored ? "Pulse=" + *c.stored + "\r\n" : std::string()));
  // Opened before the log is reset, so the lines about locating the databank stay out of the
  // one-line comparison below.
  STATUS::OpenStatusDatabank();
  const std::string before = Status();
  STATUS::ResetStatusLog(false);
  EXPECT_EQ(STATUS::GetPulse(), c.pulse);
  EXPECT_EQ(Data::Query(kStatus, "Pulse"), c.storedAfter);
  // A usable entry must leave the file byte for byte as it was; only the cases that end in the
  // default 1000 skip this.
  if (c.stored && *c.stored == c.storedAfter) {
    EXPECT_EQ(Status(), before);
  }
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{c.logged}));
}

INSTANTIATE_TEST_SUITE_P(
    Pulses, PulseTest,
    ::testing::Values(
        PulseCase{"Missing", std::nullopt, 1000, "1000", "Retrieved ZAV Pulse as [ 1000]"},
        PulseCase{"NoNumber", "abc", 1000, "1000", "Retrieved ZAV Pulse as [ 1000]"},
        PulseCase{"Zero", "0", 1000, "1000", "Retrieved ZAV Pulse as [ 1000]"},
        PulseCase{"Plain", "250", 250, "250", "Retrieved ZAV Pulse as [ 250]"},
        PulseCase{"HalfDown", "2.5", 2, "2.5", "Retrieved ZAV Pulse as [ 2.5]"},
        PulseCase{"HalfUp", "3.5", 4, "3.5", "Retrieved ZAV Pulse as [ 3.5]"},
        PulseCase{"Negative", "-5", -5, "-5", "Retrieved ZAV Pulse as [-5]"},
        PulseCase{"LeadingNumber", "40 ms", 40, "40 ms", "Retrieved ZAV Pulse as [ 40]"},
        PulseCase{"TooBig", "99999999999", 0, "99999999999",
                  "Retrieved ZAV Pulse as [ 99999999999]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusTest, LocalIdIsReadAndNeverWritten) {
  STATUS::OpenStatusDatabank();
  STATUS::ResetStatusLog(false);
  EXPECT_EQ(STATUS::GetLocalID(), "");
  // Asking for a missing ID must not create the databank.
  EXPECT_FALSE(HostExists(kStatus));
  WriteStatus("Local ID = 10.0.0.7\r\n");
  EXPECT_EQ(STATUS::GetLocalID(), "10.0.0.7");
  EXPECT_EQ(Status(), "Local ID = 10.0.0.7\r\n");
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Retrieved local ID as []",
                                                  "Retrieved local ID as [10.0.0.7]"}));
}

TEST(PulseTextTest, NumbersCarryABlankUnlessNegative) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1000, " 1000"},  {2.5, " 2.5"},    {-5, "-5"},
      {0.5, " .5"},     {-0.25, "-.25"},  {123456789012345.0, " 123456789012345"},
      {1e15, " 1E+15"}, {1e-5, " 1E-05"}, {0.0001, " .0001"},
  };
  // No zero stands before the decimal point, and the exponent form begins at 1E+15 and at 1E-05.
  for (const auto& c : cases) EXPECT_EQ(STATUS::SignedNumberText(c.value), c.text) << c.value;
}
