// Keyboard messages, scheduled at given ticks and delivered to the handler.
#include <algorithm>

#include "internal.h"

namespace tb {
namespace {

std::vector<KeyMessage> pending;  // in order of delivery

}  // namespace

void scheduleKey(const KeyMessage& message) {
  // Ordered by distance from now, so a schedule across the wrap keeps its order.
  const std::uint32_t base = now();
  auto later = std::upper_bound(
      pending.begin(), pending.end(), message,
      [base](const KeyMessage& a, const KeyMessage& b) { return a.time - base < b.time - base; });
  pending.insert(later, message);
}

void keyDown(std::uint32_t code, std::uint32_t afterMs) {
  scheduleKey({now() + afterMs, code, false, false, false});
}

void keyUp(std::uint32_t code, std::uint32_t afterMs) {
  scheduleKey({now() + afterMs, code, true, true, false});
}

void tap(std::uint32_t code, std::uint32_t afterMs, std::uint32_t downMs) {
  keyDown(code, afterMs);
  keyUp(code, afterMs + downMs);
}

void sendKeyNow(std::uint32_t code, bool up) { detail::deliverKey({now(), code, up, up, false}); }

namespace detail {

void deliverKey(const KeyMessage& message) {
  const KeyboardHandlerFn handler = keyboardHandler();
  if (!handler) return;
  handler(message.code, 1, 0, 0, message.alt ? 1 : 0, message.wasDown ? 1 : 0, message.up ? 1 : 0);
}

// Hands over every message due by tick, each at its own moment on the clock.
void deliverKeysUntil(std::uint32_t tick) {
  const std::uint32_t base = now();
  const std::uint32_t horizon = tick - base;
  while (!pending.empty() && pending.front().time - base <= horizon) {
    const KeyMessage message = pending.front();
    pending.erase(pending.begin());
    if (message.time - base > now() - base) setTime(message.time);
    deliverKey(message);
  }
}

}  // namespace detail
}  // namespace tb
