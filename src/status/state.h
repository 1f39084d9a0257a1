#pragma once

// Module state of the STATUS registry, alive for the whole run, and the few steps every
// operation of the module shares. Only the module's own files include this header.

#include <string>

namespace STATUS {

struct StatusState {
  bool logging = false;
  std::string databankPath;  // empty until the STATUS databank has been located
};

StatusState& State();

// Every operation starts here: locates the STATUS databank on first use and returns its path.
const std::string& Guard();

// Appends the text to "STATUS.log" while the module's logging switch is on. Operations that run
// often (information, the local ID, the pulse, the running state) test the switch before they
// build their text.
void LogStatus(const std::string& text);

// Tells the user that something went wrong without holding the program up: the text goes to
// the STATUS log (when on) and to the standard error stream.
void ReportProblem(const std::string& text);

// True when a running value says the application runs: "YES" once trimmed and upper-cased.
bool SaysYes(const std::string& value);

// A number as the pulse log writes it: a blank before a number that is not negative.
std::string SignedNumberText(double value);

}  // namespace STATUS
