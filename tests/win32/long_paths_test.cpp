// Paths longer than MAX_PATH: a dropped file that lies deep, the program's
// own path and the extended-length form the file calls are given.
#include "platform/win32/long_paths.h"

#include <gtest/gtest.h>
#include <dlgs.h>
#include <shlobj.h>

#include <cstring>

#include "app/commands.h"
#include "dialog_script.h"
#include "platform/win32/wide.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

// A drop of one file as the shell makes it; the receiver frees it.
HDROP make_drop(const std::wstring& path) {
    const std::size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GHND, bytes);
    auto* files = static_cast<DROPFILES*>(GlobalLock(block));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
    GlobalUnlock(block);
    return static_cast<HDROP>(block);
}

// A file three folders of 100 characters deep: over 300 characters in all.
std::wstring write_deep_file(const TempFolder& folder, const std::string& text) {
    std::wstring path = folder.path(L"");
    path.pop_back();
    for (int depth = 0; depth < 3; ++depth) {
        path += L"\\" + std::wstring(100, static_cast<wchar_t>(L'a' + depth));
        EXPECT_TRUE(CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr));
    }
    path += L"\\deep.txt";
    HANDLE file = CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

TEST(LongPaths, ADroppedFileDeeperThanMaxPathOpensWhole) {
    TempFolder folder;
    const std::wstring path = write_deep_file(folder, "deep bytes\r\n");
    ASSERT_GT(path.size(), 300u);
    RunningApp running(L"lumaret.exe");
    const std::vector<SeenBox> boxes = answering_message_boxes(IDOK, [&] {
        PostMessageW(running.windows().main_window, WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop(path)), 0);
        pump_messages();
    });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(document_bytes(running.app().editor()), "deep bytes\r\n");
    ASSERT_TRUE(running.app().editor().document.file_path());
    EXPECT_EQ(*running.app().editor().document.file_path(), WideString(path.begin(), path.end()));
    // The title keeps its cut.
    EXPECT_LE(window_text(running.windows().main_window).size(), 259u);
}

// Lumaret opens every file alike, so the Open dialog shows no read-only box.
// (Wine's dialog leaves a starting name past MAX_PATH out and cannot take a
// typed one, so the deep path is not tried here.)
TEST(LongPaths, TheOpenDialogHidesTheReadOnlyBox) {
    RunningApp running(L"lumaret.exe");
    const HWND main = running.windows().main_window;
    HWND read_only = nullptr;
    bool read_only_shown = true;
    const bool ended = run_dialog(main, [&] { SendMessageW(main, WM_COMMAND, command::open, 0); }, {[&](HWND d) {
                                      read_only = GetDlgItem(d, chx1);
                                      read_only_shown = IsWindowVisible(read_only);
                                      SendMessageW(d, WM_COMMAND, IDCANCEL, 0);
                                  }});
    EXPECT_TRUE(ended);
    EXPECT_NE(read_only, nullptr);
    EXPECT_FALSE(read_only_shown);
}

TEST(LongPaths, OnlyFullPlainPathsOfMaxPathOrMoreTakeTheExtendedForm) {
    const WideString deep = u"\\" + WideString(300, u'x');
    struct Case {
        WideString given;
        WideString expected;
    };
    const Case cases[] = {
        {u"C:\\short.txt", u"C:\\short.txt"},
        {u"C:" + deep, u"\\\\?\\C:" + deep},
        {u"\\\\server\\share" + deep, u"\\\\?\\UNC\\server\\share" + deep},
        {u"\\\\?\\C:" + deep, u"\\\\?\\C:" + deep},
        {u"C:" + deep + u"\\..\\y", u"C:" + deep + u"\\..\\y"},
        {u"C:" + deep + u"/y", u"C:" + deep + u"/y"},
        {u"relative" + deep, u"relative" + deep},
    };
    for (const Case& c : cases) EXPECT_EQ(system_path(c.given), c.expected);
}

TEST(LongPaths, TheProgramsOwnPathIsReadWhole) {
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    EXPECT_EQ(module_path(nullptr), from_wide(path));
}

}  // namespace
}  // namespace lumaret::win32
