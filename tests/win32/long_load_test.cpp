// Escape pressed in the middle of loading a large file cancels the load: the
// previous document, its title and the status bar stay as they were. A
// request to close the window cancels it too, and the window then closes.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "app/commands.h"
#include "app/executor.h"
#include "app/recovery_journal.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

constexpr DWORD mebibyte = 1 << 20;

// 2 GiB of 100-byte lines. The load first looks for Escape after 0.3 s, and
// 200 MiB read from the page cache of a quiet machine could be done by then;
// a file this large is read a window at a time, faster than it once was, and
// the lines are put in their table after the last look.
bool write_large_file(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string block;
    while (block.size() + 100 <= mebibyte) block += std::string(98, 'x') + "\r\n";
    block.resize(mebibyte, 'y');
    bool ok = true;
    for (int i = 0; i < 2048 && ok; ++i) {
        DWORD written = 0;
        ok = WriteFile(file, block.data(), mebibyte, &written, nullptr) && written == mebibyte;
    }
    CloseHandle(file);
    return ok;
}

// Waits on a thread of its own until the load has begun. What the thread
// then sends or types waits in the queue for the load's first look at its
// messages, which it takes 0.3 s in, well before the file is read.
void wait_until_loading() { Sleep(50); }

TEST(LongLoad, EscapePartWayKeepsThePreviousDocument) {
    TempFolder folder;
    const std::wstring large = folder.path(L"large.txt");
    ASSERT_TRUE(write_large_file(large));
    RunningApp running(L"lumaret.exe");
    const ShellWindows& w = running.windows();
    Editor& editor = running.app().editor();
    press_key(w, 'K');
    const std::wstring title = window_text(w.main_window);
    const std::int64_t blocks = running.app().heap().live_blocks();

    // The load's own thread cannot press the key while it loads: another
    // thread does, once the load has begun.
    std::atomic<bool> pressed{false};
    std::thread presser([&] {
        wait_until_loading();
        send_keys({VK_ESCAPE});
        pressed = true;
    });
    const std::string payload = path_payload(large);
    execute_action(editor, ActionCode::open_path, reinterpret_cast<const std::uint8_t*>(payload.data()),
                   static_cast<std::int32_t>(payload.size()));
    presser.join();
    pump_messages(50, &w);

    EXPECT_TRUE(pressed);
    EXPECT_EQ(editor.document.lines().count(), 1);
    EXPECT_TRUE(document_bytes(editor) == "k");  // not the large one, which would fill the log
    EXPECT_EQ(window_text(w.main_window), title);
    EXPECT_EQ(status_text(w.status_bar, 0), L"");
    EXPECT_EQ(running.app().heap().live_blocks(), blocks);
}

