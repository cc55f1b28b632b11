// Following a log that another process writes while it keeps the log open,
// the recent files of the File menu, and opening a file at a line, in the
// real window through its own message loop and keys.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/win32/main_window.h"
#include "platform/win32/wide.h"
#include "view/scroll.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

void write_bytes(const std::wstring& path, const std::string& bytes) {
    // The stream is a temporary and closes at the end of the statement, so the file is free when
    // the program opens it. Binary mode keeps "\r\n" from being changed.
    std::ofstream(path.c_str(), std::ios::binary | std::ios::trunc) << bytes;
}

// Runs the program's own message loop, which takes the follow timer's ticks,
// until `done` holds or 10 s have passed.
bool run_program_loop_until(Application& app, const std::function<bool()>& done) {
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < 10000) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) app.handle_loop_message(message);
        // Asked after the queue has been emptied, so the condition sees the effect of the messages
        // just handled.
        if (done()) return true;
        // Sleeps until a message arrives, for 50 ms at most. This avoids a busy loop and still
        // lets the condition be asked again when the queue stays quiet.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    // One last look, for a change that came in during the final round.
    return done();
}

std::wstring own_path() {
    wchar_t path[MAX_PATH];
    return std::wstring(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
}

// The log's path and the event's name reach the writer through its environment, which it inherits
// from this process.
constexpr wchar_t writer_log_variable[] = L"LUMARET_TEST_WRITER_LOG";
constexpr wchar_t writer_done_variable[] = L"LUMARET_TEST_WRITER_DONE";
// Five lines of 8 bytes, counting "\r\n", so the writer can send them in steps of 8. Lines of
// another length would be cut in the middle.
const std::string writer_lines = "line 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\n";

// The writer process: this test program started again on this test alone.
// It appends to the log a line at a time, as a logging program does, and
// keeps the log open for writing, sharing it for reading only, until told
// to close it.
TEST(FollowWriter, DISABLED_AppendsWhileHoldingTheLog) {
    wchar_t log[MAX_PATH] = L"";
    wchar_t done_name[64] = L"";
    // Both variables are missing unless start_writer set them, so running the disabled test by
    // hand skips it.
    if (GetEnvironmentVariableW(writer_log_variable, log, MAX_PATH) == 0 ||
        GetEnvironmentVariableW(writer_done_variable, done_name, 64) == 0) {
        GTEST_SKIP() << "started by FileFollow only";
    }
    HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE done = OpenEventW(SYNCHRONIZE, FALSE, done_name);
    for (std::size_t at = 0; at < writer_lines.size(); at += 8) {
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(file, writer_lines.data() + at, 8, &written, nullptr));
        // Spreads the five lines over about 750 ms, so they arrive as separate changes while the
        // program is following.
        Sleep(150);
    }
    if (done != nullptr) {
        // The limit of 20 s lets the writer end even if the process that started it never sets the
        // event.
        WaitForSingleObject(done, 20000);
        CloseHandle(done);
    }
    CloseHandle(file);
}

