// Every shortcut row sends its command; menus, the save question and the
// clipboard work through the real windows.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "app/commands.h"
#include "app/shortcuts.h"
#include "platform/win32/wide.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

// Turns the bits of a shortcut's modifiers into the keys to hold down. Without any bit the list is
// empty and the key is pressed alone.
std::vector<WORD> modifier_keys(std::uint8_t modifiers) {
    std::vector<WORD> keys;
    if (modifiers & modifier::ctrl) keys.push_back(VK_CONTROL);
    if (modifiers & modifier::shift) keys.push_back(VK_SHIFT);
    if (modifiers & modifier::alt) keys.push_back(VK_MENU);
    return keys;
}

// Records the main window's commands instead of carrying them out.
std::vector<WORD>* recorded_commands = nullptr;
// The procedure replaced during the test. Messages other than commands still go through it, and it
// is put back at the end.
WNDPROC original_procedure = nullptr;

// Swallows WM_COMMAND, so that going through the whole table opens no dialog and changes no
// document. Only the low word is kept, which holds the command id; the high word tells a menu from
// a shortcut.
LRESULT CALLBACK recording_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND && recorded_commands != nullptr) {
        recorded_commands->push_back(LOWORD(wparam));
        return 0;
    }
    return CallWindowProcW(original_procedure, window, message, wparam, lparam);
}

TEST(Commands, EveryShortcutRowSendsItsCommand) {
    RunningApp running(L"lumaret.exe");
    const ShellWindows& w = running.windows();
    std::vector<WORD> commands;
    recorded_commands = &commands;
    // recorded_commands and original_procedure are globals because a window procedure has no
    // argument to carry them. The list has to be set before the procedure is in place, or a
    // command would be passed on and carried out.
    original_procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(w.main_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recording_procedure)));
    SetForegroundWindow(w.main_window);
    for (const ShortcutEntry& row : shortcut_table()) {
        SetFocus(w.edit_window);
        commands.clear();
        send_key(w, row.key, modifier_keys(row.modifiers));
        // Exactly one: a row that sends nothing fails here, and so does a key that sends its
        // command twice.
        ASSERT_EQ(commands.size(), 1u) << "key " << int(row.key) << " modifiers " << int(row.modifiers);
        EXPECT_EQ(commands[0], row.command) << "key " << int(row.key) << " modifiers " << int(row.modifiers);
    }
    // With the focus in another window only the global rows apply.
    HWND other = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, w.main_window, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SetFocus(other);
    commands.clear();
    send_key(w, 'A', {VK_CONTROL});
    send_key(w, VK_F3, {});
    // Control+A leaves no command behind because the other window has the focus, while F3 still
    // arrives. The list therefore holds find_next alone.
    EXPECT_EQ(commands, (std::vector<WORD>{command::find_next}));
    DestroyWindow(other);
    // The original procedure comes back before the program closes. The list is a local, so the
    // pointer to it is cleared as well.
    SetWindowLongPtrW(w.main_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_procedure));
    recorded_commands = nullptr;
}

