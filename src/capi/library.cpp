// The C interface's calls about itself and the activity logs: errors, version, the wait's
// bound, log switches.

#include "capi/call.h"
#include "zav/data.h"
#include "zav/file.h"
#include "zav/host.h"
#include "zav/io.h"
#include "zav/log.h"
#include "zav/status.h"
#include "zav/version.h"

namespace {

// The two functions of one log travel together, so that asking for its state and resetting it
// share a single choice of log in SwitchOf.
struct LogSwitch {
  bool (*enabled)();
  void (*reset)(bool keepOld);
};

// Call this only inside a body given to Run or RunSetting, as both callers do, because an unknown
// log is refused from here. A new log needs its own case, or it is refused too.
LogSwitch SwitchOf(zav_log log) {
  switch (log) {
    case ZAV_LOG_DATABANK:
      return {Data::DatabankLogging, Data::ResetDatabankLog};
    case ZAV_LOG_INTERFACE:
      return {File::InterfaceLogging, File::ResetInterfaceLog};
    case ZAV_LOG_STATUS:
      return {STATUS::StatusLogging, STATUS::ResetStatusLog};
    case ZAV_LOG_CONSOLE:
      return {IO::ConsoleLogging, IO::ResetConsoleLog};
    default:
      break;
  }
  // No return follows, so this function relies on Refuse not coming back. The number goes into the
  // error text because an unknown value has no name.
  CApi::Refuse(ZAV_E_INVALID_ARGUMENT,
               "log " + std::to_string(static_cast<int>(log)) + " is unknown");
}

}  // namespace

extern "C" {

// The pointer leads into the string that ErrorText holds and is good only while that string stays
// unchanged. A caller that wants to keep the text should copy it.
const char* zav_last_error(void) { return CApi::ErrorText().c_str(); }

const char* zav_status_text(zav_status status) {
  switch (status) {
    case ZAV_OK:
      return "ZAV_OK";
    case ZAV_E_NULL_ARGUMENT:
      return "ZAV_E_NULL_ARGUMENT";
    case ZAV_E_INVALID_ARGUMENT:
      return "ZAV_E_INVALID_ARGUMENT";
    case ZAV_E_BUFFER_TOO_SMALL:
      return "ZAV_E_BUFFER_TOO_SMALL";
    case ZAV_E_FAILED:
      return "ZAV_E_FAILED";
    case ZAV_E_INTERNAL:
      return "ZAV_E_INTERNAL";
    case ZAV_E_NOT_FOUND:
      return "ZAV_E_NOT_FOUND";
    default:
      break;
  }
  return "unknown status";
}

zav_status zav_last_failure(zav_failure_part part, char* out, size_t size, size_t* needed) {
  // The thread's own record, read without the lock and left as it is for the next look.
  try {
    const ZAV::Failure& failure = CApi::LastFailure();
    const std::string* text = part == ZAV_FAILURE_PATH        ? &failure.path
                              : part == ZAV_FAILURE_HOST_PATH ? &failure.hostPath
                              : part == ZAV_FAILURE_REASON    ? &failure.reason
                                                              : nullptr;
    if (!text) return ZAV_E_INVALID_ARGUMENT;
    const CApi::Out given{out, size, needed, "out"};
    given.Check();
    given.Give(*text);
    return ZAV_OK;
  } catch (const CApi::Refusal& refusal) {
    return refusal.status;
  } catch (...) {
    return ZAV_E_INTERNAL;
  }
}

const char* zav_version(void) { return ZAV::Version(); }

zav_status zav_set_program_folder(const char* folder) {
  return CApi::Run("zav_set_program_folder", [&] {
    const std::string path = CApi::Filled(folder, "folder");
    if (const std::string problem = Platform::SetProgramFolder(path); !problem.empty())
      CApi::Refuse(ZAV_E_INVALID_ARGUMENT, "folder " + problem);
  });
}

zav_status zav_program_folder(char* out, size_t size, size_t* needed) {
  return CApi::RunGiving("zav_program_folder", {out, size, needed, "out"},
                         [] { return Platform::ProgramFolder(); });
}

zav_status zav_set_wait_seconds(double seconds) {
  return CApi::Run("zav_set_wait_seconds", [&] {
    // SetWaitSeconds judges the number itself and answers false for one it does not accept, so the
    // range is not tested a second time here.
    if (!Platform::SetWaitSeconds(seconds))
      CApi::Refuse(ZAV_E_INVALID_ARGUMENT, "seconds is not a number from 0 to 3600");
  });
}

zav_status zav_wait_seconds(double* seconds) {
  return CApi::RunSetting("zav_wait_seconds", seconds, "seconds",
                          [] { return Platform::WaitSeconds(); });
}

zav_status zav_reset_log(zav_log log, int keep_old) {
  // The log is chosen before anything is reset, so an unknown one changes nothing. Any keep_old
  // other than 0 counts as yes.
  return CApi::Run("zav_reset_log", [&] { SwitchOf(log).reset(keep_old != 0); });
}

zav_status zav_log_enabled(zav_log log, int* on) {
  return CApi::RunSetting("zav_log_enabled", on, "on",
                          [&] { return CApi::Flag(SwitchOf(log).enabled()); });
}

zav_status zav_write_usage_log(const char* name, const char* text) {
  return CApi::Run("zav_write_usage_log", [&] {
    Log::WriteUsageLog(CApi::Filled(name, "name"), CApi::Value(text, "text"));
  });
}

}  // extern "C"
