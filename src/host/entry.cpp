// The DLL entry point: hands the script and the keyboard handler to the host on
// load and withdraws them on unload. Nothing else is torn down, so blips the
// plugin placed stay on the map.
#include "host/script.h"
#include "input/keyboard.h"
#include "platform/host.h"
#include "platform/win32.h"

extern "C" BOOL WINAPI DllMain(HMODULE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    scriptRegister(module, runScript);
    keyboardHandlerRegister(handleKeyboardEvent);
  } else if (reason == DLL_PROCESS_DETACH) {
    scriptUnregister(runScript);
    keyboardHandlerUnregister(handleKeyboardEvent);
  }
  return TRUE;
}
