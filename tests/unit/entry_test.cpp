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

TEST(EntryPoint, AttachRegistersTheScriptWithTheModuleHandle) {
  EXPECT_EQ(DllMain(fakeModule(), DLL_PROCESS_ATTACH, nullptr), TRUE);
  ASSERT_EQ(tb::trace().size(), 2u);
  EXPECT_EQ(tb::trace()[0].name, "scriptRegister");
  EXPECT_EQ(tb::trace()[0].args[0], reinterpret_cast<std::uintptr_t>(fakeModule()));
  EXPECT_EQ(tb::trace()[1].name, "keyboardHandlerRegister");
  EXPECT_EQ(DllMain(fakeModule(), DLL_PROCESS_DETACH, nullptr), TRUE);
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
