#pragma once

#include <array>

// The store's caches are all built alike: four slots, scanned 0 to 3, and a ring position
// that is advanced to (position + 1) mod 3 before each fill. Fills therefore go to slots
// 1, 2, 0, 1, ...; slot 3 is scanned by every lookup but never filled.
namespace Data {

template <class Slot>
struct Ring {
  std::array<Slot, 4> slots{};
  int position = 0;

  Slot& NextSlot() {
    position = (position + 1) % 3;
    slots[position] = Slot{};
    return slots[position];
  }

  void Clear() {
    slots.fill(Slot{});
    position = 0;
  }
};

}  // namespace Data
