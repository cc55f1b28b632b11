// The open file changed by another program, noticed when the program becomes
// active: the question comes from the program's own message loop, never from
// inside a modal loop that runs at the time.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "app/executor.h"
#include "app/file_loading.h"
#include "app/win32/main_window.h"
#include "app/win32/stamp_reader.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_files.h"
#include "view/caret_motion.h"
#include "view/scroll.h"
#include "win32_test_support.h"
#include "view/editor_positions.h"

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

// Another program holds the file when the user says Yes: the box says why,
// and the document stays as it was, edits, title and undo included. The
// question comes again at the next activation.
TEST_F(FileChangeCheck, AReloadThatFailsKeepsTheDocument) {
    SetForegroundWindow(running.windows().main_window);
    press_key(running.windows(), 'X');
    write_bytes(path, "second, from another program\r\n");
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    become_active(running.windows());
    const std::vector<SeenBox> boxes = answering_message_boxes(IDYES, [&] { run_program_loop(running.app()); });
    CloseHandle(held);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, L"Failed to open");
    EXPECT_EQ(boxes[1].text, L"Failed to open file: watched.txt (32)");
    EXPECT_EQ(document_bytes(editor), "xfirst\r\n");
    EXPECT_EQ(window_text(running.windows().main_window), path + L"* - Lumaret");
    EXPECT_EQ(caret_column(editor), 1);

    become_active(running.windows());
    const std::vector<SeenBox> again = answering_message_boxes(IDNO, [&] { run_program_loop(running.app()); });
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].text, L"watched.txt was changed by another program. Reload it and lose your changes?");
    execute_action(editor, ActionCode::undo);
    EXPECT_EQ(document_bytes(editor), "first\r\n");
}

std::string numbered_lines(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    return bytes;
}

// After a reload the reader keeps the place: the caret its line and column
// and the view its top line, clamped to what the file now holds; a caret at
// the end follows the end, as when watching a log grow.
TEST_F(FileChangeCheck, AReloadKeepsTheReadersPlace) {
    struct Case {
        const char* name;
        bool at_end;
        int new_lines;
        std::int32_t caret_line;
        std::int32_t caret_col;
        int top;
    };
    const Case cases[] = {
        {"a caret inside", false, 300, 100, 3, 90},
        {"a file that shrank", false, 50, 50, 3, -1},
        {"a caret at the end", true, 300, 300, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(path, numbered_lines(200));
        load_file(editor, from_wide(path.c_str()));
        if (c.at_end) {
            execute_action(editor, ActionCode::document_end);
        } else {
            set_vscroll_pos(editor, 90);
            move_caret(editor, 3, 100, {true, true, true});
            ASSERT_EQ(get_vscroll_pos(editor), 90);
        }
        write_bytes(path, numbered_lines(c.new_lines) + "more");
        become_active(running.windows());
        answering_message_boxes(IDYES, [&] { run_program_loop(running.app()); });

        ASSERT_EQ(editor.document.lines().count(), c.new_lines + 1);
        EXPECT_EQ(editor.selection.caret.line, c.caret_line);
        EXPECT_EQ(caret_column(editor), c.at_end ? 4 : c.caret_col);
        if (c.top >= 0) {
            EXPECT_EQ(get_vscroll_pos(editor), c.top);
        }
        const int top = get_vscroll_pos(editor);
        EXPECT_TRUE(c.caret_line >= top && c.caret_line < top + get_vscroll_page(editor)) << top;
    }
}

// A file on another machine has its stamp read on a thread of its own: the
// window goes on while the network keeps the read waiting, an activation
// meanwhile starts no second read, and the answer brings the question.
TEST_F(FileChangeCheck, AFileOnAnotherMachineIsCheckedAwayFromTheWindow) {
    StampReader& reader = running.app().stamp_reader();
    reader.set_remote_test([](const WideString&) { return true; });
    HANDLE network = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> reads{0};
    std::atomic<bool> read_done{false};
    std::atomic<DWORD> read_thread{0};
    reader.set_reader([&](const WideString& file, FileStamp& stamp) {
        ++reads;
        read_thread = GetCurrentThreadId();
        WaitForSingleObject(network, 10000);
        Win32Files files;
        const ErrorCode error = files.stamp_of(file, stamp);
        read_done = true;
        return error;
    });
    write_bytes(path, "second, from another program\r\n");

    const std::vector<SeenBox> waiting = answering_message_boxes(IDYES, [&] {
        become_active(running.windows());
        run_program_loop(running.app());
        become_active(running.windows());
        run_program_loop(running.app());
    });
    EXPECT_TRUE(waiting.empty());
    EXPECT_EQ(reads, 1);
    EXPECT_NE(read_thread, GetCurrentThreadId());
    EXPECT_EQ(document_bytes(editor), "first\r\n");

    SetEvent(network);
    for (int waited = 0; waited < 10000 && !read_done; waited += 10) Sleep(10);
    Sleep(50);
    const std::vector<SeenBox> answered = answering_message_boxes(IDYES, [&] { run_program_loop(running.app()); });
    CloseHandle(network);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].text, L"watched.txt was changed by another program. Reload it?");
    EXPECT_EQ(document_bytes(editor), "second, from another program\r\n");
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