// The system's question whether the session may end, sent during a load,
// is answered at once and holds the end up: nothing can be made sure of
// while the load runs. The hand-over after it lets the session end again.
TEST(LongLoad, TheSessionsEndWaitsForALoad) {
    TempFolder folder;
    const std::wstring large = folder.path(L"large.txt");
    ASSERT_TRUE(write_large_file(large));
    RunningApp running(L"lumaret.exe");
    const ShellWindows& w = running.windows();
    Editor& editor = running.app().editor();
    press_key(w, 'K');

    std::atomic<bool> answered{false};
    std::atomic<LRESULT> answer{-1};
    std::thread asker([&] {
        wait_until_loading();
        // Escape waits in the input queue while the question is answered by
        // the same look at the messages.
        send_keys({VK_ESCAPE});
        DWORD_PTR result = 0;
        answered = SendMessageTimeoutW(w.main_window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 20000,
                                       &result) != 0;
        answer = static_cast<LRESULT>(result);
    });
    const std::string payload = path_payload(large);
    execute_action(editor, ActionCode::open_path, reinterpret_cast<const std::uint8_t*>(payload.data()),
                   static_cast<std::int32_t>(payload.size()));
    asker.join();
    pump_messages(50, &w);

    EXPECT_TRUE(answered);
    EXPECT_EQ(answer, FALSE);
    EXPECT_TRUE(document_bytes(editor) == "k");
    EXPECT_TRUE(editor.session_end_held);
    write_recovery_journal(editor);
    EXPECT_FALSE(editor.session_end_held) << "the journal holds the typed key";
    EXPECT_EQ(SendMessageW(w.main_window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
}

// Runs the program's own loop until the quit message comes or `limit_ms`
// passes; true when it came.
bool run_until_quit(Application& app, DWORD limit_ms) {
    for (const ULONGLONG deadline = GetTickCount64() + limit_ms; GetTickCount64() < deadline;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return true;
            app.handle_loop_message(message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return false;
}

// However the user asks to close during a load, the load gives up at its next
// look, and the window then closes as it would have before the load: with the
// question about the unsaved changes of the document that was open then.
TEST(LongLoad, AClosePartWayCancelsTheLoadThenCloses) {
    TempFolder folder;
    const std::wstring large = folder.path(L"large.txt");
    ASSERT_TRUE(write_large_file(large));
    struct Case {
        const char* name;
        std::function<void(HWND)> request;
    };
    const Case cases[] = {
        {"Alt+F4", [](HWND) { send_keys({VK_F4}, {VK_MENU}); }},
        {"WM_CLOSE sent", [](HWND main) { SendMessageW(main, WM_CLOSE, 0, 0); }},
        {"SC_CLOSE posted", [](HWND main) { PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"the close button", [](HWND main) { PostMessageW(main, WM_NCLBUTTONDOWN, HTCLOSE, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningApp running(L"lumaret.exe");
        const ShellWindows& w = running.windows();
        Editor& editor = running.app().editor();
        SetForegroundWindow(w.main_window);
        press_key(w, 'K');

        std::atomic<bool> requested{false};
        std::thread closer([&] {
            wait_until_loading();
            c.request(w.main_window);
            requested = true;
        });
        const std::string payload = path_payload(large);
        execute_action(editor, ActionCode::open_path, reinterpret_cast<const std::uint8_t*>(payload.data()),
                       static_cast<std::int32_t>(payload.size()));
        closer.join();
        EXPECT_TRUE(requested);
        EXPECT_TRUE(document_bytes(editor) == "k");  // not the large one, which would fill the log
        EXPECT_FALSE(editor.document.file_path().has_value());

        bool quit = false;
        const std::vector<SeenBox> boxes =
            answering_message_boxes(IDNO, [&] { quit = run_until_quit(running.app(), 5000); });
        EXPECT_TRUE(quit);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, L"lumaret");
        EXPECT_EQ(boxes[0].text, L"The text in the Untitled file has changed.\n\nDo you want to save the changes?");
    }
}

// Other threads can still send messages while a load runs (Wine delivers
// them even while the load looks only at the keyboard): they get the default
// answer, and a focus change is handled once the load is over.
TEST(LongLoad, MessagesThatArriveDuringALoadDoNotEnterTheEditor) {
    RunningApp running(L"lumaret.exe");
    const ShellWindows& w = running.windows();
    Editor& editor = running.app().editor();
    press_key(w, 'K');
    HWND other = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, w.main_window, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);

    editor.flags.loading = true;
    SendMessageW(w.edit_window, WM_CHAR, 'z', 0);
    SendMessageW(w.main_window, WM_COMMAND, command::delete_line, 0);
    SetFocus(other);
    EXPECT_TRUE(editor.flags.edit_has_focus);
    editor.flags.loading = false;
    pump_messages(50, &w);

    EXPECT_EQ(document_bytes(editor), "k");
    EXPECT_TRUE(IsWindow(w.main_window));
    EXPECT_FALSE(editor.flags.edit_has_focus);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_EQ(info.hwndCaret, other);
    DestroyWindow(other);
}

}  // namespace
}  // namespace lumaret::win32
