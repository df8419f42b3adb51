// Loading the plugin on Linux: its sources are linked in, so load and unload
// are the entry point's process attach and detach.
#include "core/internal.h"
#include "platform/win32.h"

extern "C" BOOL WINAPI DllMain(HMODULE module, DWORD reason, LPVOID reserved);

namespace tb::detail {
namespace {
// Any distinct address serves as the module handle.
char moduleStandIn;
}  // namespace

void* attachPlugin() {
  auto* module = reinterpret_cast<HMODULE>(&moduleStandIn);
  if (DllMain(module, DLL_PROCESS_ATTACH, nullptr) != TRUE)
    reportError("process attach returned FALSE");
  return module;
}

void detachPlugin() {
  auto* module = reinterpret_cast<HMODULE>(&moduleStandIn);
  if (DllMain(module, DLL_PROCESS_DETACH, nullptr) != TRUE)
    reportError("process detach returned FALSE");
}

}  // namespace tb::detail
