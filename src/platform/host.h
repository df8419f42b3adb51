// The eight functions of the script-hook library that the plugin imports.
// They carry plain C names, and the import library made from scripthookv.def
// binds them to the host's decorated names.
#pragma once

#include "platform/win32.h"

using ScriptFunction = void (*)();
// key code, repeat count, scan code, extended, Alt held, was down before, is up now
using KeyboardHandler = void (*)(DWORD, WORD, BYTE, BOOL, BOOL, BOOL, BOOL);

extern "C" {
void scriptRegister(HMODULE module, ScriptFunction script);
void scriptUnregister(ScriptFunction script);
void keyboardHandlerRegister(KeyboardHandler handler);
void keyboardHandlerUnregister(KeyboardHandler handler);
// Suspends the script; 0 resumes it in the next frame, n after n ms.
void scriptWait(DWORD milliseconds);
void nativeInit(UINT64 hash);
void nativePush64(UINT64 value);
UINT64* nativeCall();
}
