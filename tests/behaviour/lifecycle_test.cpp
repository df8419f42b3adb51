// Load, unload and the main loop, as the host sees them.
#include <algorithm>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/menu_driver.h"

namespace {

using Lifecycle = PluginTest;

std::vector<std::string> hostCallNames() {
  std::vector<std::string> names;
  for (const auto& call : tb::trace())
    if (call.hash == 0 && call.name != "scriptWait") names.push_back(call.name);
  return names;
}

TEST_F(Lifecycle, AttachRegistersScriptThenHandlerAndDetachWithdrawsBoth) {
  tb::loadPlugin();
  EXPECT_EQ(hostCallNames(),
            (std::vector<std::string>{"scriptRegister", "keyboardHandlerRegister"}));
  EXPECT_TRUE(tb::scriptRegistered());
  EXPECT_TRUE(tb::keyboardHandlerRegistered());
  const auto registered = tb::trace();
  tb::runFrames(3);
  tb::clearTrace();
  tb::unloadPlugin();
  EXPECT_EQ(hostCallNames(),
            (std::vector<std::string>{"scriptUnregister", "keyboardHandlerUnregister"}));
  // The same script and handler that were registered are withdrawn.
  EXPECT_EQ(tb::trace()[0].args[0], registered[0].args[1]);
  EXPECT_EQ(tb::trace()[1].args[0], registered[1].args[0]);
  EXPECT_FALSE(tb::scriptRegistered());
  EXPECT_FALSE(tb::keyboardHandlerRegistered());
}

TEST_F(Lifecycle, OneYieldPerFrameWhileIdle) {
  start();
  tb::clearTrace();
  tb::runFrames(20);
  const auto waits = tb::callsNamed("scriptWait");
  ASSERT_EQ(waits.size(), 20u);
  for (std::size_t k = 0; k < waits.size(); ++k) {
    EXPECT_EQ(waits[k].u(0), 0u);
    EXPECT_EQ(waits[k].frame, waits[0].frame + k);
  }
}

TEST_F(Lifecycle, IdleLoopDrawsNothingAndCallsNoNativeWithoutInput) {
  start();
  tb::clearTrace();
  tb::runFrames(10);
  EXPECT_TRUE(tb::screen().empty());
  EXPECT_EQ(tb::trace().size(), 10u);
  for (const auto& call : tb::trace()) EXPECT_EQ(call.name, "scriptWait") << call.describe();
}

// With the menus closed the loop still draws the status line while it lives.
TEST_F(Lifecycle, IdleLoopGoesOnDrawingALiveStatusLine) {
  start();
  menu::openTeleportMenu();
  menu::select();  // "Teleport to Marker" with no marker set
  ASSERT_EQ(menu::title(), "Teleporter Menu");
  menu::press(vk::kF5);
  ASSERT_FALSE(menu::open());
  EXPECT_EQ(tb::screenTexts(), std::vector<std::string>{"No marker set."});
  tb::runFor(2500);
  EXPECT_TRUE(tb::screen().empty());
}

// The handler only records: nothing is called for a key until the script,
// once started, finds the tap still in its slot and takes it, once.
TEST_F(Lifecycle, KeysBeforeTheScriptStartsOnlyFillSlots) {
  writeFile("trovelyn.ini", "[SETTINGS]\nWRITE_COORDS=1\n");
  tb::loadPlugin();
  tb::clearTrace();
  tb::sendKeyNow(vk::kF7, false);
  tb::sendKeyNow(vk::kF7, true);
  EXPECT_TRUE(tb::trace().empty());
  tb::runFrames(5);
  const std::string log = readFile("coordinates.txt");
  EXPECT_EQ(log.substr(0, 3), "1, ");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
}

TEST_F(Lifecycle, UnloadsWhileTheScriptIsParkedAndLoadsAgain) {
  start();
  tb::runFrames(5);
  tb::unloadPlugin();
  tb::runFrames(5);  // nothing registered: nothing runs
  tb::clearTrace();
  tb::loadPlugin();
  tb::runFrames(5);
  EXPECT_EQ(tb::callsNamed("scriptRegister").size(), 1u);
  EXPECT_EQ(tb::callsNamed("scriptWait").size(), 5u);
}

}  // namespace
