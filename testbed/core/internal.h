// What the testbed's parts share with each other and with the platform glue.
#pragma once

#include <cstdint>

#include "testbed.h"

namespace tb {

using ScriptFn = void (*)();

// The host functions, as the stand-in script-hook library implements them.
namespace host {
void scriptRegister(void* module, ScriptFn script);
void scriptUnregister(ScriptFn script);
void keyboardHandlerRegister(KeyboardHandlerFn handler);
void keyboardHandlerUnregister(KeyboardHandlerFn handler);
void scriptWait(std::uint32_t ms);
void nativeInit(std::uint64_t hash);
void nativePush64(std::uint64_t value);
std::uint64_t* nativeCall();
}  // namespace host

namespace detail {

// The script's own context: a thread with a strict hand-off on Linux, a fiber
// on Windows. Only one side runs at a time.
void startScript(ScriptFn script);  // runs the script until it first yields
void resumeScript();                // runs it until it yields again
void yieldToHost();                 // on the script's side: back to the host
void stopScript();                  // tears a parked script down
bool onScriptSide();

// The plugin binary: the DLL entry point on Linux, LoadLibrary on Windows.
void* attachPlugin();  // returns the module handle given to the entry point
void detachPlugin();

// Delivered to the handler at the current tick.
void deliverKey(const KeyMessage& message);
void deliverKeysUntil(std::uint32_t tick);

void frameStarted();  // the text layer starts a fresh screen
void frameEnded();    // ... and shows what the frame drew
void recordHostCall(const char* name, std::uint64_t a = 0, std::uint64_t b = 0, int argCount = 0);

}  // namespace detail
}  // namespace tb
