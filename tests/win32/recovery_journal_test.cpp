// The recovery journal in the real window: its timer puts typed bytes on the
// disk, the file is held against other writers, and the session's end keeps
// it for the next start, which offers it back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "app/win32/main_window.h"
#include "platform/win32/wide.h"
#include "recovery/journal_format.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

// Binary mode keeps "\r\n" as two bytes. The temporary stream closes at the end of its statement,
// so the bytes are written out before the path is returned. Returning the path lets a member
// initialiser create a file and keep its name in one step.
std::wstring written(const std::wstring& path, const std::string& bytes) {
    std::ofstream(path.c_str(), std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

std::string read_bytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lets the program's timers run for `ms`.
void run_for(DWORD ms) {
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < ms) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Sleeps until a message comes or 20 ms pass, so the loop neither spins nor misses the
        // moment when `ms` is over.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

std::vector<std::wstring> journals(const std::wstring& folder) {
    std::vector<std::wstring> paths;
    WIN32_FIND_DATAW found;
    // Nothing is put between the two parts, so `folder` must end with a backslash. A missing
    // recovery folder and one without a match both end in the empty list.
    HANDLE search = FindFirstFileW((folder + L"recovery\\lumaret-*.journal").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return paths;
    do {
        // The search yields bare file names, so the folder is put in front again to give paths
        // that can be opened.
        paths.push_back(folder + L"recovery\\" + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return paths;
}

// The members are initialised in the order they stand here: `folder` must come first, as
// `settings` and `path` are made from it. A RunningApp is local to a test body, so it has ended
// before the folder goes.
class RecoveryJournal : public ::testing::Test {
protected:
    TempFolder folder;
    const std::wstring settings = folder.path(L"");
    const std::wstring path = written(folder.path(L"notes.txt"), "first\r\n");
    // Every run keeps its settings and journals in the same folder.
    std::function<void(Application&)> same_folder = [this](Application& app) {
        app.set_settings_folder(from_wide(settings.c_str()));
    };
};

TEST_F(RecoveryJournal, TypedBytesReachAHeldJournalWithinTwoSeconds) {
    RunningApp running(L"lumaret.exe \"" + path + L"\"", "", same_folder);
    press_key(running.windows(), 'X');
    // The journal is written on a timer, whose messages arrive only while the queue is pumped; a
    // plain sleep would leave the folder empty. 2600 ms leaves some room beyond the two seconds
    // promised.
    run_for(2600);
    const std::vector<std::wstring> found = journals(settings);
    ASSERT_EQ(found.size(), 1u);

    // The reader has to share writing as well as reading: an open that denies writing fails while
    // the program has the journal open to write.
    HANDLE reader = CreateFileW(found[0].c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::vector<std::uint8_t> bytes(64 * 1024);
    DWORD read = 0;
    ReadFile(reader, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(reader);
    // Cut to what was read, so that read_journal does not get the rest of the 64 KB buffer as zero
    // bytes after the journal.
    bytes.resize(read);
    const auto contents = read_journal(bytes);
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->steps.size(), 1u);
    EXPECT_EQ(std::string(contents->steps[0].inserted.begin(), contents->steps[0].inserted.end()), "x");

    // Another program may read it, but neither write nor delete it, so a
    // second Lumaret can tell it from one whose program has ended.
    HANDLE writer = CreateFileW(found[0].c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    EXPECT_FALSE(DeleteFileW(found[0].c_str()));
}

TEST_F(RecoveryJournal, TheSessionsEndKeepsTheJournalAndTheNextStartRecoversIt) {
    std::vector<SeenBox> seen;
    {
        RunningApp running(L"lumaret.exe \"" + path + L"\"", "", same_folder);
        press_key(running.windows(), 'X');
        HWND main = running.windows().main_window;
        // IDCANCEL is merely the answer should a box appear; the check is that `seen` stays empty.
        // The two messages are sent in the system's order: first the question, then WM_ENDSESSION
        // with TRUE for a session that really ends.
        seen = answering_message_boxes(IDCANCEL, [&] {
            EXPECT_EQ(SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
            SendMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        });
        EXPECT_TRUE(seen.empty()) << "the session's end asks no question";
        MSG quit;
        // PM_REMOVE also takes the quit message off this thread's queue, which the next program
        // started below shares.
        EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the program ends";
        EXPECT_EQ(journals(settings).size(), 1u);
    }
    // The session's end saves nothing into the document itself: the typed x is now in the journal
    // alone.
    EXPECT_EQ(read_bytes(path), "first\r\n");
    EXPECT_EQ(journals(settings).size(), 1u) << "the end after the session's end keeps the journal";

    seen = answering_message_boxes(IDYES, [&] {
        // No file is named on this command line, so the path in the title and the text "x" +
        // "first\r\n" both come out of the recovery.
        RunningApp next(L"lumaret.exe", "", same_folder);
        EXPECT_EQ(document_bytes(next.app().editor()), "xfirst\r\n");
        EXPECT_EQ(window_text(next.windows().main_window), path + L"* - Lumaret");
    });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, L"Lumaret");
    // rfind with position 0 can match only at the start, so 0 means that the text begins with this
    // sentence. What follows "up to" is left unchecked.
    EXPECT_EQ(seen[0].text.rfind(L"Lumaret closed before " + path + L" was saved. Recover the changes made up to ", 0),
              0u);
    EXPECT_TRUE(journals(settings).empty()) << "a normal exit ends the journal";
}

// Where one timer tick is enough the tests run for 2600 ms; this one needs a second tick and so
// runs 2000 ms longer.
TEST_F(RecoveryJournal, AStoppedJournalHoldsUpTheSessionsEndUntilTheSave) {
    // Files where the journal's folders would be: none can be made.
    written(folder.path(L"recovery"), "");
    written(folder.path(L"local"), "");
    RunningApp running(L"lumaret.exe \"" + path + L"\"", "", same_folder);
    const ShellWindows& w = running.windows();
    press_key(w, 'X');
    // The first tick hands the key to the writer, which fails; the second
    // hears of it.
    run_for(4600);
    EXPECT_EQ(status_text(w.status_bar, 0), L"Recovery data cannot be written: save your work.");
    std::vector<SeenBox> seen = answering_message_boxes(IDCANCEL, [&] {
        // FALSE refuses the session's end. The system then sends WM_ENDSESSION with FALSE to say
        // that the session goes on, and the program must not take that message for an end.
        EXPECT_EQ(SendMessageW(w.main_window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
        SendMessageW(w.main_window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    });
    EXPECT_TRUE(seen.empty()) << "the system shows the reason; the program asks nothing";
    // Wine lacks ShutdownBlockReasonQuery: the native tests see the reason.
    EXPECT_TRUE(running.app().editor().session_end_held);
    MSG quit;
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        << "the session goes on, so does the program";

    // Saving lifts the refusal although the journal still cannot be written: with nothing unsaved
    // there is nothing to lose, so the warning and the flag go and the same question is now
    // answered with TRUE.
    press_key(w, 'S', {VK_CONTROL});
    EXPECT_EQ(read_bytes(path), "xfirst\r\n");
    EXPECT_EQ(status_text(w.status_bar, 0), L"");
    EXPECT_FALSE(running.app().editor().session_end_held);
    EXPECT_EQ(SendMessageW(w.main_window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
}

// Typed, then the program dies after its timer wrote the journal: the next
// start recovers, and the recovered words stay unsaved work whatever Ctrl+Z
// does, until the user saves or discards them.
TEST_F(RecoveryJournal, UndoAfterARecoveryKeepsTheStarTheJournalAndTheQuestion) {
    // This name lies outside the recovery folder and does not match the pattern in journals(), so
    // the copy is neither counted nor offered.
    const std::wstring saved = folder.path(L"journal.copy");
    std::wstring journal;
    {
        RunningApp running(L"lumaret.exe \"" + path + L"\"", "", same_folder);
        // Eight keys typed before "first" give "one two first", which leaves the caret at column
        // 9, counted from 1.
        for (const WORD key :
             {WORD{'O'}, WORD{'N'}, WORD{'E'}, WORD{VK_SPACE}, WORD{'T'}, WORD{'W'}, WORD{'O'}, WORD{VK_SPACE}}) {
            press_key(running.windows(), key);
        }
        run_for(2600);
        const std::vector<std::wstring> found = journals(settings);
        ASSERT_EQ(found.size(), 1u);
        journal = found[0];
        // Copied while the program still runs, because the closing brace below ends it normally
        // and a normal exit removes the journal.
        ASSERT_TRUE(copy_file(journal, saved));
    }
    ASSERT_TRUE(copy_file(saved, journal)) << "what a crash leaves behind";

    // The optional lets the program start inside the lambda, where its recovery question gets
    // answered, and live on after it for the rest of the test.
    std::optional<RunningApp> next;
    const std::vector<SeenBox> offered =
        answering_message_boxes(IDYES, [&] { next.emplace(L"lumaret.exe", "", same_folder); });
    EXPECT_EQ(offered.size(), 1u);
    const ShellWindows& w = next->windows();
    ASSERT_EQ(document_bytes(next->app().editor()), "one two first\r\n");
    EXPECT_EQ(status_text(w.status_bar, 1), L"Ln 1");
    EXPECT_EQ(status_text(w.status_bar, 2), L"Col 9") << "the caret comes back after the typed words";
    // Undo must not take the recovered words out again. The star stays too, and so does the
    // journal after one more tick.
    press_key(w, 'Z', {VK_CONTROL});
    EXPECT_EQ(document_bytes(next->app().editor()), "one two first\r\n");
    EXPECT_EQ(window_text(w.main_window), path + L"* - Lumaret");
    run_for(2600);
    EXPECT_EQ(journals(settings).size(), 1u);

    // VK_MENU is Alt, so this closes the window the way a user does. Cancel must leave both the
    // program and its journal in place.
    const std::vector<SeenBox> asked = answering_message_boxes(IDCANCEL, [&] { press_key(w, VK_F4, {VK_MENU}); });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, L"The text in the " + path + L" file has changed.\n\nDo you want to save the changes?");
    MSG quit;
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "Cancel keeps the program";
    EXPECT_EQ(journals(settings).size(), 1u);
}

}  // namespace
}  // namespace lumaret::win32
