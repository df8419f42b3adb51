// The DLL entry point: process attach and detach register and withdraw; thread
// notifications do nothing; every reason answers TRUE.
#include <gtest/gtest.h>

#include "core/testbed.h"
#include "platform/win32.h"

extern "C" BOOL WINAPI DllMain(HMODULE module, DWORD reason, LPVOID reserved);

namespace {

HMODULE fakeModule() {
  static char standIn;
  return reinterpret_cast<HMODULE>(&standIn);
}

TEST(EntryPoint, AttachRegistersTheScriptWithTheModuleHandleAndDetachWithdrawsIt) {
  EXPECT_EQ(DllMain(fakeModule(), DLL_PROCESS_ATTACH, nullptr), TRUE);
  ASSERT_EQ(tb::trace().size(), 2u);
  EXPECT_EQ(tb::trace()[0].name, "scriptRegister");
  EXPECT_EQ(tb::trace()[0].args[0], reinterpret_cast<std::uintptr_t>(fakeModule()));
  EXPECT_EQ(tb::trace()[1].name, "keyboardHandlerRegister");
  const auto registered = tb::trace();
  tb::clearTrace();
  // Detach withdraws the same script and handler, in the same order.
  EXPECT_EQ(DllMain(fakeModule(), DLL_PROCESS_DETACH, nullptr), TRUE);
  ASSERT_EQ(tb::trace().size(), 2u);
  EXPECT_EQ(tb::trace()[0].name, "scriptUnregister");
  EXPECT_EQ(tb::trace()[0].args[0], registered[0].args[1]);
  EXPECT_EQ(tb::trace()[1].name, "keyboardHandlerUnregister");
  EXPECT_EQ(tb::trace()[1].args[0], registered[1].args[0]);
  EXPECT_FALSE(tb::scriptRegistered());
  EXPECT_FALSE(tb::keyboardHandlerRegistered());
  EXPECT_TRUE(tb::errors().empty());
}

TEST(EntryPoint, ThreadNotificationsRegisterNothing) {
  for (DWORD reason : {DWORD{DLL_THREAD_ATTACH}, DWORD{DLL_THREAD_DETACH}, DWORD{7}}) {
    EXPECT_EQ(DllMain(fakeModule(), reason, nullptr), TRUE);
  }
  EXPECT_TRUE(tb::trace().empty());
  EXPECT_FALSE(tb::scriptRegistered());
  EXPECT_FALSE(tb::keyboardHandlerRegistered());
}

}  // namespace
