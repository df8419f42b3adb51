#include "input/keyboard.h"

KeySlot keySlots[kKeySlotCount];

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

// Ages are taken as elapsed ticks so that they stay right across the
// counter's wrap; a slot stamped 0 has never been seen (or was cleared).
bool lastMessageWithin(const KeySlot& slot, std::uint32_t window, bool wantReleased) {
  const std::uint32_t stamp = slot.lastEventTime.load(kRelaxed);
  if (stamp == 0) return false;
  const std::uint32_t age = GetTickCount() - stamp;
  if (age >= window) return false;
  return (slot.released.load(kRelaxed) != 0) == wantReleased;
}

}  // namespace

void handleKeyboardEvent(DWORD key, WORD, BYTE, BOOL, BOOL isWithAlt, BOOL wasDownBefore,
                         BOOL isUpNow) {
  if (key >= kKeySlotCount) return;
  KeySlot& slot = keySlots[key];
  slot.lastEventTime.store(GetTickCount(), kRelaxed);
  slot.altHeld.store(isWithAlt, kRelaxed);
  slot.wasDown.store(wasDownBefore, kRelaxed);
  slot.released.store(isUpNow, kRelaxed);
}

bool keyHeld(std::uint32_t code) {
  return code < kKeySlotCount && lastMessageWithin(keySlots[code], kHeldWindowMs, false);
}

bool keyTapped(std::uint32_t code) {
  return code < kKeySlotCount && lastMessageWithin(keySlots[code], kTapWindowMs, true);
}

void clearKeySlot(std::uint32_t code) {
  if (code >= kKeySlotCount) return;
  KeySlot& slot = keySlots[code];
  slot.lastEventTime.store(0, kRelaxed);
  slot.altHeld.store(0, kRelaxed);
  slot.wasDown.store(0, kRelaxed);
  slot.released.store(0, kRelaxed);
}
