#pragma once

// The STATUS registry: every ZAV application registers itself in the STATUS databank, which
// also holds the local ID and the pulse.
//
// The STATUS databank is the databank whose path the root databank C:\FileLoc holds under
// "STATUS" (by default the databank temporary folder + "\STATUS", written back there). For an
// application named N it holds N + " running" ("Yes" or "No"), N + " last login date"
// (mm-dd-yyyy), N + " last login time" (hh:mm:ss), N + " path" (the program's path, ending in
// ".EXE") and N + " " + I for each piece of information I; and "Local ID" and "Pulse".
//
// The first call of a program locates the STATUS databank and, when it is longer than 30720
// bytes and the repair program "Mendra" is registered, shows a message, starts Mendra and
// waits (at most a minute) until the repair is done. Every call reads and writes the STATUS
// databank through the Data calls; none throws. With logging on (ResetStatusLog) every call
// records what it did in "STATUS.log" in the program folder.

#include "zav/version.h"

#include <cstdint>
#include <string>

namespace STATUS {

// ---- Logging ("STATUS.log") ------------------------------------------------------------------

// Whether the STATUS calls write their log; off until ResetStatusLog.
bool StatusLogging();
// Clears "STATUS.log" in the program folder (keepOld: it becomes "STATUS.log.x", replacing the
// old copy; otherwise it is deleted) and turns the STATUS logging on for the rest of the run.
void ResetStatusLog(bool keepOld);

// ---- STATUS databank and running state -------------------------------------------------------

// The STATUS databank's path; empty until the first STATUS operation located it.
const std::string& StatusDatabankPath();
// Locates the STATUS databank (reads "STATUS" of C:\FileLoc, writes the default there when it
// is missing) and runs the size check and repair described above. Every other STATUS call
// runs it first when the path is still empty.
void OpenStatusDatabank();
// The repair program's way in: finds the STATUS databank (and records the default path) like
// OpenStatusDatabank, but without the size check, so that the repair program never waits for
// a repair of its own making.
void LocateStatusDatabank();
// Whether the application has ever registered: its N + " path" is not blank.
bool IsInstalled(const std::string& name);
// Whether the application's N + " running" is "Yes" (trimmed, without regard to case).
bool IsRunning(const std::string& name);
// The window style that asks for the started program's window minimised and not active, so
// that it neither covers nor takes the focus from the window the user works in.
inline constexpr int32_t kMinimizedNoFocus = 6;

// Starts the program stored under N + " path" (no shell), without waiting. The window style
// is handed to the host (kMinimizedNoFocus, for one). A start that fails is not reported.
void RunApplication(const std::string& name, int32_t windowStyle);
// Starts the application unless it is running, then waits until it reports itself running
// (or has already run and ended), processing the window's pending events meanwhile; gives up
// after 30 seconds. Nothing for an application that is not installed.
void EnsureRunning(const std::string& name, int32_t windowStyle);

// ---- Registration and information ------------------------------------------------------------

// Registers the running program under the name: writes N + " running" = "Yes", the date, the
// time and the program's path, and reads the running value back; tries again every 250 ms
// while the read-back does not say "Yes", and gives up after 5 seconds (a STATUS databank that
// cannot be written).
void RegisterApplication(const std::string& name);
// Writes N + " running" = "No". The other keys stay: the application remains installed.
void UnregisterApplication(const std::string& name);
// Stores the value under N + " " + info; a blank value removes that key.
void RegisterInformation(const std::string& name, const std::string& info,
                         const std::string& value);

// The three registry writes with their outcome, as Data::TrySetValue reports it. True when the
// STATUS databank holds what the call writes (TryRegisterApplication: the running value read
// back says "Yes"); false when it could not be written and the time given to it ran out, and
// then the databank keeps every entry it had. The calls above are these with the outcome
// dropped.
bool TryRegisterApplication(const std::string& name);
bool TryUnregisterApplication(const std::string& name);
bool TryRegisterInformation(const std::string& name, const std::string& info,
                            const std::string& value);
// The value under N + " " + info; empty when there is none.
std::string RetrieveInformation(const std::string& name, const std::string& info);
// The time (hh:mm:ss), date (mm-dd-yyyy) and program path of the application's last
// registration; empty for one that never registered.
std::string GetRunTime(const std::string& name);
std::string GetRunDate(const std::string& name);
std::string GetRunPath(const std::string& name);

// ---- Local ID and pulse ----------------------------------------------------------------------

// The local computer's identifier, the value of "Local ID" (written by another application of
// the system); empty when there is none.
std::string GetLocalID();
// The pulse, the system-wide refresh rate in milliseconds: "Pulse" read as a number and
// rounded (0 when it does not fit 32 bits). A missing, zero or unreadable pulse is written
// as "1000" and read as 1000.
int32_t GetPulse();

}  // namespace STATUS
