// The eight functions of the script-hook library that the plugin imports.
// With mingw they carry plain C names, and the import library made from
// scripthookv.def binds them to the host's decorated names; with MSVC the
// C++ declarations themselves produce those names.
#pragma once

#include "platform/win32.h"

#if defined(_MSC_VER)
#define TROVELYN_HOST_API __declspec(dllimport)
#define TROVELYN_HOST_BEGIN
#define TROVELYN_HOST_END
#else
#define TROVELYN_HOST_API
#define TROVELYN_HOST_BEGIN extern "C" {
#define TROVELYN_HOST_END }
#endif

using ScriptFunction = void (*)();
// key code, repeat count, scan code, extended, Alt held, was down before, is up now
using KeyboardHandler = void (*)(DWORD, WORD, BYTE, BOOL, BOOL, BOOL, BOOL);

TROVELYN_HOST_BEGIN
TROVELYN_HOST_API void scriptRegister(HMODULE module, ScriptFunction script);
TROVELYN_HOST_API void scriptUnregister(ScriptFunction script);
TROVELYN_HOST_API void keyboardHandlerRegister(KeyboardHandler handler);
TROVELYN_HOST_API void keyboardHandlerUnregister(KeyboardHandler handler);
// Suspends the script; 0 resumes it in the next frame, n after n ms.
TROVELYN_HOST_API void scriptWait(DWORD milliseconds);
TROVELYN_HOST_API void nativeInit(UINT64 hash);
TROVELYN_HOST_API void nativePush64(UINT64 value);
TROVELYN_HOST_API UINT64* nativeCall();
TROVELYN_HOST_END
