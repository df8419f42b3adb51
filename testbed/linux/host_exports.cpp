// On Linux the plugin's sources are linked straight into the tests: the
// testbed provides the host's eight functions and the Win32 tick here.
#include "core/internal.h"
#include "platform/host.h"

extern "C" {

void scriptRegister(HMODULE module, ScriptFunction script) {
  tb::host::scriptRegister(module, script);
}
void scriptUnregister(ScriptFunction script) { tb::host::scriptUnregister(script); }
void keyboardHandlerRegister(KeyboardHandler handler) {
  tb::host::keyboardHandlerRegister(handler);
}
void keyboardHandlerUnregister(KeyboardHandler handler) {
  tb::host::keyboardHandlerUnregister(handler);
}
void scriptWait(DWORD milliseconds) { tb::host::scriptWait(milliseconds); }
void nativeInit(UINT64 hash) { tb::host::nativeInit(hash); }
void nativePush64(UINT64 value) { tb::host::nativePush64(value); }
UINT64* nativeCall() { return tb::host::nativeCall(); }

DWORD GetTickCount() { return tb::now(); }

}  // extern "C"
