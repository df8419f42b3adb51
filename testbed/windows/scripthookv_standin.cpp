// The stand-in ScriptHookV.dll: exports the host's eight functions under
// their decorated names (see scripthookv_standin.def) and forwards each to
// the testbed in the driver program, which installs itself first.
#include <cstdio>
#include <cstdlib>

#include "host_table.h"

namespace {
TestbedHostTable host{};

void requireHost() {
  if (host.nativeCall) return;
  std::fprintf(stderr, "ScriptHookV stand-in: called before the testbed installed itself\n");
  std::abort();
}
}  // namespace

extern "C" {

void testbedInstallHost(const TestbedHostTable* table) { host = *table; }

void scriptRegister(HMODULE module, void (*script)()) {
  requireHost();
  host.scriptRegister(module, script);
}
void scriptUnregister(void (*script)()) {
  requireHost();
  host.scriptUnregister(script);
}
void keyboardHandlerRegister(void* handler) {
  requireHost();
  host.keyboardHandlerRegister(handler);
}
void keyboardHandlerUnregister(void* handler) {
  requireHost();
  host.keyboardHandlerUnregister(handler);
}
void scriptWait(DWORD ms) {
  requireHost();
  host.scriptWait(ms);
}
void nativeInit(std::uint64_t hash) {
  requireHost();
  host.nativeInit(hash);
}
void nativePush64(std::uint64_t value) {
  requireHost();
  host.nativePush64(value);
}
std::uint64_t* nativeCall() {
  requireHost();
  return host.nativeCall();
}

}  // extern "C"
