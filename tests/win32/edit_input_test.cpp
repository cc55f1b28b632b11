// Input to the real edit window: typed characters, clicks, double-clicks,
// drags, the wheels, panning and the context menu, sent as the system's own
// input wherever that works under the test display.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "view/scroll.h"
#include "win32_test_support.h"
#include "view/editor_positions.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

// Drives a running instance of the program through its message queue and checks the editor's state
// afterwards. The small senders only queue input with SendInput, so a test sees an effect after
// the messages have been pumped. The fixture starts the program on a 200-line file in a temporary
// folder and turns cells into screen points for the mouse. Drags and open menus run loops of their
// own before control returns, so timers set beforehand look inside them and end them. Those timer
// callbacks take no context argument and reach their test through globals, so only one such action
// or menu can be under way at a time.
void send_mouse(DWORD flags, DWORD data = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = data;
    SendInput(1, &input, sizeof input);
}

void send_key(WORD key, DWORD flags = 0) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// With KEYEVENTF_UNICODE the unit travels in wScan and wVk stays 0, so no keyboard layout is
// involved. Key down and key up go in one SendInput call, which keeps other input from landing
// between them.
void type_unicode(wchar_t unit) {
    INPUT input[2]{};
    for (INPUT& i : input) {
        i.type = INPUT_KEYBOARD;
        i.ki.wScan = unit;
        i.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof input[0]);
}

class EditInput : public ::testing::Test {
protected:
    EditInput() : running(L"lumaret.exe \"" + write_file() + L"\"") {
        // SendInput delivers keys to whichever window has the focus, so the edit window must hold
        // it before a test types.
        SetForegroundWindow(main());
        SetFocus(edit());
        pump_messages();
    }

    std::wstring write_file() {
        const std::wstring path = folder.path(L"input.txt");
        std::ofstream out(path.c_str(), std::ios::binary);
        out << "alpha beta\r\n\tgamma_2 delta";
        for (int line = 2; line < 200; ++line) out << "\r\nline " << line;
        return path;
    }

    HWND edit() const { return running.windows().edit_window; }
    HWND main() const { return running.windows().main_window; }
    Editor& editor() { return running.app().editor(); }

    // Moves the pointer onto the left half of a cell of the edit window.
    void point_at(int col, int row) {
        // Cells are 8 by 16 pixels after a left margin of 2. Column 3, row 1 gives x = 2 + 24 + 2
        // = 28 and y = 16 + 8 = 24, which is inside the left half of the cell, so the caret goes
        // before the character and not after it.
        POINT at{2 + col * 8 + 2, row * 16 + 8};
        ClientToScreen(edit(), &at);
        SetCursorPos(at.x, at.y);
        pump_messages();
    }
    void click_at(int col, int row) {
        point_at(col, row);
        send_mouse(MOUSEEVENTF_LEFTDOWN);
        send_mouse(MOUSEEVENTF_LEFTUP);
        pump_messages();
    }

    // Must stay declared before `running`: the file is written into it before the program starts,
    // and members are destroyed in reverse order, so the program ends before its folder goes.
    TempFolder folder;
    RunningApp running;
};

TEST_F(EditInput, TypedCharactersBecomeBytesOfCodePage437) {
    ASSERT_EQ(GetFocus(), edit());
    type_unicode(L'x');
    type_unicode(L'\u00E9');
    type_unicode(L'\u2591');
    pump_messages();
    // The literal is split because a hex escape takes every hex digit that follows: joined up, the
    // "a" of "alp" would become part of \xB0.
    EXPECT_EQ(document_bytes(editor()).substr(0, 6),
              "x\x82\xB0"
              "alp");
    EXPECT_EQ(caret_position(editor()), (TextPos{3, 0}));
    EXPECT_NE(window_text(main()).find(L"* - Lumaret"), std::wstring::npos);
}

