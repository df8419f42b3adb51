// Key state kept from the host's keyboard messages. The handler only records;
// every question is judged against the tick counter when it is asked.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win32.h"

// One key's last message. Each field is a whole 32-bit atomic, read and
// written with relaxed order: the handler may run on another thread.
struct KeySlot {
  std::atomic<std::uint32_t> lastEventTime;  // tick of the last message; 0: none or cleared
  std::atomic<std::int32_t> altHeld;         // Alt flag of the last message
  std::atomic<std::int32_t> wasDown;         // previous-state flag of the last message
  std::atomic<std::int32_t> released;        // nonzero: the last message was a key-up
};

constexpr std::uint32_t kKeySlotCount = 255;
constexpr std::uint32_t kHeldWindowMs = 5000;
constexpr std::uint32_t kTapWindowMs = 100;

extern KeySlot keySlots[kKeySlotCount];

// Registered with the host; called for every keyboard message.
void handleKeyboardEvent(DWORD key, WORD repeats, BYTE scanCode, BOOL isExtended, BOOL isWithAlt,
                         BOOL wasDownBefore, BOOL isUpNow);
bool keyHeld(std::uint32_t code);       // last message a key-down less than 5000 ms old
bool keyTapped(std::uint32_t code);     // last message a key-up less than 100 ms old
void clearKeySlot(std::uint32_t code);  // forget the key until its next message
