// Keys pressed through the system's input queue reach the editor through the
// message loop's shortcut filter, with the modifiers as they are held.
#include <gtest/gtest.h>

#include "win32_test_support.h"
#include "view/editor_positions.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

TEST(Keyboard, ShortcutsDriveTheEditor) {
    TempFolder folder;
    const std::wstring path = folder.path(L"keys.txt");
    {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, "one two\nthree", 13, &written, nullptr);
        CloseHandle(file);
    }
    RunningApp running(L"lumaret.exe \"" + path + L"\"");
    const ShellWindows& w = running.windows();
    DocumentView& s = running.app().editor();

    press_key(w, VK_END, {VK_CONTROL});
    EXPECT_EQ(s.selection.caret.line, 1);
    EXPECT_EQ(caret_column(s), 5);
    press_key(w, VK_LEFT, {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(caret_column(s), 0);
    EXPECT_EQ(column_position(s, s.selection.end).col, 5);
    press_key(w, VK_LEFT, {VK_CONTROL, VK_MENU});  // no row has Ctrl+Alt
    EXPECT_EQ(caret_column(s), 0);
    EXPECT_EQ(column_position(s, s.selection.end).col, 5);

    press_key(w, VK_RETURN, {VK_SHIFT});  // Shift+Enter is Enter
    EXPECT_EQ(document_bytes(running.app().editor()), "one two\n\r\n");
    EXPECT_EQ(window_text(w.main_window), path + L"* - Lumaret");
    press_key(w, VK_BACK, {VK_MENU});  // Alt+Backspace is Undo
    EXPECT_EQ(document_bytes(running.app().editor()), "one two\nthree");
    EXPECT_EQ(window_text(w.main_window), path + L" - Lumaret");

    press_key(w, VK_DOWN);
    press_key(w, VK_INSERT);
    EXPECT_EQ(status_text(w.status_bar, 5), L"OVR");
    press_key(w, VK_INSERT);
    EXPECT_EQ(status_text(w.status_bar, 5), L"INS");
}

}  // namespace
}  // namespace lumaret::win32