// The carriage return leaves no byte while the tab does, so the five bytes are 0x82, the tab and
// "alp".
TEST_F(EditInput, PostedCharacterMessagesAreTypedAndControlCharactersAreNot) {
    PostMessageW(edit(), WM_CHAR, L'\u00E9', 1);
    PostMessageW(edit(), WM_CHAR, L'\r', 1);
    PostMessageW(edit(), WM_CHAR, L'\t', 1);
    pump_messages();
    EXPECT_EQ(document_bytes(editor()).substr(0, 5), "\x82\talp");
}

// The emoji panel types a character outside the basic plane as two units,
// each its own character message.
TEST_F(EditInput, ASurrogatePairIsTypedAsOneCharacter) {
    const wchar_t pair[] = L"\xD83D\xDE00";
    char in_437[8]{};
    // The system is asked what code page 437 makes of the pair, so the test does not depend on
    // which substitute bytes it picks.
    const int length = WideCharToMultiByte(437, 0, pair, 2, in_437, sizeof in_437, nullptr, nullptr);
    ASSERT_GT(length, 0);
    struct Case {
        std::int32_t font_cp;
        std::string bytes;
    };
    const Case cases[] = {{437, std::string(in_437, static_cast<std::size_t>(length))}, {65001, "\xF0\x9F\x98\x80"}};
    // The document is not reset between the cases, so the second case types behind the first one's
    // bytes and the expected start grows along.
    std::string typed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font_cp);
        editor().settings.font_cp = c.font_cp;
        type_unicode(pair[0]);
        type_unicode(pair[1]);
        // Pumped within each turn, so both units are handled before the next case changes the code
        // page.
        pump_messages();
        typed += c.bytes;
        EXPECT_EQ(document_bytes(editor()).substr(0, typed.size() + 3), typed + "alp");
    }
}

TEST_F(EditInput, AClickPlacesTheCaretAndAShiftClickSelects) {
    click_at(3, 0);
    EXPECT_EQ(caret_position(editor()), (TextPos{3, 0}));
    EXPECT_EQ(GetCapture(), nullptr);

    point_at(6, 1);
    send_key(VK_SHIFT);
    send_mouse(MOUSEEVENTF_LEFTDOWN);
    send_mouse(MOUSEEVENTF_LEFTUP);
    // The key state belongs to the system and not to the window, so a Shift left down would turn
    // later clicks into selections.
    send_key(VK_SHIFT, KEYEVENTF_KEYUP);
    pump_messages();
    EXPECT_EQ(caret_position(editor()), (TextPos{6, 1}));
    EXPECT_EQ(column_position(editor(), editor().selection.start), (TextPos{3, 0}));
    EXPECT_EQ(column_position(editor(), editor().selection.end), (TextPos{6, 1}));
}

TEST_F(EditInput, ADoubleClickSelectsTheWordAfterATab) {
    // The tab fills columns 0 to 3, so "gamma_2" covers 4 to 10 and the selection ends at 11. The
    // underscore and the digit count as part of the word.
    point_at(7, 1);
    for (int i = 0; i < 2; ++i) {
        send_mouse(MOUSEEVENTF_LEFTDOWN);
        send_mouse(MOUSEEVENTF_LEFTUP);
    }
    pump_messages();
    EXPECT_EQ(column_position(editor(), editor().selection.start), (TextPos{4, 1}));
    EXPECT_EQ(column_position(editor(), editor().selection.end), (TextPos{11, 1}));
    EXPECT_EQ(caret_position(editor()), (TextPos{11, 1}));
}

TEST_F(EditInput, AControlClickSelectsAWordAsADoubleClickDoes) {
    point_at(2, 0);
    send_key(VK_CONTROL);
    send_mouse(MOUSEEVENTF_LEFTDOWN);
    send_mouse(MOUSEEVENTF_LEFTUP);
    send_key(VK_CONTROL, KEYEVENTF_KEYUP);
    pump_messages();
    EXPECT_EQ(column_position(editor(), editor().selection.start), (TextPos{0, 0}));
    EXPECT_EQ(column_position(editor(), editor().selection.end), (TextPos{5, 0}));
}

