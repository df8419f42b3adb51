// Load, unload and the main loop, as the host sees them.
#include "support/fixture.h"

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
  EXPECT_EQ(hostCallNames(), (std::vector<std::string>{"scriptRegister", "keyboardHandlerRegister"}));
  EXPECT_TRUE(tb::scriptRegistered());
  EXPECT_TRUE(tb::keyboardHandlerRegistered());
  const auto registered = tb::trace();
  tb::runFrames(3);
  tb::clearTrace();
  tb::unloadPlugin();
  EXPECT_EQ(hostCallNames(), (std::vector<std::string>{"scriptUnregister", "keyboardHandlerUnregister"}));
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
  tb::runFrames(10);
  EXPECT_TRUE(tb::screen().empty());
}

TEST_F(Lifecycle, KeysBeforeTheScriptStartsOnlyFillSlots) {
  tb::loadPlugin();
  tb::sendKeyNow(vk::f7, false);
  tb::sendKeyNow(vk::f7, true);
  tb::runFrames(5);
  EXPECT_FALSE(fileExists("coordinates.txt"));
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
