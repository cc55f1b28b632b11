// The open file changed by another program, noticed when the program becomes
// active: the question comes from the program's own message loop, never from
// inside a modal loop that runs at the time.
#include <gtest/gtest.h>

#include <fstream>

#include "app/win32/main_window.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

void write_bytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream(path.c_str(), std::ios::binary | std::ios::trunc) << bytes;
}

std::wstring written(const std::wstring& path, const std::string& bytes) {
    write_bytes(path, bytes);
    return path;
}

// Runs the program's own message loop until the queue stays quiet for less
// than the 100 ms the box-answering timer ticks at, or gives up after 15 s.
void run_program_loop(Application& app) {
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < 15000) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) app.handle_loop_message(message);
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT) == WAIT_TIMEOUT) return;
    }
    ADD_FAILURE() << "gave up after 15 s waiting for the program's messages to pause";
}

// What the system sends when the user comes back from another program.
void become_active(const ShellWindows& windows) { SendMessageW(windows.main_window, WM_ACTIVATEAPP, TRUE, 0); }

class FileChangeCheck : public ::testing::Test {
protected:
    TempFolder folder;
    const std::wstring path = written(folder.path(L"watched.txt"), "first\r\n");
    RunningApp running{L"lumaret.exe \"" + path + L"\""};
    Editor& editor = running.app().editor();
};

TEST_F(FileChangeCheck, YesReloadsTheChangedFileAndLosesTheEdits) {
    SetForegroundWindow(running.windows().main_window);
    press_key(running.windows(), 'X');
    write_bytes(path, "second, from another program\r\n");
    become_active(running.windows());
    const std::vector<SeenBox> boxes = answering_message_boxes(IDYES, [&] { run_program_loop(running.app()); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Lumaret");
    EXPECT_EQ(boxes[0].text, L"watched.txt was changed by another program. Reload it and lose your changes?");
    EXPECT_EQ(document_bytes(editor), "second, from another program\r\n");
    EXPECT_EQ(window_text(running.windows().main_window), path + L" - Lumaret");

    become_active(running.windows());
    EXPECT_TRUE(answering_message_boxes(IDNO, [&] { run_program_loop(running.app()); }).empty());
}

// The request to check reaches the main window through the box's own loop,
// which drops it; the next activation asks.
TEST_F(FileChangeCheck, AnActivationDuringAMessageBoxAsksNothing) {
    write_bytes(path, "second, from another program\r\n");
    become_active(running.windows());
    const std::vector<SeenBox> during = answering_message_boxes(IDOK, [&] {
        MessageBoxW(running.windows().main_window, L"busy", L"another box", MB_OK);
        run_program_loop(running.app());
    });
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0].text, L"busy");
    EXPECT_EQ(document_bytes(editor), "first\r\n");

    become_active(running.windows());
    const std::vector<SeenBox> next = answering_message_boxes(IDNO, [&] { run_program_loop(running.app()); });
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].text, L"watched.txt was changed by another program. Reload it?");
    EXPECT_EQ(document_bytes(editor), "first\r\n");
}

}  // namespace
}  // namespace lumaret::win32