std::function<void()>* pending_action = nullptr;

void CALLBACK run_pending_action(HWND, UINT, UINT_PTR timer, DWORD) {
    // A timer set with SetTimer repeats, so it is killed at its first tick to make the action run
    // once.
    KillTimer(nullptr, timer);
    if (pending_action != nullptr) (*pending_action)();
    pending_action = nullptr;
}

// Runs `action` from a timer a little later: the drag loop dispatches timers,
// so this looks into a drag while the button is still held.
void soon(std::function<void()>& action) {
    // Only the address is kept, so the caller's function object must live until the timer has
    // fired. The non-const reference keeps temporaries out.
    pending_action = &action;
    SetTimer(nullptr, 0, 300, run_pending_action);
}

TEST_F(EditInput, ADragSelectsAndEscapeCancelsIt) {
    point_at(1, 0);
    TextPos sel_start, sel_end;
    HWND capture = nullptr;
    std::function<void()> look_then_escape = [&] {
        sel_start = column_position(editor(), editor().selection.start);
        sel_end = column_position(editor(), editor().selection.end);
        capture = GetCapture();
        send_key(VK_ESCAPE);
        send_key(VK_ESCAPE, KEYEVENTF_KEYUP);
        // The button goes up only after Escape, so it is Escape that ends the drag. The release
        // also keeps the button from staying down for the next test.
        send_mouse(MOUSEEVENTF_LEFTUP);
    };
    soon(look_then_escape);
    send_mouse(MOUSEEVENTF_LEFTDOWN);
    POINT to{2 + 4 * 8 + 2, 16 + 8};
    ClientToScreen(edit(), &to);
    SetCursorPos(to.x, to.y);
    pump_messages();

    EXPECT_EQ(sel_start, (TextPos{1, 0}));
    EXPECT_EQ(sel_end, (TextPos{4, 1}));
    EXPECT_EQ(capture, edit());
    // Cancelling puts the caret back where the button went down and leaves the selection empty.
    EXPECT_EQ(caret_position(editor()), (TextPos{1, 0}));
    EXPECT_EQ(editor().selection.start, editor().selection.end);
    EXPECT_EQ(GetCapture(), nullptr);
}

// The quit message must still reach the main loop, which would otherwise
// keep running after the program was told to end during a drag.
TEST_F(EditInput, AQuitMessageDuringADragEndsItAndStaysForTheMainLoop) {
    point_at(1, 0);
    std::function<void()> quit = [] { PostQuitMessage(7); };
    soon(quit);
    send_mouse(MOUSEEVENTF_LEFTDOWN);
    MSG message{};
    bool quit_seen = false;
    // The test pumps by itself here because it has to catch WM_QUIT and its exit code. The
    // deadline of 3 s turns a lost quit message into a failure instead of a hang.
    for (const ULONGLONG deadline = GetTickCount64() + 3000; !quit_seen && GetTickCount64() < deadline;) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            quit_seen = message.message == WM_QUIT;
            // Leaves at once so that `message` still holds the quit message when its wParam is
            // compared with 7.
            if (quit_seen) break;
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    send_mouse(MOUSEEVENTF_LEFTUP);
    pump_messages();
    EXPECT_TRUE(quit_seen);
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EditInput, WhileAMacroIsRecordedClicksAreIgnoredButTypingWorks) {
    editor().flags.macro_recording = true;
    click_at(5, 2);
    PostMessageW(edit(), WM_CHAR, L'z', 1);
    pump_messages();
    editor().flags.macro_recording = false;
    EXPECT_EQ(caret_position(editor()), (TextPos{1, 0}));
    EXPECT_EQ(document_bytes(editor()).substr(0, 3), "zal");
}

