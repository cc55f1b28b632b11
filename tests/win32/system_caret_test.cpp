// The invisible system caret that magnifiers and screen readers follow stays
// on the drawn caret, and the edit window's text names the document.
#include <gtest/gtest.h>

#include <fstream>

#include "view/caret.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

TEST(SystemCaret, FollowsTheDrawnCaretThroughMovesScrollsAndFocus) {
    TempFolder folder;
    const std::wstring path = folder.path(L"wide.txt");
    {
        // The inner block closes the stream, so the whole text is on disk before the program opens
        // it.
        std::ofstream out(path.c_str(), std::ios::binary);
        // Each line is 200 letters, a tab and a bar, so End has to scroll sideways, and 300 of
        // them leave room for Page Down.
        for (int i = 0; i < 300; ++i) out << std::string(200, static_cast<char>('a' + i % 26)) << "\t|\r\n";
    }
    RunningApp running(L"lumaret.exe \"" + path + L"\"");
    const ShellWindows& w = running.windows();
    Editor& editor = running.app().editor();
    SetForegroundWindow(w.main_window);
    SetFocus(w.edit_window);
    // The queue is run until quiet before the two positions are compared, so that moves still
    // waiting as messages have taken effect.
    const auto expect_in_step = [&](const char* after) {
        pump_messages(50, &w);
        POINT at{-1, -1};
        EXPECT_TRUE(GetCaretPos(&at)) << after;
        const Rect drawn = get_caret_rect(editor);
        EXPECT_EQ(at.x, drawn.left) << after;
        EXPECT_EQ(at.y, drawn.top) << after;
    };
    expect_in_step("start-up");
    send_key(w, VK_DOWN);
    expect_in_step("Down");
    send_key(w, VK_END);
    expect_in_step("End, which scrolls right");
    send_key(w, VK_NEXT);
    expect_in_step("Page Down");
    send_key(w, VK_INSERT);
    send_key(w, VK_LEFT);
    expect_in_step("Left onto a tab in overwrite mode");
    SendMessageW(w.edit_window, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageW(w.edit_window, WM_HSCROLL, SB_PAGEUP, 0);
    expect_in_step("scroll bars");

    // An EDIT control makes a caret of its own when it gets the focus, and a message queue has
    // just one, so the edit window must make and place its caret afresh on return.
    HWND other = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, w.main_window, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SetFocus(other);
    pump_messages(50, &w);
    SendMessageW(w.edit_window, WM_VSCROLL, SB_LINEDOWN, 0);
    SetFocus(w.edit_window);
    // Destroyed after the focus has moved on, so that its going does not itself shift the focus.
    DestroyWindow(other);
    expect_in_step("focus round trip with a scroll while away");

    EXPECT_EQ(window_text(w.edit_window), L"wide.txt");
}

}  // namespace
}  // namespace lumaret::win32