TEST(Commands, TheSaveQuestionDecidesWhetherNewGoesOn) {
    TempFolder folder;
    const std::wstring path = folder.path(L"q.txt");
    RunningApp running(L"lumaret.exe");
    const ShellWindows& w = running.windows();
    Editor& editor = running.app().editor();
    // Gives the document a path without creating a file there, so that the file's existence later
    // shows whether a save took place.
    editor.document.set_file_path(from_wide(path.c_str()));
    SetFocus(w.edit_window);
    send_key(w, VK_RETURN, {});
    ASSERT_TRUE(editor.document.modified());

    struct Case {
        int answer;
        bool document_kept;
        bool saved;
    };
    // The order matters. Cancel must leave the text changed and the path set, because the Yes turn
    // asks about that same document without typing again. Yes then writes the file and empties the
    // document.
    for (const Case& c : {Case{IDCANCEL, true, false}, Case{IDYES, false, true}}) {
        if (!c.document_kept) {
            SetFocus(w.edit_window);
        }
        // SendMessageW returns only when the question has been answered and the command is
        // finished, so the checks below see the final state.
        const auto boxes =
            answering_message_boxes(c.answer, [&] { SendMessageW(w.main_window, WM_COMMAND, command::new_file, 0); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, L"lumaret");
        EXPECT_EQ(boxes[0].text,
                  L"The text in the " + path + L" file has changed.\n\nDo you want to save the changes?");
        // A new document has no path, so a path that is still there means that the command stopped
        // at the question.
        EXPECT_EQ(editor.document.file_path().has_value(), c.document_kept);
        EXPECT_EQ(GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES, c.saved);
    }
    EXPECT_EQ(window_text(w.main_window), L"Untitled - Lumaret");

    // The third answer, No, is tried on a document without a path: the question calls it Untitled,
    // and the change is dropped.
    send_key(w, VK_RETURN, {});
    const auto boxes =
        answering_message_boxes(IDNO, [&] { SendMessageW(w.main_window, WM_COMMAND, command::new_file, 0); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(L"Untitled"), std::wstring::npos);
    EXPECT_FALSE(editor.document.modified());
}

TEST(Commands, TheClipboardCarriesExactBytesAndUnicodeText) {
    RunningApp running(L"lumaret.exe");
    const ShellWindows& w = running.windows();
    Editor& editor = running.app().editor();
    SetFocus(w.edit_window);

    // Unicode text from another program pastes as code page 437 bytes.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const wchar_t text[] = L"\u00e9\u2591x";
    // The clipboard takes only movable blocks, and CF_UNICODETEXT ends at a null, which sizeof
    // counts in. After SetClipboardData succeeds the block belongs to the system and must not be
    // freed here.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    memcpy(GlobalLock(block), text, sizeof text);
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
    send_key(w, 'V', {VK_CONTROL});
    ASSERT_EQ(editor.document.lines()[0]->length, 3);
    // In code page 437, é is byte 82 and the light shade U+2591 is byte B0; x is the same in both.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(editor.document.lines()[0]->data), 3), "\x82\xB0x");

    // Copying puts both formats there: the exact bytes and their Unicode text.
    send_key(w, 'A', {VK_CONTROL});
    send_key(w, 'C', {VK_CONTROL});
    ASSERT_TRUE(OpenClipboard(nullptr));
    const UINT private_format = RegisterClipboardFormatW(L"LUMARET");
    HANDLE exact = GetClipboardData(private_format);
    ASSERT_NE(exact, nullptr);
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(exact));
    // The private format starts with the length as four bytes, lowest first, so 3 is 03 00 00 00,
    // and then come the three bytes themselves. The 7 is passed because the zeros would otherwise
    // end the string early.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 7), std::string("\x03\x00\x00\x00\x82\xB0x", 7));
    // Handles from GetClipboardData stay the clipboard's: they are unlocked here but not freed.
    GlobalUnlock(exact);
    HANDLE unicode = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(unicode, nullptr);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(unicode))), L"\u00e9\u2591x");
    GlobalUnlock(unicode);
    CloseClipboard();
}

// Another thread opens the clipboard as another program would: that fails
// while this thread still holds it open.
bool clipboard_free_elsewhere() {
    // The thread is joined before the function returns, so the result is ready and the captured
    // reference stays valid.
    bool opened = false;
    std::thread([&opened] {
        opened = OpenClipboard(nullptr) != 0;
        if (opened) CloseClipboard();
    }).join();
    return opened;
}

// Holds the clipboard open on another thread for its lifetime, or only for
// `moment` after taking it, as clipboard history or a password manager does.
class ClipboardHeldElsewhere {
public:
    // The thread starts in the initializer list and uses both promises at once, so holder_ has to
    // stay the last member. It opens and closes the clipboard itself, because only the thread that
    // opened it can close it.
    explicit ClipboardHeldElsewhere(std::optional<std::chrono::milliseconds> moment = std::nullopt)
        : holder_([this, moment] {
              opened_.set_value(OpenClipboard(nullptr) != 0);
              std::future<void> released = release_.get_future();
              if (moment)
                  released.wait_for(*moment);
              else
                  released.wait();
              CloseClipboard();
          }) {}
    // Wakes the thread if it is still waiting and joins it while the promises still exist. When
    // `moment` has already passed, the signal changes nothing.
    ~ClipboardHeldElsewhere() {
        release_.set_value();
        holder_.join();
    }
    // Waits until the thread has tried to open the clipboard and tells whether it succeeded. Call
    // it once: a promise gives out its future a single time.
    bool held() { return opened_.get_future().get(); }

private:
    std::promise<bool> opened_;
    std::promise<void> release_;
    std::thread holder_;
};