TEST_F(EditInput, TheWheelScrollsTheSystemsLinesPerNotch) {
    UINT lines = 0;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    ASSERT_GE(lines, 1u);
    point_at(2, 2);
    // A negative turn scrolls towards the end of the document.
    send_mouse(MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA));
    pump_messages();
    EXPECT_EQ(get_vscroll_pos(editor()), static_cast<int>(lines));
    // A touchpad's small turns add up to a notch.
    send_mouse(MOUSEEVENTF_WHEEL, 30);
    pump_messages();
    EXPECT_EQ(get_vscroll_pos(editor()), static_cast<int>(lines));
    // Three more turns of 30 make 4 * 30 = 120, one whole WHEEL_DELTA, and the view goes back up
    // by the lines it came down.
    for (int turn = 0; turn < 3; ++turn) send_mouse(MOUSEEVENTF_WHEEL, 30);
    pump_messages();
    EXPECT_EQ(get_vscroll_pos(editor()), 0);
}

TEST_F(EditInput, TheMiddleButtonPansOneLinePerPixelAndKeepsThePointerStill) {
    point_at(5, 5);
    POINT origin;
    GetCursorPos(&origin);
    send_mouse(MOUSEEVENTF_MIDDLEDOWN);
    pump_messages();
    EXPECT_EQ(GetCapture(), edit());
    SetCursorPos(origin.x, origin.y + 7);
    pump_messages();
    EXPECT_EQ(get_vscroll_pos(editor()), 7);
    POINT now;
    GetCursorPos(&now);
    // The pointer is put back after each move, so the 7 pixels are counted once and panning is not
    // stopped by the screen's edge.
    EXPECT_EQ(now.y, origin.y);
    send_mouse(MOUSEEVENTF_MIDDLEUP);
    pump_messages();
    EXPECT_EQ(GetCapture(), nullptr);
}

struct SeenMenu {
    std::vector<std::wstring> texts;
    std::vector<UINT> ids;
    std::vector<bool> greyed;  // false for separators, which the system reports as greyed
    WORD choose_key = 0;       // typed into the open menu; Escape closes it without a choice
    RECT place{};              // the menu window, in screen coordinates
};

// Set only while open_context_menu waits for the menu; the callbacks write through it into that
// function's local.
SeenMenu* active_menu = nullptr;

BOOL CALLBACK read_menu_window(HWND window, LPARAM) {
    wchar_t class_name[16] = L"";
    GetClassNameW(window, class_name, 16);
    // "#32768" is the window class the system gives its menus.
    if (std::wstring(class_name) != L"#32768" || !IsWindowVisible(window)) return TRUE;
    auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
    // The timer ticks every 100 ms, so a menu that was read already is neither read again nor sent
    // a second key.
    if (menu == nullptr || !active_menu->ids.empty()) return TRUE;
    GetWindowRect(window, &active_menu->place);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = L"";
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        active_menu->texts.push_back(text);
        active_menu->ids.push_back(GetMenuItemID(menu, i));
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        active_menu->greyed.push_back((state & MF_SEPARATOR) == 0 && (state & MF_GRAYED) != 0);
    }
    send_key(active_menu->choose_key);
    send_key(active_menu->choose_key, KEYEVENTF_KEYUP);
    return TRUE;
}

void CALLBACK look_for_menu(HWND, UINT, UINT_PTR, DWORD) {
    if (active_menu != nullptr) EnumThreadWindows(GetCurrentThreadId(), read_menu_window, 0);
}

// Opens the context menu with `lparam` as its point, reads it and closes it.
SeenMenu open_context_menu(HWND edit, LPARAM lparam, WORD choose_key = VK_ESCAPE) {
    SeenMenu seen;
    seen.choose_key = choose_key;
    active_menu = &seen;
    // Set before the message is sent, because WM_CONTEXTMENU returns only once the menu has
    // closed, and it is the key sent from this timer that closes it.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, look_for_menu);
    SendMessageW(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), lparam);
    KillTimer(nullptr, timer);
    active_menu = nullptr;
    return seen;
}

