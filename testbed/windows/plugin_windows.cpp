// Loading the real trovelyn.asi under Wine: the stand-in ScriptHookV.dll is
// pointed at this testbed, the plugin is loaded from beside the driver
// program, and its GetTickCount import is pointed at the virtual clock.
#include <windows.h>

#include <cstring>
#include <string>

#include "core/internal.h"
#include "host_table.h"

namespace tb::detail {
namespace {

// Null until a load succeeds and again after detachPlugin, which makes a second detach harmless.
HMODULE plugin = nullptr;

// Keeps GetTickCount's signature and calling convention, because the plugin calls it through the
// rewritten import slot.
DWORD WINAPI virtualTickCount() { return now(); }

void hostScriptRegister(HMODULE module, void (*script)()) { host::scriptRegister(module, script); }
void hostKeyboardRegister(void* handler) {
  host::keyboardHandlerRegister(reinterpret_cast<KeyboardHandlerFn>(handler));
}
void hostKeyboardUnregister(void* handler) {
  host::keyboardHandlerUnregister(reinterpret_cast<KeyboardHandlerFn>(handler));
}
void hostScriptWait(DWORD ms) { host::scriptWait(ms); }

void installHost() {
  // Filled by position, so the order must follow the fields of TestbedHostTable.
  static const TestbedHostTable table = {
      hostScriptRegister, host::scriptUnregister, hostKeyboardRegister, hostKeyboardUnregister,
      hostScriptWait,     host::nativeInit,       host::nativePush64,   host::nativeCall,
  };
  testbedInstallHost(&table);
}

std::string besideThisProgram(const char* file) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, length);
  return dir.substr(0, dir.find_last_of("\\/") + 1) + file;
}

// Rewrites the module's import address table entry for one function.
bool redirectImport(HMODULE module, const char* dllName, const char* function, void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(module);
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  // A module without an import directory has nothing to redirect.
  if (dir.VirtualAddress == 0) return false;
  for (auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
       desc->Name; ++desc) {
    if (_stricmp(reinterpret_cast<const char*>(base + desc->Name), dllName) != 0) continue;
    // Two arrays run in parallel: this one still holds the function names, while the loader has
    // overwritten the other with addresses. The name found at one index tells which slot to
    // change.
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      // An import by ordinal has no name, and its value must not be followed as an offset.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
      DWORD oldProtect = 0;
      // The page holding the slot may be read-only, so it is made writable for the one store and
      // then put back.
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &oldProtect);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, oldProtect, &oldProtect);
      return true;
    }
  }
  return false;
}

}  // namespace

void* attachPlugin() {
  // Must come before the load: a host call made while the plugin loads would otherwise end in
  // requireHost's abort.
  installHost();
  const std::string path = besideThisProgram("trovelyn.asi");
  plugin = LoadLibraryA(path.c_str());
  if (!plugin) {
    reportError("could not load " + path + " (error " + std::to_string(GetLastError()) + ")");
    return nullptr;
  }
  // A failure here is reported, but the plugin stays loaded and its handle is still returned.
  if (!redirectImport(plugin, "KERNEL32.dll", "GetTickCount",
                      reinterpret_cast<void*>(&virtualTickCount)))
    reportError("trovelyn.asi does not import GetTickCount from KERNEL32.dll");
  return plugin;
}

void detachPlugin() {
  if (plugin && !FreeLibrary(plugin)) reportError("FreeLibrary failed");
  plugin = nullptr;
}

}  // namespace tb::detail
