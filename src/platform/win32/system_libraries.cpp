#include "platform/win32/system_libraries.h"

#include <string>

namespace lumaret::win32 {

bool limit_dll_search_to_system32() {
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    if (kernel32 == nullptr) return false;
    FARPROC found = GetProcAddress(kernel32, "SetDefaultDllDirectories");
    if (found == nullptr) return false;
    const auto set_default_dll_directories =
        reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void*>(found));
    return set_default_dll_directories(LOAD_LIBRARY_SEARCH_SYSTEM32) != 0;
}

HMODULE load_system_library(const wchar_t* name) {
    if (HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return module;
    // Without the loader update the flag itself is refused as an invalid
    // parameter; a full path into System32 is searched nowhere else.
    if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    return LoadLibraryW(path.c_str());
}

HMODULE load_pinned_system_library(const wchar_t* name) {
    HMODULE module = load_system_library(name);
    if (module == nullptr) return nullptr;
    // A module's handle is its base address, which lies inside it. Should the
    // pin fail, the reference just taken is still never given back.
    HMODULE pinned = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(module), &pinned);
    return module;
}

}  // namespace lumaret::win32
