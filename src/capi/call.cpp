/*
 * Supplies the checks, buffer hand-over and error texts that Run places around a C operation. A
 * check that fails throws a Refusal, so it has to execute inside a Run body, where the catch
 * passes it to Fail. The lock is shared by the whole process, while each thread has its own error
 * text.
 */
#include "capi/call.h"

#include <cstring>
#include <utility>

namespace CApi {

void Refuse(zav_status status, std::string text) { throw Refusal{status, std::move(text)}; }

void Require(bool done, const char* failure) {
  if (done) return;
  // Run clears the wait failure before the body starts, so a text found here comes from the
  // current call.
  const std::string held = Platform::WaitFailure();
  Refuse(ZAV_E_FAILED, held.empty() ? std::string(failure) : std::string(failure) + ": " + held);
}

void RequireNoWaitFailure(const char* failure) {
  if (!Platform::WaitFailure().empty()) Require(false, failure);
}

std::string Text(const char* text, const char* what) {
  if (!text) Refuse(ZAV_E_NULL_ARGUMENT, std::string(what) + " is a null pointer");
  return text;
}

std::string Value(const char* text, const char* what) {
  std::string value = Text(text, what);
  if (value.find_first_of("\r\n") != std::string::npos)
    Refuse(ZAV_E_INVALID_ARGUMENT, std::string(what) + " holds a line break");
  return value;
}

std::string Key(const char* text, const char* what) {
  std::string key = Value(text, what);
  if (key.find('=') != std::string::npos)
    Refuse(ZAV_E_INVALID_ARGUMENT, std::string(what) + " holds \"=\"");
  return key;
}

std::string Filled(const char* text, const char* what) {
  std::string filled = Text(text, what);
  // Only spaces count as blank: an empty text is refused too, but a lone tab passes.
  if (filled.find_first_not_of(' ') == std::string::npos)
    Refuse(ZAV_E_INVALID_ARGUMENT, std::string(what) + " is blank");
  return filled;
}

void Out::Check() const {
  if (!buffer && size > 0)
    Refuse(ZAV_E_NULL_ARGUMENT, std::string(what) + " is a null pointer with a size");
}

bool Out::Fits(const std::string& text) const {
  if (needed) *needed = text.size() + 1;
  // Strictly less leaves room for the NUL: "abcd" needs size 5. With size 0 nothing fits, so Give
  // never copies into a null buffer.
  return text.size() < size;
}

void Out::Give(const std::string& text) const {
  if (!Fits(text)) TooSmall(*this, text);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
}

void GiveBoth(const Out& first, const std::string& firstText, const Out& second,
              const std::string& secondText) {
  // Kept for later, so that the second size is told even when the first text does not fit.
  const bool firstFits = first.Fits(firstText);
  if (!second.Fits(secondText)) TooSmall(second, secondText);
  if (!firstFits) TooSmall(first, firstText);
  first.Give(firstText);
  second.Give(secondText);
}

void TooSmall(const Out& out, const std::string& text) {
  Refuse(ZAV_E_BUFFER_TOO_SMALL, std::string(out.what) + " holds " + std::to_string(out.size) +
                                     " bytes, the text needs " + std::to_string(text.size() + 1));
}

std::string& ErrorText() {
  thread_local std::string text;
  return text;
}

zav_status Fail(const char* call, zav_status status, const std::string& text) noexcept {
  try {
    ErrorText() = std::string(call) + ": " + text;
  } catch (...) {
    // Out of memory for the text itself: the status still tells what happened.
    ErrorText().clear();
  }
  return status;
}

std::mutex& Lock() {
  // Not recursive: a Run body that called Run again would block on itself.
  static std::mutex lock;
  return lock;
}

}  // namespace CApi
