// A DLL lying beside the program, as in a downloads folder, never runs in
// place of the system's own: a copy of the program starts beside a planted
// DLL of a system name that leaves a marker file when it is loaded.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/system_libraries.h"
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

// Wine prefers its built-in DLL to one of the same name found on the search
// path; "native,builtin" among the program's DLL overrides makes it take the
// file found first, as Windows does. Only a program of that file name gets
// the override, and it is gone with the test.
class PreferDllOnSearchPath {
public:
    PreferDllOnSearchPath(const std::wstring& program, const wchar_t* dll)
        : key_(L"Software\\Wine\\AppDefaults\\" + program) {
        HKEY overrides = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, (key_ + L"\\DllOverrides").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &overrides, nullptr) != ERROR_SUCCESS)
            return;
        const wchar_t order[] = L"native,builtin";
        set_ = RegSetValueExW(overrides, dll, 0, REG_SZ, reinterpret_cast<const BYTE*>(order), sizeof order) ==
               ERROR_SUCCESS;
        RegCloseKey(overrides);
    }
    ~PreferDllOnSearchPath() { RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()); }
    PreferDllOnSearchPath(const PreferDllOnSearchPath&) = delete;
    PreferDllOnSearchPath& operator=(const PreferDllOnSearchPath&) = delete;
    bool set() const { return set_; }

private:
    std::wstring key_;
    bool set_ = false;
};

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
    std::wstring command_line = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process))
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

TEST(DllSearch, ThePlantedDllLeavesItsMarkerWhenLoaded) {
    TempFolder folder;
    // Under a name of its own, as Wine would hand this process its own DLL
    // of a system name.
    const std::wstring control = folder.path(L"control.dll");
    ASSERT_TRUE(copy_file(own_folder() + L"\\planted_dll.dll", control));
    HMODULE loaded = LoadLibraryW(control.c_str());
    ASSERT_NE(loaded, nullptr);
    FreeLibrary(loaded);
    EXPECT_TRUE(exists(folder.path(marker_name)));
}

bool running_under_wine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

struct PlantedName {
    const wchar_t* dll;
    // Wine takes it from beside the program: its loader has no KnownDLLs,
    // ignores the DependentLoadFlags that keep the program's own imports in
    // System32, and searches the imports of its own system DLLs from the
    // program's folder first. Windows takes these from System32 always.
    bool wine_loads;
};

// The program's own imports, the DLLs those pull in as they load, and those
// it loads at run time: a DLL of any of these names beside the program must
// stay unloaded through its start.
class PlantedDll : public ::testing::TestWithParam<PlantedName> {};

TEST_P(PlantedDll, BesideTheProgramNeverRuns) {
    const std::wstring dll = GetParam().dll;
    if (GetParam().wine_loads && running_under_wine())
        GTEST_SKIP() << "Wine loads this name from beside the program; only Windows can show it stays unloaded";
    TempFolder folder;
    // A name of its own, so that no other run of the program gets the override.
    const std::wstring program = L"lumaret-beside-" + dll + L".exe";
    ASSERT_TRUE(copy_file(own_folder() + L"\\lumaret.exe", folder.path(program)));
    ASSERT_TRUE(copy_file(own_folder() + L"\\planted_dll.dll", folder.path(dll + L".dll")));

    const PreferDllOnSearchPath prefer_planted(program, dll.c_str());
    ASSERT_TRUE(prefer_planted.set());
    // A program that cannot start has loaded the planted DLL in place of one
    // whose functions it needs.
    EXPECT_TRUE(run_until_window(folder.path(program), folder.path(L"")));
    EXPECT_FALSE(exists(folder.path(marker_name)));
}

// The program's static imports, then what Wine's system DLLs import, then
// the DLLs loaded later: the common controls and dialogs at their first call,
// and what the program itself loads from System32.
const PlantedName planted_names[] = {
    {L"advapi32", true},  {L"gdi32", true},      {L"kernel32", true}, {L"msvcrt", true},
    {L"ole32", true},     {L"oleaut32", true},   {L"shell32", true},  {L"user32", true},
    {L"combase", true},   {L"kernelbase", true}, {L"ucrtbase", true}, {L"win32u", true},
    {L"rpcrt4", true},    {L"sechost", true},    {L"imm32", true},    {L"shcore", true},
    {L"shlwapi", true},   {L"version", true},    {L"msimg32", true},  {L"comctl32", false},
    {L"comdlg32", false}, {L"uxtheme", false},   {L"dwmapi", false},  {L"uiautomationcore", false},
};

INSTANTIATE_TEST_SUITE_P(DllSearch, PlantedDll, ::testing::ValuesIn(planted_names),
                         [](const ::testing::TestParamInfo<PlantedName>& info) {
                             const std::wstring name = info.param.dll;
                             return std::string(name.begin(), name.end());
                         });

TEST(DllSearch, OptionalLibrariesComeFromSystem32Only) {
    // The planted DLL lies beside this test program, where a plain search by
    // name finds it first.
    HMODULE beside = LoadLibraryExW(L"planted_dll.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    ASSERT_NE(beside, nullptr);
    FreeLibrary(beside);
    DeleteFileW((own_folder() + L"\\" + marker_name).c_str());

    EXPECT_EQ(load_system_library(L"planted_dll.dll"), nullptr);
    HMODULE system = load_system_library(L"uxtheme.dll");
    ASSERT_NE(system, nullptr);
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(system, path, MAX_PATH);
    wchar_t folder[MAX_PATH] = L"";
    GetSystemDirectoryW(folder, MAX_PATH);
    EXPECT_EQ(_wcsnicmp(path, folder, wcslen(folder)), 0) << std::string(path, path + wcslen(path));
    FreeLibrary(system);
}

}  // namespace
}  // namespace lumaret::win32
