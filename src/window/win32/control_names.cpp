/*
 * Keeps each control's name as a global atom in a window property and finds controls by comparing
 * that text. NameControl writes the property; FindControl tests the window itself first, then lets
 * EnumChildWindows hand its descendants to Look.
 */
#include "window/win32/control_names.h"

#include <cstring>

namespace Wrenview {

namespace {

constexpr char kNameProperty[] = "ZAV control name";

bool HasName(HWND control, const char* name) {
  const auto atom =
      static_cast<ATOM>(reinterpret_cast<uintptr_t>(GetPropA(control, kNameProperty)));
  char stored[64] = {};
  // A window without the property gives atom 0 and matches no name.
  return atom != 0 && GlobalGetAtomNameA(atom, stored, sizeof stored) > 0 &&
         std::strcmp(stored, name) == 0;
}

struct Search {
  const char* name;
  HWND found;
};

BOOL CALLBACK Look(HWND child, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (!HasName(child, search->name)) return TRUE;
  search->found = child;
  // FALSE stops the enumeration, so the first match is kept.
  return FALSE;
}

}  // namespace

void NameControl(HWND control, const char* name) {
  SetPropA(control, kNameProperty,
           reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GlobalAddAtomA(name))));
}

HWND FindControl(HWND window, const char* name) {
  if (window == nullptr) return nullptr;
  if (HasName(window, name)) return window;
  Search search{name, nullptr};
  EnumChildWindows(window, Look, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace Wrenview
