#pragma once

// The STATUS registry: every ZAV application registers itself in the STATUS databank, which
// also holds the local ID and the pulse.

#include <cstdint>
#include <string>

namespace STATUS {

// ---- Logging ("STATUS.log") ------------------------------------------------------------------
bool StatusLogging();
void ResetStatusLog(bool keepOld);

// ---- STATUS databank and running state -------------------------------------------------------
// The STATUS databank's path; empty until the first STATUS operation located it.
const std::string& StatusDatabankPath();
void OpenStatusDatabank();
// The repair program's way in: finds the STATUS databank (and records the default path) like
// OpenStatusDatabank, but without the size check, so that the repair program never waits for
// a repair of its own making.
void LocateStatusDatabank();
bool IsInstalled(const std::string& name);
bool IsRunning(const std::string& name);
void RunApplication(const std::string& name, int32_t windowStyle);
void EnsureRunning(const std::string& name, int32_t windowStyle);

// ---- Registration and information ------------------------------------------------------------
void RegisterApplication(const std::string& name);
void UnregisterApplication(const std::string& name);
void RegisterInformation(const std::string& name, const std::string& info,
                         const std::string& value);
std::string RetrieveInformation(const std::string& name, const std::string& info);
std::string GetRunTime(const std::string& name);
std::string GetRunDate(const std::string& name);
std::string GetRunPath(const std::string& name);

// ---- Local ID and pulse ----------------------------------------------------------------------
std::string GetLocalID();
int32_t GetPulse();

}  // namespace STATUS
