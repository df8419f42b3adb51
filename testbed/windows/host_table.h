// The table through which the stand-in ScriptHookV.dll forwards the host's
// eight functions to the testbed inside the driver program.
#pragma once

#include <windows.h>

#include <cstdint>

struct TestbedHostTable {
  void (*scriptRegister)(HMODULE module, void (*script)());
  void (*scriptUnregister)(void (*script)());
  void (*keyboardHandlerRegister)(void* handler);
  void (*keyboardHandlerUnregister)(void* handler);
  void (*scriptWait)(DWORD ms);
  void (*nativeInit)(std::uint64_t hash);
  void (*nativePush64)(std::uint64_t value);
  std::uint64_t* (*nativeCall)();
};

extern "C" void testbedInstallHost(const TestbedHostTable* table);