TEST_F(EditInput, TheKeyboardOpensTheMenuJustBelowTheCaretAsShown) {
    SendMessageW(edit(), WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageW(edit(), WM_VSCROLL, SB_LINEDOWN, 0);
    click_at(3, 2);
    ASSERT_EQ(caret_position(editor()), (TextPos{3, 4}));
    POINT below_caret{2 + 3 * 8, 3 * 16};
    ClientToScreen(edit(), &below_caret);
    // A point of (-1, -1) is how the system marks a context menu asked for from the keyboard.
    const SeenMenu seen = open_context_menu(edit(), MAKELPARAM(-1, -1));
    EXPECT_EQ(seen.place.left, below_caret.x);
    EXPECT_EQ(seen.place.top, below_caret.y);
}

TEST_F(EditInput, TheContextMenuOffersTheEditCommandsGreyingWhatCannotBeDone) {
    // An empty clipboard is what greys Paste in the first reading; Undo is grey because nothing
    // has been typed yet.
    if (OpenClipboard(main())) {
        EmptyClipboard();
        CloseClipboard();
    }
    const SeenMenu seen = open_context_menu(edit(), MAKELPARAM(-1, -1));
    ASSERT_EQ(seen.ids.size(), 8u);
    const std::vector<std::wstring> texts{L"&Undo", L"", L"Cu&t", L"&Copy", L"&Paste", L"&Delete", L"", L"Select &All"};
    const std::vector<UINT> ids{1006, 0, 1008, 1009, 1010, 1012, 0, 1014};
    const std::vector<bool> greyed{true, false, false, false, true, false, false, false};
    EXPECT_EQ(seen.texts, texts);
    EXPECT_EQ(seen.ids, ids);
    EXPECT_EQ(seen.greyed, greyed);

    PostMessageW(edit(), WM_CHAR, L'x', 1);
    pump_messages();
    ASSERT_TRUE(OpenClipboard(main()));
    EmptyClipboard();
    // Room for "abc" and its terminator. The block is not freed here, since SetClipboardData hands
    // it over to the system.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4 * sizeof(wchar_t));
    lstrcpyW(static_cast<wchar_t*>(GlobalLock(block)), L"abc");
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
    const SeenMenu after = open_context_menu(edit(), MAKELPARAM(-1, -1));
    EXPECT_EQ(after.greyed, (std::vector<bool>{false, false, false, false, false, false, false, false}));
}

std::vector<WPARAM> main_window_commands;
WNDPROC main_window_procedure = nullptr;

// Notes each WM_COMMAND and passes every message on, so the program still behaves as usual.
LRESULT CALLBACK recording_main_window(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND) main_window_commands.push_back(wparam);
    return CallWindowProcW(main_window_procedure, window, message, wparam, lparam);
}

TEST_F(EditInput, TheChosenItemReachesTheMainWindowAsItsCommand) {
    main_window_commands.clear();
    main_window_procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(main(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recording_main_window)));
    POINT at{40, 40};
    ClientToScreen(edit(), &at);
    // "A" is the access key of "Select &All", so the menu closes with that item chosen, whose id
    // is 1014.
    const SeenMenu seen = open_context_menu(edit(), MAKELPARAM(at.x, at.y), 'A');
    pump_messages();
    // Put back before the assertions, since a failed ASSERT returns at once and would leave the
    // recording procedure in place.
    SetWindowLongPtrW(main(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(main_window_procedure));
    ASSERT_EQ(seen.ids.size(), 8u);
    EXPECT_EQ(main_window_commands, (std::vector<WPARAM>{1014}));
}

}  // namespace
}  // namespace lumaret::win32
