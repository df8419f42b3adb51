// The real trovelyn.asi under Wine: threads starting and ending in the process
// reach its entry point and must register nothing.
#include <windows.h>

#include "support/fixture.h"

namespace {

using RealEntryPoint = PluginTest;

DWORD WINAPI doNothing(LPVOID) { return 0; }

TEST_F(RealEntryPoint, ThreadAttachAndDetachRegisterNothing) {
  start();
  tb::clearTrace();
  HANDLE thread = CreateThread(nullptr, 0, doNothing, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_TRUE(tb::trace().empty());
  EXPECT_TRUE(tb::scriptRegistered());
  EXPECT_TRUE(tb::keyboardHandlerRegistered());
}

TEST_F(RealEntryPoint, LoadsFromBesideTheDriverAndUnloadsCompletely) {
  start();
  EXPECT_NE(GetModuleHandleA("trovelyn.asi"), nullptr);
  tb::unloadPlugin();
  EXPECT_EQ(GetModuleHandleA("trovelyn.asi"), nullptr);
  tb::loadPlugin();
  EXPECT_NE(GetModuleHandleA("trovelyn.asi"), nullptr);
}

}  // namespace
