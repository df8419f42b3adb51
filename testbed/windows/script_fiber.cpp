// The script's context on Windows: a fiber, as the real host runs scripts.
#include <windows.h>

#include "core/internal.h"

namespace tb::detail {
namespace {

LPVOID hostFiber = nullptr;
LPVOID scriptFiber = nullptr;
ScriptFn scriptToRun = nullptr;
bool inScript = false;

void WINAPI scriptFiberMain(LPVOID) {
  scriptToRun();
  reportError("the script returned");
  for (;;) yieldToHost();
}

void switchToScript() {
  inScript = true;
  SwitchToFiber(scriptFiber);
  inScript = false;
}

}  // namespace

void startScript(ScriptFn script) {
  if (!hostFiber) hostFiber = ConvertThreadToFiber(nullptr);
  scriptToRun = script;
  scriptFiber = CreateFiber(256 * 1024, scriptFiberMain, nullptr);
  switchToScript();
}

void resumeScript() {
  if (scriptFiber) switchToScript();
}

void yieldToHost() { SwitchToFiber(hostFiber); }

// A parked fiber is simply deleted, as the host does when a script goes.
void stopScript() {
  if (!scriptFiber) return;
  DeleteFiber(scriptFiber);
  scriptFiber = nullptr;
}

bool onScriptSide() { return inScript; }

}  // namespace tb::detail
