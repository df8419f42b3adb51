// The key tracker's windows: a tap lasts 100 ms after the key-up, a hold
// 5000 ms after the last key-down, judged by age so the wrap changes nothing.
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/testbed.h"
#include "support/fixture.h"

namespace {

constexpr std::uint32_t kKey = 0x41;

void message(std::uint32_t code, bool up) {
  handleKeyboardEvent(code, 1, 0x1e, 0, 0, up ? 1 : 0, up ? 1 : 0);
}

struct Window {
  const char* what;
  std::uint32_t start;  // tick of the message
};

// Starts at ordinary ticks, and just before and at the counter's wrap.
const Window kStarts[] = {
    {"ordinary", 123456},
    {"50 ms before the wrap", 0xFFFFFFFFu - 49},
    {"4000 ms before the wrap", 0xFFFFFFFFu - 3999},
    {"on the last tick", 0xFFFFFFFFu},
};

class KeyWindows : public ::testing::TestWithParam<Window> {};

TEST_P(KeyWindows, TapLastsHundredMillisecondsAfterKeyUp) {
  const std::uint32_t t = GetParam().start;
  tb::setTime(t);
  message(kKey, false);
  message(kKey, true);
  for (std::uint32_t age : {0u, 1u, 50u, 99u}) {
    tb::setTime(t + age);
    EXPECT_TRUE(keyTapped(kKey)) << "age " << age;
    EXPECT_FALSE(keyHeld(kKey)) << "age " << age;
  }
  for (std::uint32_t age : {100u, 101u, 5000u, 0x80000000u}) {
    tb::setTime(t + age);
    EXPECT_FALSE(keyTapped(kKey)) << "age " << age;
  }
}

TEST_P(KeyWindows, HoldLastsFiveSecondsAfterLastKeyDown) {
  const std::uint32_t t = GetParam().start;
  tb::setTime(t);
  message(kKey, false);
  for (std::uint32_t age : {0u, 100u, 4999u}) {
    tb::setTime(t + age);
    EXPECT_TRUE(keyHeld(kKey)) << "age " << age;
    EXPECT_FALSE(keyTapped(kKey)) << "age " << age;
  }
  // Still physically down, but no message renewed it: the hold has lapsed,
  // and stays lapsed however far the counter runs (weeks, past the wrap).
  for (std::uint32_t age : {5000u, 5001u, 0x7FFFFFFFu, 0xFFFFFFF0u}) {
    tb::setTime(t + age);
    EXPECT_FALSE(keyHeld(kKey)) << "age " << age;
  }
  // A key-repeat message renews the hold.
  tb::setTime(t + 3000);
  message(kKey, false);
  tb::setTime(t + 7999);
  EXPECT_TRUE(keyHeld(kKey));
}

INSTANTIATE_TEST_SUITE_P(Starts, KeyWindows, ::testing::ValuesIn(kStarts),
                         [](const auto& param) { return "start" + std::to_string(param.index); });

TEST(KeyTracker, ClearedSlotIsNeitherHeldNorTapped) {
  for (std::uint32_t start : {10u, 0xFFFFFFFFu - 10}) {
    tb::setTime(start);
    message(kKey, false);
    clearKeySlot(kKey);
    EXPECT_FALSE(keyHeld(kKey));
    message(kKey, true);
    clearKeySlot(kKey);
    EXPECT_FALSE(keyTapped(kKey));
    // Whatever the tick, even right after the counter starts or wraps.
    for (std::uint32_t tick : {0u, 1u, 4999u, start + 1}) {
      tb::setTime(tick);
      EXPECT_FALSE(keyHeld(kKey)) << "tick " << tick;
      EXPECT_FALSE(keyTapped(kKey)) << "tick " << tick;
    }
  }
}

TEST(KeyTracker, NeverSeenKeyIsNotHeldRightAfterStart) {
  // Slot 0 is what a misspelt binding reads.
  for (std::uint32_t tick : {0u, 1u, 100u, 4999u}) {
    tb::setTime(tick);
    EXPECT_FALSE(keyHeld(0)) << tick;
    EXPECT_FALSE(keyTapped(0)) << tick;
  }
}

TEST(KeyTracker, KeyUpOnTickZeroIsStillATap) {
  // Stamped 0 like an empty slot, but a key-up: not the all-zero slot.
  tb::setTime(0);
  message(kKey, true);
  for (std::uint32_t tick : {0u, 99u}) {
    tb::setTime(tick);
    EXPECT_TRUE(keyTapped(kKey)) << tick;
  }
  tb::setTime(100);
  EXPECT_FALSE(keyTapped(kKey));
}

TEST(KeyTracker, MessageStoresItsFlags) {
  tb::setTime(777);
  handleKeyboardEvent(kKey, 3, 0x1e, 1, 1, 1, 0);
  EXPECT_EQ(keySlots[kKey].lastEventTime.load(), 777u);
  EXPECT_EQ(keySlots[kKey].altHeld.load(), 1);
  EXPECT_EQ(keySlots[kKey].wasDown.load(), 1);
  EXPECT_EQ(keySlots[kKey].released.load(), 0);
  clearKeySlot(kKey);
  EXPECT_EQ(keySlots[kKey].lastEventTime.load(), 0u);
  EXPECT_EQ(keySlots[kKey].wasDown.load(), 0);
}

TEST(KeyTracker, CodesOf255AndAboveAreIgnored) {
  tb::setTime(5000);
  for (std::uint32_t code : {255u, 256u, 0xFFFFFFFFu}) {
    handleKeyboardEvent(code, 1, 0, 0, 0, 0, 1);
    EXPECT_FALSE(keyTapped(code));
    EXPECT_FALSE(keyHeld(code));
    clearKeySlot(code);  // no slot to clear; must not touch memory
  }
  for (const auto& slot : keySlots) EXPECT_EQ(slot.lastEventTime.load(), 0u);
}

TEST(KeyTracker, DownAndUpWithinOneFrameIsATapNeverAHold) {
  tb::setTime(20000);
  message(kKey, false);
  tb::setTime(20003);
  message(kKey, true);
  tb::setTime(20010);  // the next frame asks
  EXPECT_FALSE(keyHeld(kKey));
  EXPECT_TRUE(keyTapped(kKey));
}

// The host may call the handler on a thread of its own; the script reads and
// clears meanwhile without a lock (the thread sanitizer checks the race).
// A and C only ever go down, B and D only up; the script clears what it sees
// tapped, so A and C are never cleared and end held, as their messages say.
TEST(KeyTracker, HandlerOnAnotherThreadWhileScriptReads) {
  tb::setTime(1000);
  std::atomic<bool> done{false};
  std::thread keyboard([&] {
    for (int k = 0; k < 20000; ++k) message(static_cast<std::uint32_t>(0x41 + k % 4), k % 2 == 1);
    done = true;
  });
  while (!done) {
    for (std::uint32_t code = 0x41; code < 0x45; ++code) {
      if (keyTapped(code)) clearKeySlot(code);
    }
  }
  keyboard.join();
  for (std::uint32_t code : {0x41u, 0x43u}) {
    EXPECT_TRUE(keyHeld(code)) << code;
    EXPECT_FALSE(keyTapped(code)) << code;
  }
}

}  // namespace

