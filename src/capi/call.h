#pragma once

// What every operation of the C interface (zav/zav_c.h) does around the C++ call it wraps:
// it takes the process's lock, checks its arguments before anything touches a file, turns a
// refusal into a status and the calling thread's error text, and lets no exception out into C.
// Only the files of src/capi include this header.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <string>

#include "zav/failure.h"
#include "zav/host.h"
#include "zav/zav_c.h"

namespace CApi {

// An argument refused, or a result that cannot be handed over: thrown inside Run's body and
// turned into its status there, so that the checks read as one line each.
// A failure that names a file carries its parts for zav_last_failure.
struct Refusal {
  zav_status status;
  std::string text;
  ZAV::Failure failure;
};
[[noreturn]] void Refuse(zav_status status, std::string text);
[[noreturn]] void Refuse(zav_status status, const ZAV::Failure& failure);
// Refuses with ZAV_E_FAILED and the text unless the operation was done; the text then ends
// with the lock and holder that a wait gave up on, if one did.
void Require(bool done, const char* failure);
// Refuses with ZAV_E_FAILED when a wait on another program's lock gave up during the call
// (Platform::WaitFailure): the operation did not do its part.
void RequireNoWaitFailure(const char* failure);
// The same for a write to the file at `path`, whose failure then names the file, its host path
// and the host's reason (ZAV::WriteFailure); a databank's also its temporary folder.
void RequireWritten(bool done, const std::string& path, const char* what);
void RequireDatabankWritten(bool done, const std::string& name);
void RequireNoWaitFailure(const std::string& path, const char* what);

// A text argument, copied; refused when null. Key also refuses a line break or "=", Value a
// line break: in a databank either would end the entry early and start another one. A key
// must hold more than blanks, as must a Filled text: keys and names are matched trimmed, and
// a blank one names nothing.
std::string Text(const char* text, const char* what);
std::string Key(const char* text, const char* what);
// The start of keys (a serial list's prefix): the rules of a key, but it may be blank.
std::string Prefix(const char* text, const char* what);
std::string Value(const char* text, const char* what);
std::string Filled(const char* text, const char* what);

// Where a number or flag goes; refused when null.
template <class T>
T& Place(T* place, const char* what) {
  if (!place) Refuse(ZAV_E_NULL_ARGUMENT, std::string(what) + " is a null pointer");
  return *place;
}

// The caller's buffer for a text out. Check() refuses a null buffer of non-zero size before
// the operation runs; Fits() and Give() come after it.
struct Out {
  char* buffer;
  size_t size;
  size_t* needed;
  const char* what;

  void Check() const;
  // Tells `needed` and whether the text fits, writing nothing else.
  bool Fits(const std::string& text) const;
  // Copies the text with its NUL; refuses with ZAV_E_BUFFER_TOO_SMALL when it does not fit.
  void Give(const std::string& text) const;
};
// Two texts out of one operation: both sizes are told before either buffer is written, so that
// one retry serves; neither is written unless both fit.
void GiveBoth(const Out& first, const std::string& firstText, const Out& second,
              const std::string& secondText);
// Refuses with ZAV_E_BUFFER_TOO_SMALL for the text of `out`.
[[noreturn]] void TooSmall(const Out& out, const std::string& text);

// The calling thread's error text and the parts of its failure; cleared as each operation
// begins.
std::string& ErrorText();
ZAV::Failure& LastFailure();
// Runs body() under the process's lock; its refusal or exception becomes a status and the
// error text "<call>: <why>".
zav_status Fail(const char* call, zav_status status, const std::string& text,
                const ZAV::Failure& failure = {}) noexcept;
// The lock every operation holds: the library's state is one for the whole process.
std::mutex& Lock();

template <class Body>
zav_status Run(const char* call, Body&& body) noexcept {
  ErrorText().clear();
  LastFailure() = {};
  try {
    const std::lock_guard<std::mutex> hold(Lock());
    Platform::ClearWaitFailure();
    body();
    return ZAV_OK;
  } catch (const Refusal& refusal) {
    return Fail(call, refusal.status, refusal.text, refusal.failure);
  } catch (const std::bad_alloc&) {
    return Fail(call, ZAV_E_INTERNAL, "out of memory");
  } catch (const std::exception& e) {
    return Fail(call, ZAV_E_INTERNAL, e.what());
  } catch (...) {
    return Fail(call, ZAV_E_INTERNAL, "an unexpected fault");
  }
}

// The common shape of an operation that gives one text: the buffer is checked first, then
// the text that read() gives goes into it.
template <class Read>
zav_status RunGiving(const char* call, const Out& out, Read&& read) noexcept {
  return Run(call, [&] {
    out.Check();
    out.Give(read());
  });
}

// The same for an operation that gives a number or flag into `place`.
template <class T, class Read>
zav_status RunSetting(const char* call, T* place, const char* what, Read&& read) noexcept {
  return Run(call, [&] {
    T& result = Place(place, what);
    result = static_cast<T>(read());
  });
}

// A C flag from a C++ answer.
inline int Flag(bool value) { return value ? 1 : 0; }

}  // namespace CApi
