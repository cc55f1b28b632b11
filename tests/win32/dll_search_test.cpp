// A DLL lying beside the program, as in a downloads folder, never runs in
// place of the system's own: a copy of the program starts beside a planted
// uxtheme.dll that leaves a marker file when it is loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

const wchar_t marker_name[] = L"planted-dll-ran";

std::wstring own_folder() {
    wchar_t path[MAX_PATH];
    std::wstring folder(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
    return folder.substr(0, folder.find_last_of(L'\\'));
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// This process's environment with `name` set to `value`, as a block for
// CreateProcessW. Under Wine, "uxtheme=n,b" in WINEDLLOVERRIDES makes a DLL
// found on the search path win over the built-in one, as on Windows.
std::vector<wchar_t> environment_with(const std::wstring& name, const std::wstring& value) {
    std::vector<wchar_t> block;
    wchar_t* strings = GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
        const std::wstring text = entry;
        if (_wcsnicmp(text.c_str(), (name + L"=").c_str(), name.size() + 1) == 0) continue;
        block.insert(block.end(), text.begin(), text.end());
        block.push_back(L'\0');
    }
    FreeEnvironmentStringsW(strings);
    const std::wstring setting = name + L"=" + value;
    block.insert(block.end(), setting.begin(), setting.end());
    block.push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

struct WindowSearch {
    DWORD process_id;
    HWND found;
};

BOOL CALLBACK find_main_window(HWND window, LPARAM search_address) {
    auto& search = *reinterpret_cast<WindowSearch*>(search_address);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t class_name[32] = L"";
    GetClassNameW(window, class_name, 32);
    if (owner != search.process_id || std::wstring(class_name) != L"LUMARET") return TRUE;
    search.found = window;
    return FALSE;
}

// Runs the program at `exe` until its main window is up, then closes it.
// True when the window appeared.
bool run_until_window(const std::wstring& exe, const std::wstring& folder) {
    const wchar_t* overrides = _wgetenv(L"WINEDLLOVERRIDES");
    std::wstring value = overrides != nullptr ? overrides : L"";
    value += value.empty() ? L"uxtheme=n,b" : L";uxtheme=n,b";
    std::vector<wchar_t> environment = environment_with(L"WINEDLLOVERRIDES", value);
    std::wstring command_line = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), command_line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), folder.c_str(), &startup, &process))
        return false;
    WindowSearch search{process.dwProcessId, nullptr};
    for (int tries = 0; tries < 300 && search.found == nullptr; ++tries) {
        if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) break;
        EnumWindows(find_main_window, reinterpret_cast<LPARAM>(&search));
    }
    if (search.found != nullptr) PostMessageW(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return search.found != nullptr;
}

TEST(DllSearch, AUxthemeDllBesideTheProgramNeverRuns) {
    TempFolder folder;
    const std::wstring built = own_folder();
    const std::wstring planted = folder.path(L"uxtheme.dll");
    ASSERT_TRUE(copy_file(built + L"\\lumaret.exe", folder.path(L"lumaret.exe")));
    ASSERT_TRUE(copy_file(built + L"\\planted\\uxtheme.dll", planted));

    // The planted DLL does leave its marker whenever something loads it.
    // Under another name, as Wine would hand this process its own uxtheme.
    const std::wstring control = folder.path(L"control.dll");
    ASSERT_TRUE(copy_file(planted, control));
    HMODULE loaded = LoadLibraryW(control.c_str());
    ASSERT_NE(loaded, nullptr);
    FreeLibrary(loaded);
    ASSERT_TRUE(exists(folder.path(marker_name)));
    ASSERT_TRUE(DeleteFileW(folder.path(marker_name).c_str()));

    ASSERT_TRUE(run_until_window(folder.path(L"lumaret.exe"), folder.path(L"")));
    EXPECT_FALSE(exists(folder.path(marker_name)));
}

}  // namespace
}  // namespace lumaret::win32