namespace {

// The same through the host: the registered handler called from a thread of
// the host's while the plugin's script runs its frames and reads the keys.
class KeyboardThread : public PluginTest {};

TEST_F(KeyboardThread, MessagesFromAnotherThreadWhileMenusRun) {
  start();
  const tb::KeyboardHandlerFn handler = tb::keyboardHandler();
  ASSERT_NE(handler, nullptr);
  std::atomic<bool> stop{false};
  std::thread host([&] {
    // Up and down in turn, one down while the other is up, and keys the
    // plugin does not use, as fast as it goes.
    const std::uint32_t codes[] = {0x68, 0x62, 0x41, 0x10};
    for (int k = 0; !stop; ++k) handler(codes[k % 4], 1, 0, 0, 0, 0, (k / 4 + k % 4) % 2);
  });
  tb::tap(0x74);  // opens the root menu
  tb::runFor(300);
  // Every frame the root menu is drawn whole, its selection on one of its rows.
  for (int frame = 0; frame < 600; ++frame) {
    tb::runFrames(1);
    ASSERT_EQ(tb::screen().size(), 3u) << "frame " << frame;
    EXPECT_EQ(tb::screen()[0].text, "Trovelyn");
    const int highlighted = (tb::screen()[1].r == 246 ? 1 : 0) + (tb::screen()[2].r == 246 ? 1 : 0);
    ASSERT_EQ(highlighted, 1) << "frame " << frame;
  }
  stop = true;
  host.join();
}

}  // namespace