// Owns the writer's handles and ends the process. Declared after the folder and the program in the
// test, it is destroyed before them, so the log is closed before its folder goes.
struct WriterProcess {
    PROCESS_INFORMATION process{};
    HANDLE done = nullptr;
    ~WriterProcess() {
        // The event has to be set before the wait, because the writer keeps running until it sees
        // it. A writer that has not ended after 10 s is terminated.
        if (done != nullptr) SetEvent(done);
        if (process.hProcess != nullptr) {
            if (WaitForSingleObject(process.hProcess, 10000) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 1);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        if (done != nullptr) CloseHandle(done);
    }
    bool running() const { return WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT; }
};

bool start_writer(WriterProcess& writer, const std::wstring& log) {
    // The process id keeps two runs of the tests at the same time from sharing an event.
    const std::wstring done_name = L"LumaretTestWriterDone" + std::to_wstring(GetCurrentProcessId());
    // Created before the writer starts, so that the writer can open it by name. It is a
    // manual-reset event and stays set, however late the writer begins to wait.
    writer.done = CreateEventW(nullptr, TRUE, FALSE, done_name.c_str());
    SetEnvironmentVariableW(writer_log_variable, log.c_str());
    SetEnvironmentVariableW(writer_done_variable, done_name.c_str());
    // Not const, because CreateProcessW may write into the command line it is given. The first
    // switch is needed since the DISABLED_ prefix would otherwise keep the test from running.
    std::wstring command =
        L"\"" + own_path() +
        L"\" --gtest_also_run_disabled_tests --gtest_filter=FollowWriter.DISABLED_AppendsWhileHoldingTheLog";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const bool started = CreateProcessW(own_path().c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &startup, &writer.process);
    // The writer has its own copy of the environment by now. Removing the variables keeps later
    // child processes from inheriting them.
    SetEnvironmentVariableW(writer_log_variable, nullptr);
    SetEnvironmentVariableW(writer_done_variable, nullptr);
    return started;
}

TEST(FileFollow, LinesAnotherProcessAppendsComeInWhileItHoldsTheLog) {
    TempFolder folder;
    const std::wstring log = folder.path(L"app.log");
    std::string first;
    for (int i = 0; i < 200; ++i) first += "old line " + std::to_string(i) + "\r\n";
    write_bytes(log, first);
    RunningApp running{L"lumaret.exe \"" + log + L"\"", "[lumaret]\r\nfollow=1\r\n"};
    Editor& editor = running.app().editor();
    SetForegroundWindow(running.windows().main_window);
    press_key(running.windows(), VK_END, {VK_CONTROL});
    const int top = get_vscroll_pos(editor);

    WriterProcess writer;
    ASSERT_TRUE(start_writer(writer, log));
    // No box is expected. Answering keeps an unexpected one from blocking the test, and the empty
    // list below then reports it.
    std::vector<SeenBox> boxes = answering_message_boxes(IDNO, [&] {
        EXPECT_TRUE(run_program_loop_until(running.app(), [&] {
            return document_bytes(editor) == first + writer_lines;
        })) << document_bytes(editor).substr(first.size());
    });
    // Without this check the lines might have come in after the writer closed the log, which would
    // prove less.
    EXPECT_TRUE(writer.running()) << "the writer let go of the log before its lines came in";
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(editor.document.modified());
    EXPECT_EQ(window_text(running.windows().main_window), log + L" - Lumaret");
    EXPECT_EQ(editor.selection.caret, (BytePos{0, 205}));
    EXPECT_EQ(get_vscroll_pos(editor), top + 5);

    // With an unsaved change the title says so and the log's growth waits.
    press_key(running.windows(), 'X');
    EXPECT_EQ(window_text(running.windows().main_window), log + L"* [follow paused] - Lumaret");
}

// The File menu's recent files by keys: Alt+F and the item's number.
TEST(RecentFilesMenu, TheNumberedItemsOpenTheirFilesAndAMissingOneLeaves) {
    TempFolder folder;
    // "&" marks an access key in menu texts, so a name containing one is among the items chosen by
    // number.
    const std::wstring a = folder.path(L"a.txt");
    const std::wstring b = folder.path(L"b & c.txt");
    const std::wstring gone = folder.path(L"gone.txt");
    write_bytes(a, "file a");
    write_bytes(b, "file b");
    const auto utf8 = [](const std::wstring& path) {
        std::string out;
        for (const wchar_t c : path) out += static_cast<char>(c);  // the test folder's names are ASCII
        return out;
    };
    RunningApp running{L"lumaret.exe \"" + a + L"\"",
                       "[lumaret]\r\nrecent_1=" + utf8(b) + "\r\nrecent_2=" + utf8(gone) + "\r\n"};
    Editor& editor = running.app().editor();
    // The file from the command line goes to the front and the two from the settings follow, which
    // gives them the numbers 2 and 3 used below.
    ASSERT_EQ(editor.settings.recent_files,
              (std::vector<WideString>{from_wide(a.c_str()), from_wide(b.c_str()), from_wide(gone.c_str())}));
    SetForegroundWindow(running.windows().main_window);

    send_keys({'F'}, {VK_MENU});
    // Sent before the messages are pumped, because an open menu runs its own loop and would
    // otherwise wait for a key.
    send_keys({'2'});
    pump_messages(50, &running.windows());
    EXPECT_EQ(document_bytes(editor), "file b");
    // Opening the second item moved it to the front, so the order is now b, a, gone. The missing
    // file is still number 3.
    EXPECT_EQ(editor.settings.recent_files.front(), from_wide(b.c_str()));

    const std::vector<SeenBox> boxes = answering_message_boxes(IDOK, [&] {
        send_keys({'F'}, {VK_MENU});
        send_keys({'3'});
        pump_messages(50, &running.windows());
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Failed to open");
    EXPECT_EQ(boxes[0].text, L"Failed to open file: gone.txt (2)");
    // The failed file is dropped from the list, and the other two keep their order.
    EXPECT_EQ(editor.settings.recent_files, (std::vector<WideString>{from_wide(b.c_str()), from_wide(a.c_str())}));
}

TEST(FollowMenu, AltTAndFTurnsFollowingOnAndOff) {
    TempFolder folder;
    const std::wstring log = folder.path(L"app.log");
    write_bytes(log, "one\r\n");
    RunningApp running{L"lumaret.exe \"" + log + L"\""};
    Editor& editor = running.app().editor();
    SetForegroundWindow(running.windows().main_window);
    send_keys({'T'}, {VK_MENU});
    send_keys({'F'});
    pump_messages(50, &running.windows());
    // Stops here if following is off, as the wait below could then do nothing but time out.
    ASSERT_EQ(editor.settings.follow, 1);
    // Opened for appending and closed at once, unlike the writer above, which keeps its log open.
    std::ofstream(log.c_str(), std::ios::binary | std::ios::app) << "two\r\n";
    EXPECT_TRUE(run_program_loop_until(running.app(), [&] { return document_bytes(editor) == "one\r\ntwo\r\n"; }));

    send_keys({'T'}, {VK_MENU});
    send_keys({'F'});
    pump_messages(50, &running.windows());
    EXPECT_EQ(editor.settings.follow, 0);
}

// "-n120" puts the caret at the start of line 120, in view.
TEST(OpenAtLine, TheCommandLinesLineSwitchPlacesTheCaret) {
    TempFolder folder;
    const std::wstring path = folder.path(L"long.txt");
    std::string text;
    for (int i = 1; i <= 300; ++i) text += "line " + std::to_string(i) + "\r\n";
    write_bytes(path, text);
    RunningApp running{L"lumaret.exe -n120 \"" + path + L"\""};
    Editor& editor = running.app().editor();
    EXPECT_EQ(editor.document.file_path(), from_wide(path.c_str()));
    EXPECT_EQ(editor.selection.caret, (BytePos{0, 119}));
    const int top = get_vscroll_pos(editor);
    // Together with the next check this means the line is in view: the first visible line is at or
    // above 119, and the page reaches past it.
    EXPECT_LE(top, 119);
    EXPECT_GT(top + get_vscroll_page(editor), 119);
    // The status bar counts lines from 1, so index 119 shows as 120.
    EXPECT_EQ(status_text(running.windows().status_bar, 1).substr(0, 6), L"Ln 120");
}

}  // namespace
}  // namespace lumaret::win32