TEST(Commands, TheClipboardIsLetGoAfterEveryUseAndAHolderElsewhereStopsCopyAndPaste) {
    RunningApp running(L"lumaret.exe");
    const ShellWindows& w = running.windows();
    Editor& editor = running.app().editor();
    SetFocus(w.edit_window);
    PostMessageW(w.edit_window, WM_CHAR, L'x', 1);
    pump_messages();
    send_key(w, 'A', {VK_CONTROL});
    send_key(w, 'C', {VK_CONTROL});
    EXPECT_TRUE(clipboard_free_elsewhere());
    send_key(w, VK_END);
    send_key(w, 'V', {VK_CONTROL});
    // The copied "x" pasted after itself makes two characters.
    ASSERT_EQ(editor.document.lines()[0]->length, 2);
    EXPECT_TRUE(clipboard_free_elsewhere());

    {
        ClipboardHeldElsewhere holder;
        ASSERT_TRUE(holder.held());
        send_key(w, 'V', {VK_CONTROL});
        // The paste finds the clipboard held and inserts nothing, so the length stays 2.
        EXPECT_EQ(editor.document.lines()[0]->length, 2);
        send_key(w, 'A', {VK_CONTROL});
        // Copy gives up after its retries instead of waiting for the holder,
        // and says why; a cut then leaves the selection where it is.
        const ULONGLONG before = GetTickCount64();
        SendMessageW(w.main_window, WM_COMMAND, command::copy, 0);
        EXPECT_LT(GetTickCount64() - before, 5000u);
        EXPECT_EQ(status_text(w.status_bar, 0), L"The clipboard is in use by another program.");
        send_key(w, 'X', {VK_CONTROL});
        EXPECT_EQ(editor.document.lines()[0]->length, 2);
    }
    // The copy that found the clipboard held left the earlier text there.
    send_key(w, VK_END);
    send_key(w, 'V', {VK_CONTROL});
    // Two characters and the "x" from the first copy make 3. Had the failed copy put "xx" on the
    // clipboard, there would be 4.
    EXPECT_EQ(editor.document.lines()[0]->length, 3);
    EXPECT_TRUE(clipboard_free_elsewhere());
}

TEST(Commands, CopyOutlastsAClipboardHeldElsewhereForAMoment) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Emptied first, so that the "q" found at the end can only come from this test's copy.
    EmptyClipboard();
    CloseClipboard();
    RunningApp running(L"lumaret.exe");
    const ShellWindows& w = running.windows();
    SetFocus(w.edit_window);
    PostMessageW(w.edit_window, WM_CHAR, L'q', 1);
    pump_messages();
    send_key(w, 'A', {VK_CONTROL});
    {
        // Clipboard tools have been seen to hold it for 300 ms.
        ClipboardHeldElsewhere holder(std::chrono::milliseconds(300));
        // Waits until the other thread really has the clipboard; otherwise the copy could get
        // there first and prove nothing.
        ASSERT_TRUE(holder.held());
        SendMessageW(w.main_window, WM_COMMAND, command::copy, 0);
    }
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE unicode = GetClipboardData(CF_UNICODETEXT);
    // The text is copied into a string before the block is unlocked and the clipboard closed.
    // Without a handle it is empty, and the comparison fails after the clipboard has been let go.
    const std::wstring copied = unicode != nullptr ? static_cast<const wchar_t*>(GlobalLock(unicode)) : L"";
    if (unicode != nullptr) GlobalUnlock(unicode);
    CloseClipboard();
    EXPECT_EQ(copied, L"q");
}

}  // namespace
}  // namespace lumaret::win32
