#include "input/keyboard.h"

KeySlot keySlots[kKeySlotCount];

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

// Ages are taken as elapsed ticks so that they stay right across the
// counter's wrap. An all-zero slot has never been seen (or was cleared) and
// is neither held nor tapped, whatever the tick.
bool lastMessageWithin(const KeySlot& slot, std::uint32_t window, bool wantReleased) {
  const std::uint32_t stamp = slot.lastEventTime.load(kRelaxed);
  const std::int32_t released = slot.released.load(kRelaxed);
  if ((released != 0) != wantReleased) return false;
  if (stamp == 0 && released == 0 && slot.wasDown.load(kRelaxed) == 0 &&
      slot.altHeld.load(kRelaxed) == 0)
    return false;
  return GetTickCount() - stamp < window;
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
