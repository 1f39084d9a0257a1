// The STATUS registry's calls in the C interface: registration, running state, local ID, pulse.
// An application's name and a piece of information become part of a key of the STATUS
// databank, so they are held to the rules of a key.

#include "capi/call.h"
#include "zav/status.h"

extern "C" {

zav_status zav_register_application(const char* name) {
  return CApi::Run("zav_register_application", [&] {
    const bool registered = STATUS::TryRegisterApplication(CApi::Key(name, "name"));
    CApi::RequireNoWaitFailure("the registration could not be written");
    CApi::RequireDatabankWritten(registered, STATUS::StatusDatabankPath());
  });
}

zav_status zav_unregister_application(const char* name) {
  return CApi::Run("zav_unregister_application", [&] {
    const bool written = STATUS::TryUnregisterApplication(CApi::Key(name, "name"));
    CApi::RequireNoWaitFailure("the running value could not be written");
    CApi::RequireDatabankWritten(written, STATUS::StatusDatabankPath());
  });
}

zav_status zav_register_information(const char* name, const char* info, const char* value) {
  return CApi::Run("zav_register_information", [&] {
    const bool written = STATUS::TryRegisterInformation(
        CApi::Key(name, "name"), CApi::Key(info, "info"), CApi::Value(value, "value"));
    CApi::RequireNoWaitFailure("the information could not be written");
    CApi::RequireDatabankWritten(written, STATUS::StatusDatabankPath());
  });
}

zav_status zav_retrieve_information(const char* name, const char* info, char* out, size_t size,
                                    size_t* needed) {
  return CApi::RunGiving("zav_retrieve_information", {out, size, needed, "out"}, [&] {
    // A lookup writes nothing, so both parts of the key are read with Text and no wait failure is
    // asked for.
    return STATUS::RetrieveInformation(CApi::Text(name, "name"), CApi::Text(info, "info"));
  });
}

zav_status zav_is_installed(const char* name, int* installed) {
  return CApi::RunSetting("zav_is_installed", installed, "installed", [&] {
    // C callers get an int, so Flag turns the bool into one. The answer goes to the caller's
    // variable and the status stays free to tell whether the question could be asked at all.
    return CApi::Flag(STATUS::IsInstalled(CApi::Text(name, "name")));
  });
}

zav_status zav_is_running(const char* name, int* running) {
  return CApi::RunSetting("zav_is_running", running, "running",
                          [&] { return CApi::Flag(STATUS::IsRunning(CApi::Text(name, "name"))); });
}

// The window style is handed on as a plain number, with no translation between the C constant and
// the library's own. Should the two ever differ, the build stops here instead of programs starting
// in the wrong window form.
static_assert(ZAV_WINDOW_MINIMIZED_NO_FOCUS == STATUS::kMinimizedNoFocus);

zav_status zav_run_application(const char* name, int32_t window_style) {
  // The style is not tested here; whatever number the caller gives reaches RunApplication
  // unchanged, and the same holds for EnsureRunning below.
  return CApi::Run("zav_run_application",
                   [&] { STATUS::RunApplication(CApi::Text(name, "name"), window_style); });
}

zav_status zav_ensure_running(const char* name, int32_t window_style) {
  return CApi::Run("zav_ensure_running",
                   [&] { STATUS::EnsureRunning(CApi::Text(name, "name"), window_style); });
}

zav_status zav_get_run_time(const char* name, char* out, size_t size, size_t* needed) {
  return CApi::RunGiving("zav_get_run_time", {out, size, needed, "out"},
                         [&] { return STATUS::GetRunTime(CApi::Text(name, "name")); });
}

zav_status zav_get_run_date(const char* name, char* out, size_t size, size_t* needed) {
  return CApi::RunGiving("zav_get_run_date", {out, size, needed, "out"},
                         [&] { return STATUS::GetRunDate(CApi::Text(name, "name")); });
}

zav_status zav_get_run_path(const char* name, char* out, size_t size, size_t* needed) {
  return CApi::RunGiving("zav_get_run_path", {out, size, needed, "out"},
                         [&] { return STATUS::GetRunPath(CApi::Text(name, "name")); });
}

zav_status zav_status_databank_path(char* out, size_t size, size_t* needed) {
  // The databank is opened only while its path is still empty, so once it has been located later
  // calls just read the path.
  return CApi::RunGiving("zav_status_databank_path", {out, size, needed, "out"}, [] {
    // The path is known once the STATUS databank was located, which any STATUS call does first.
    if (STATUS::StatusDatabankPath().empty()) STATUS::OpenStatusDatabank();
    // The path is asked for again because opening may have set it. If the databank could not be
    // located, this second look is what the caller gets, empty or not.
    return STATUS::StatusDatabankPath();
  });
}

zav_status zav_get_local_id(char* out, size_t size, size_t* needed) {
  return CApi::RunGiving("zav_get_local_id", {out, size, needed, "out"},
                         [&] { return STATUS::GetLocalID(); });
}

zav_status zav_get_pulse(int32_t* pulse) {
  // RunSetting stores the returned number in the caller's variable, so the pulse and the status
  // cannot be mistaken for one another.
  return CApi::RunSetting("zav_get_pulse", pulse, "pulse", [&] { return STATUS::GetPulse(); });
}

}  // extern "C"
