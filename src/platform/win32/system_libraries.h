// DLLs come from the system folder only, never from the folder the program
// was started from, where a download may have left a DLL of the same name.
#pragma once

#include <windows.h>

namespace lumaret::win32 {

// From now on the process, and every system DLL it runs, finds DLLs loaded by
// name in System32 alone. False where Windows lacks the call (Windows 7 without
// its 2011 loader update); the search then stays as it was.
bool limit_dll_search_to_system32();

// `name` loaded from System32, or nullptr when it is not there.
HMODULE load_system_library(const wchar_t* name);

// As load_system_library, for a DLL that must stay loaded until the process
// ends because other processes keep calling into objects it made: it is
// pinned, so that no FreeLibrary, the program's or a component's, unloads it.
HMODULE load_pinned_system_library(const wchar_t* name);

// Sets `function` to the entry point `name` of `module`; leaves it as it was
// when the module or the entry point is missing.
template <typename Function>
void look_up(HMODULE module, const char* name, Function& function) {
    if (module == nullptr) return;
    if (FARPROC found = GetProcAddress(module, name)) {
        function = reinterpret_cast<Function>(reinterpret_cast<void*>(found));
    }
}

}  // namespace lumaret::win32
