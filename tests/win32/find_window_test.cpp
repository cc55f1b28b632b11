// The find and replace window with real keys and clicks: what it opens with,
// what its fields and buttons do to the document, the macro and the message
// boxes it owns, and how it looks.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/commands.h"
#include "app/executor.h"
#include "find/find_window_model.h"
#include "editing/macro.h"
#include "win32_test_support.h"
#include "view/editor_positions.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

// Lower-case letters, digits and spaces, typed as their keys.
void type(const ShellWindows& windows, const std::string& text) {
    // Letters and digits have their upper-case ASCII code as virtual key, so 'b' goes out as key
    // 'B' without Shift and arrives as "b". Punctuation has no such match, which is why the
    // regular expression test sets its pattern with SetWindowTextW.
    for (const char c : text) send_key(windows, c == ' ' ? VK_SPACE : static_cast<WORD>(std::toupper(c)));
}

// Joins the list entries from top to bottom, so one comparison such as "beta|gamma" checks order,
// count and duplicates together. An empty list gives an empty string.
std::wstring combo_list(HWND combo) {
    std::wstring out;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out += (i > 0 ? L"|" : L"") + std::wstring(text);
    }
    return out;
}

// What is read from a box while it is still open. The box is gone by the time a test looks at the
// result, so the owner serves for comparing handles.
struct OwnedBox {
    std::wstring caption;
    std::wstring text;
    HWND owner = nullptr;
};
// Where the timer callback puts its finds. It has no parameter for caller data, so boxes_during
// points this at its local vector and sets it back to null. Calls must not be nested, because the
// inner one would end the collecting of the outer one.
std::vector<OwnedBox>* seen_boxes = nullptr;

BOOL CALLBACK answer_box(HWND window, LPARAM) {
    wchar_t class_name[64] = L"";
    GetClassNameW(window, class_name, 64);
    // "#32770" is the window class of system dialogs, message boxes among them. The find window
    // has its own class, LUMARETFIND, and is therefore passed over. TRUE lets the enumeration go
    // on to the next window.
    if (std::wstring(class_name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    wchar_t text[1024] = L"";
    GetDlgItemTextW(window, 0xFFFF, text, 1024);
    // GW_OWNER gives the window the box was opened over, which is what the tests compare with the
    // find window or the main window.
    seen_boxes->push_back({window_text(window), text, GetWindow(window, GW_OWNER)});
    // Posted rather than sent, so the callback returns before the box closes. Posted messages are
    // fetched ahead of timer messages, so the click is handled before a further tick could record
    // the same box again.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
    return TRUE;
}

void CALLBACK look_for_boxes(HWND, UINT, UINT_PTR, DWORD) {
    // KillTimer does not take back a tick that is already in the queue. Such a late tick finds the
    // null pointer here and does nothing.
    if (seen_boxes != nullptr) EnumThreadWindows(GetCurrentThreadId(), answer_box, 0);
}

// Like answering_message_boxes with OK, but also tells who owned each box.
std::vector<OwnedBox> boxes_during(const std::function<void()>& action) {
    std::vector<OwnedBox> seen;
    seen_boxes = &seen;
    // A message box holds up action() in its own message loop. That loop still dispatches this
    // thread's timers, so the box can be answered from inside. With no window given, SetTimer
    // picks the id, which KillTimer needs later.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, look_for_boxes);
    action();
    KillTimer(nullptr, timer);
    // Must happen before the local vector goes away, or a late tick would write into it.
    seen_boxes = nullptr;
    return seen;
}

class FindWindowTest : public ::testing::Test {
protected:
    explicit FindWindowTest(const char* text = "alpha beta gamma\r\nbeta delta beta\r\n")
        : running(L"lumaret.exe \"" + write_file(text) + L"\"") {
        // A pointer resting on a button keeps its hover timer ticking, and
        // then the message queue never goes quiet.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        // Keys from the input queue go to the foreground window's focus, so both are set and the
        // resulting messages handled before a test presses its first key.
        SetForegroundWindow(windows().main_window);
        SetFocus(windows().edit_window);
        pump_messages();
    }
    // Called while `running` is being constructed, so it may use no member but `folder`. The bytes
    // go to disk unchanged, line ends included.
    std::wstring write_file(const std::string& text) {
        const std::wstring path = folder.path(L"find.txt");
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
        return path;
    }
    const ShellWindows& windows() { return running.windows(); }
    Editor& editor() { return running.app().editor(); }
    // Read afresh on each call, because closing destroys the window and opening it again creates
    // another one. Null while it is closed, so a test must not keep the handle across a close.
    HWND find() { return windows().find_window; }
    HWND control(int id) { return GetDlgItem(find(), id); }
    void command(std::uint16_t id) {
        // A high word of 0 makes this look like a menu choice. The send returns after the command
        // has run, and the pumping then handles what it left in the queue.
        SendMessageW(windows().main_window, WM_COMMAND, id, 0);
        pump_messages(30, &windows());
    }
    void click(int id) {
        // BM_CLICK does not return until the button's action is done. If that action shows a
        // message box, the call stays here until somebody answers it, so such clicks belong inside
        // boxes_during.
        SendMessageW(control(id), BM_CLICK, 0, 0);
        pump_messages(30, &windows());
    }
    std::string selected_text() {
        // Start and end offsets can be subtracted only within one line. The marker text makes a
        // comparison fail readably when the selection spans lines.
        if (editor().selection.start.line != editor().selection.end.line) return "(lines)";
        // The offsets count bytes in the line's data: a start of 6 and an end of 10 in the first
        // line give the four bytes "beta".
        const Line& line = *editor().document.lines()[editor().selection.start.line];
        return std::string(reinterpret_cast<const char*>(line.data) + editor().selection.start.offset,
                           editor().selection.end.offset - editor().selection.start.offset);
    }
    TextPos selection_start() { return column_position(editor(), editor().selection.start); }
    // The edit field inside the find combo box, where the focus goes.
    HWND find_field() { return GetWindow(control(find_control::find_combo), GW_CHILD); }
    // Start in the low word and end in the high word, hence the comparisons with MAKELONG(start,
    // end).
    DWORD field_selection() {
        return static_cast<DWORD>(SendMessageW(control(find_control::find_combo), CB_GETEDITSEL, 0, 0));
    }

    // Must stay ahead of `running`: members are constructed in this order and destroyed in
    // reverse, so the file can be written before the program opens it and the folder outlives the
    // program.
    TempFolder folder;
    RunningApp running;
};

TEST_F(FindWindowTest, TheFindCommandOpensAToolWindowWithTheWordAtTheCaret) {
    // Ctrl+Right goes from the start of the document to the "b" of "beta", and Right goes one
    // further. Nothing is selected, so the field's text has to come from the word around the
    // caret.
    press_key(windows(), VK_RIGHT, {VK_CONTROL});
    press_key(windows(), VK_RIGHT);  // inside "beta"
    command(command::find);
    ASSERT_NE(find(), nullptr);

    wchar_t class_name[32] = L"";
    GetClassNameW(find(), class_name, 32);
    EXPECT_STREQ(class_name, L"LUMARETFIND");
    EXPECT_EQ(window_text(find()), L"Find");
    EXPECT_EQ(GetWindow(find(), GW_OWNER), windows().main_window);
    const LONG_PTR style = GetWindowLongPtrW(find(), GWL_STYLE);
    EXPECT_TRUE((style & WS_POPUP) && (style & WS_SYSMENU) && (style & WS_DLGFRAME) && (style & WS_BORDER));
    EXPECT_TRUE(GetWindowLongPtrW(find(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    RECT client{};
    GetClientRect(find(), &client);
    // The client area is compared because the size of the frame around it depends on the system's
    // settings.
    EXPECT_EQ(client.right, 384);
    EXPECT_EQ(client.bottom, 132);

    EXPECT_EQ(window_text(control(find_control::find_combo)), L"beta");
    // The whole word is selected, so the first typed letter replaces it.
    EXPECT_EQ(field_selection(), MAKELONG(0, 4));
    EXPECT_EQ(GetFocus(), find_field());
    // The replace controls exist in find mode too; they are hidden or disabled until the window
    // changes mode.
    EXPECT_FALSE(IsWindowVisible(control(find_control::replace_combo)));
    EXPECT_FALSE(IsWindowEnabled(control(find_control::replace_all)));
    EXPECT_EQ(window_text(control(find_control::find_next)), L"&Find Next");

    // Replace switches the same window to its larger mode.
    HWND same = find();
    SetFocus(windows().edit_window);
    command(command::replace);
    EXPECT_EQ(find(), same);
    EXPECT_EQ(window_text(find()), L"Replace");
    GetClientRect(find(), &client);
    // The change of mode adds 62 pixels of height, from 132 to 194, for the replace field.
    EXPECT_EQ(client.bottom, 194);
    EXPECT_TRUE(IsWindowVisible(control(find_control::replace_combo)));
    EXPECT_TRUE(IsWindowEnabled(control(find_control::replace_all)));
}

TEST_F(FindWindowTest, TypedTextIsSearchedWithEnterAndBackwardsWithShiftEnter) {
    press_key(windows(), 'F', {VK_CONTROL});
    ASSERT_NE(find(), nullptr);
    EXPECT_EQ(GetFocus(), find_field());
    // The caret is still at the start of the document, so the word offered is the first one.
    EXPECT_EQ(window_text(control(find_control::find_combo)), L"alpha");
    type(windows(), "beta");  // replaces the selected field text
    EXPECT_EQ(window_text(control(find_control::find_combo)), L"beta");

    send_key(windows(), VK_RETURN);
    EXPECT_EQ(selected_text(), "beta");
    EXPECT_EQ(selection_start(), (TextPos{6, 0}));
    send_key(windows(), VK_RETURN);
    EXPECT_EQ(selection_start(), (TextPos{0, 1}));
    send_key(windows(), VK_RETURN, {VK_SHIFT});
    EXPECT_EQ(selection_start(), (TextPos{6, 0}));
    EXPECT_EQ(GetFocus(), find_field());

    // F3 and Shift+F3 work while the find window has the focus.
    send_key(windows(), VK_F3);
    EXPECT_EQ(selection_start(), (TextPos{0, 1}));
    send_key(windows(), VK_F3, {VK_SHIFT});
    EXPECT_EQ(selection_start(), (TextPos{6, 0}));

    // Each text once in the list, the newest first.
    type(windows(), "gamma");
    // Typing "gamma" replaced the old text instead of adding to it, which needs the field's text
    // to be selected again after a search. Otherwise the list below would hold "betagamma".
    send_key(windows(), VK_RETURN);
    type(windows(), "beta");
    send_key(windows(), VK_RETURN);
    // "beta" was searched for first, then "gamma", then "beta" again, which moved it to the top.
    // "alpha" is not in the list, because it merely filled the field and was never searched for.
    EXPECT_EQ(combo_list(control(find_control::find_combo)), L"beta|gamma");

    // An empty field disables Find Next.
    send_key(windows(), VK_DELETE);
    EXPECT_EQ(window_text(control(find_control::find_combo)), L"");
    EXPECT_FALSE(IsWindowEnabled(control(find_control::find_next)));
}

TEST_F(FindWindowTest, CtrlFInTheFindWindowKeepsWhatIsTypedAndItsFieldsTakeTheClipboardKeys) {
    press_key(windows(), 'F', {VK_CONTROL});
    type(windows(), "del");
    // The caret in the document is still in "alpha", so a field filled anew would show that word
    // instead of "del".
    send_key(windows(), 'F', {VK_CONTROL});
    EXPECT_EQ(window_text(control(find_control::find_combo)), L"del");

    // End drops the selection, so that Ctrl+A has something to select.
    send_key(windows(), VK_END);
    send_key(windows(), 'A', {VK_CONTROL});
    EXPECT_EQ(field_selection(), MAKELONG(0, 3));
    send_key(windows(), 'C', {VK_CONTROL});
    // With the caret at the end and nothing selected, the paste adds to the text: "del" becomes
    // "deldel". Pasting over the selection would have left "del", which proves nothing.
    send_key(windows(), VK_END);
    send_key(windows(), 'V', {VK_CONTROL});
    EXPECT_EQ(window_text(control(find_control::find_combo)), L"deldel");
    // The document was not touched by any of it.
    EXPECT_EQ(document_bytes(editor()), "alpha beta gamma\r\nbeta delta beta\r\n");
    EXPECT_FALSE(editor().document.modified());
}

TEST_F(FindWindowTest, ReplaceAllReportsTheCountInABoxOwnedByTheFindWindow) {
    press_key(windows(), 'H', {VK_CONTROL});
    ASSERT_NE(find(), nullptr);
    type(windows(), "beta");
    send_key(windows(), VK_TAB);
    EXPECT_EQ(GetFocus(), GetWindow(control(find_control::replace_combo), GW_CHILD));
    type(windows(), "b");
    // The button is clicked inside the action because the report box keeps the click from
    // returning until the timer answers it.
    const auto boxes = boxes_during([&] { click(find_control::replace_all); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Lumaret");
    EXPECT_EQ(boxes[0].text, L"3 occurrence(s) replaced.");
    EXPECT_EQ(boxes[0].owner, find());
    // Three occurrences on two lines match the count in the box, and no "beta" remains for the
    // search that follows.
    EXPECT_EQ(document_bytes(editor()), "alpha b gamma\r\nb delta b\r\n");
    EXPECT_EQ(combo_list(control(find_control::replace_combo)), L"b");

    // Nothing is left to find: the not-found box, again over the find window.
    const auto not_found = boxes_during([&] { click(find_control::find_next); });
    ASSERT_EQ(not_found.size(), 1u);
    EXPECT_EQ(not_found[0].text, L"The following text was not found:\n\nbeta\n");
    EXPECT_EQ(not_found[0].owner, find());
    // The Tab above had moved the focus to the replace field. After the box closes it must be in
    // the find field, ready for another text.
    EXPECT_EQ(GetFocus(), find_field());
}

TEST_F(FindWindowTest, ReplaceReplacesTheFoundOccurrenceAndSelectsTheNext) {
    command(command::replace);
    SetWindowTextW(control(find_control::find_combo), L"beta");
    // The text is set by the program and not typed, so the notification that typing would cause is
    // sent by hand. It tells the window to take in the new text.
    SendMessageW(find(), WM_COMMAND, MAKEWPARAM(find_control::find_combo, CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(control(find_control::find_combo)));
    // Upper case cannot come from type(), which sends its letters without Shift.
    SetWindowTextW(control(find_control::replace_combo), L"BETA");
    SendMessageW(find(), WM_COMMAND, MAKEWPARAM(find_control::replace_combo, CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(control(find_control::replace_combo)));
    click(find_control::replace);  // the selection is no occurrence: it only finds
    EXPECT_EQ(selection_start(), (TextPos{6, 0}));
    click(find_control::replace);
    // Now the selection was an occurrence, so the second click changed it and went on. The other
    // two are untouched.
    EXPECT_EQ(document_bytes(editor()), "alpha BETA gamma\r\nbeta delta beta\r\n");
    EXPECT_EQ(selection_start(), (TextPos{0, 1}));
    EXPECT_EQ(selected_text(), "beta");
}

TEST_F(FindWindowTest, AMacroRecordsTheWindowsActionsAndPlaysThemBack) {
    // Recording begins before the window opens, so the macro may hold earlier steps. For that
    // reason the test looks at the last five.
    toggle_macro_recording(editor(), editor().macro);
    press_key(windows(), 'F', {VK_CONTROL});
    type(windows(), "beta");
    click(find_control::match_case);
    click(find_control::whole_word);
    // The second click turns the option off again, and both changes have to appear as steps of
    // their own.
    click(find_control::whole_word);
    send_key(windows(), VK_RETURN);
    toggle_macro_recording(editor(), editor().macro);
    EXPECT_EQ(selection_start(), (TextPos{6, 0}));

    std::vector<std::int32_t> codes;
    for (const MacroStep& step : editor().macro.steps) codes.push_back(step.code);
    const auto code = [](ActionCode c) { return static_cast<std::int32_t>(c); };
    // Stops the test here if there are fewer than five steps, since `codes.end() - 5` and the
    // index further down would then reach before the start.
    ASSERT_GE(codes.size(), 5u);
    const std::vector<std::int32_t> tail(codes.end() - 5, codes.end());
    EXPECT_EQ(tail, (std::vector<std::int32_t>{code(ActionCode::set_find_text), code(ActionCode::match_case_on),
                                               code(ActionCode::whole_word_on), code(ActionCode::whole_word_off),
                                               code(ActionCode::find_next)}));
    const std::vector<std::uint8_t> beta{'b', 'e', 't', 'a'};
    // The same step as the first of the tail: its data holds the whole text, although it was typed
    // letter by letter.
    EXPECT_EQ(editor().macro.steps[codes.size() - 5].data, beta);
    EXPECT_TRUE(editor().search_texts.match_case);

    play_macro(editor());
    pump_messages(30, &windows());
    // Setting the text again began a new search, from the selection on.
    EXPECT_EQ(selection_start(), (TextPos{0, 1}));
}

TEST_F(FindWindowTest, AltXTurnsRegularExpressionsOnAndOffAsActionsAMacroRecords) {
    toggle_macro_recording(editor(), editor().macro);
    press_key(windows(), 'F', {VK_CONTROL});
    ASSERT_NE(find(), nullptr);
    EXPECT_EQ(window_text(control(find_control::regex)), L"Regular e&xpression");
    EXPECT_EQ(IsDlgButtonChecked(find(), find_control::regex), BST_UNCHECKED);
    // Alt+X reaches the check box through the "&x" in its label and works while the focus is in
    // the find field.
    send_key(windows(), 'X', {VK_MENU});
    EXPECT_EQ(IsDlgButtonChecked(find(), find_control::regex), BST_CHECKED);
    EXPECT_EQ(editor().settings.find_regex, 1);
    SetWindowTextW(control(find_control::find_combo), L"d[a-z]+a\\b");
    SendMessageW(find(), WM_COMMAND, MAKEWPARAM(find_control::find_combo, CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(control(find_control::find_combo)));
    send_key(windows(), VK_RETURN);
    EXPECT_EQ(selection_start(), (TextPos{5, 1}));
    EXPECT_EQ(selected_text(), "delta");
    send_key(windows(), 'X', {VK_MENU});
    EXPECT_EQ(IsDlgButtonChecked(find(), find_control::regex), BST_UNCHECKED);
    EXPECT_EQ(editor().settings.find_regex, 0);
    toggle_macro_recording(editor(), editor().macro);

    std::vector<std::int32_t> codes;
    for (const MacroStep& step : editor().macro.steps) codes.push_back(step.code);
    const auto code = [](ActionCode c) { return static_cast<std::int32_t>(c); };
    // Looked for anywhere, since opening the window and setting the pattern may record steps
    // around it. The switch back was the last action before recording stopped, so regex_off must
    // be the last step.
    EXPECT_NE(std::find(codes.begin(), codes.end(), code(ActionCode::regex_on)), codes.end());
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), code(ActionCode::regex_off));
    // Played back, the pattern finds the same word again from the top.
    send_key(windows(), VK_ESCAPE);
    SetFocus(windows().edit_window);
    // Without the move to the top, "delta" could still be selected from the first search and the
    // check below would show nothing.
    press_key(windows(), VK_HOME, {VK_CONTROL});
    play_macro(editor());
    pump_messages(30, &windows());
    // The document does not contain the pattern as literal text, so finding "delta" shows that
    // regex_on was played before the search. The setting is 0 again because regex_off was played
    // last.
    EXPECT_EQ(selected_text(), "delta");
    EXPECT_EQ(editor().settings.find_regex, 0);
}

TEST_F(FindWindowTest, EscapeClosesItAndItReopensWhereItWasMoved) {
    command(command::find);
    ASSERT_NE(find(), nullptr);
    RECT first{};
    GetWindowRect(find(), &first);
    // The two zeros for the size are ignored because of SWP_NOSIZE.
    SetWindowPos(find(), nullptr, first.left + 40, first.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pump_messages(30, &windows());
    send_key(windows(), VK_ESCAPE);
    // Escape destroys the window, so its position has to be kept somewhere that outlives it.
    EXPECT_EQ(find(), nullptr);

    SetFocus(windows().edit_window);
    command(command::find);
    ASSERT_NE(find(), nullptr);
    RECT again{};
    GetWindowRect(find(), &again);
    EXPECT_EQ(again.left, first.left + 40);
    EXPECT_EQ(again.top, first.top + 30);

    // The close box destroys it as well, and boxes fall back to the main window.
    SendMessageW(find(), WM_SYSCOMMAND, SC_CLOSE, 0);
    pump_messages(30, &windows());
    EXPECT_EQ(find(), nullptr);
    const auto boxes = boxes_during([&] {
        // Run directly on the editor, with no find window open. "zzz" is not in the document, so
        // find_next has to show its box.
        execute_action(editor(), ActionCode::set_find_text, reinterpret_cast<const std::uint8_t*>("zzz"), 3);
        execute_action(editor(), ActionCode::find_next);
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, windows().main_window);
}

TEST_F(FindWindowTest, ItOpensCentredOverTheEditWindowInsideTheWorkArea) {
    command(command::find);
    RECT edit{};
    GetClientRect(windows().edit_window, &edit);
    // Converts to screen coordinates, the ones GetWindowRect uses. The count of 2 covers both
    // corners of the rectangle.
    MapWindowPoints(windows().edit_window, nullptr, reinterpret_cast<POINT*>(&edit), 2);
    RECT window{};
    GetWindowRect(find(), &window);
    // Takes the window's real outer size, so the expected place is worked out from the same
    // numbers whatever frame the system draws.
    const FindWindowPosition centred = centred_position({edit.left, edit.top, edit.right, edit.bottom},
                                                        {window.right - window.left, window.bottom - window.top});
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const FindWindowPosition expected =
        fit_into_work_area(centred, {window.right - window.left, window.bottom - window.top},
                           {work.left, work.top, work.right, work.bottom});
    EXPECT_EQ(window.left, expected.left);
    EXPECT_EQ(window.top, expected.top);
}

void save_bmp(const Pixels& pixels, const char* name) {
    FILE* file = std::fopen(name, "wb");
    // The pictures are there to be looked at, so a file that cannot be written does not fail the
    // test.
    if (file == nullptr) return;
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels, and (15
    // + 3) / 4 * 4 makes 16.
    const auto row = static_cast<std::uint32_t>(pixels.width * 3 + 3) / 4 * 4;
    const std::uint32_t image = row * static_cast<std::uint32_t>(pixels.height);
    // 54 is the size of the two headers, 14 and 40 bytes, after which the pixels begin.
    BITMAPFILEHEADER header{0x4D42, 54 + image, 0, 0, 54};
    BITMAPINFOHEADER info{sizeof info, pixels.width, pixels.height, 1, 24, BI_RGB, image, 0, 0, 0, 0};
    std::fwrite(&header, sizeof header, 1, file);
    std::fwrite(&info, sizeof info, 1, file);
    std::vector<std::uint8_t> line(row, 0);
    // The positive height in the header means that the bottom row comes first in the file.
    for (int y = pixels.height - 1; y >= 0; --y) {
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint32_t p = pixels.at(x, y);
            line[x * 3] = p & 0xFF;
            line[x * 3 + 1] = (p >> 8) & 0xFF;
            line[x * 3 + 2] = (p >> 16) & 0xFF;
        }
        std::fwrite(line.data(), 1, row, file);
    }
    std::fclose(file);
}

// Every label and button text fits its control in the dialog font; pictures of
// both modes are left beside the test program to look at.
TEST_F(FindWindowTest, TextsFitTheirControlsInBothModes) {
    // The window stays open between the rounds, so the second one also checks the change from the
    // small mode to the large one.
    for (const bool replace_mode : {false, true}) {
        SetFocus(windows().edit_window);
        command(replace_mode ? command::replace : command::find);
        ASSERT_NE(find(), nullptr);
        HDC dc = GetDC(find());
        HGDIOBJ previous = SelectObject(dc, running.app().dialog_font());
        for (const ControlPlacement& place : find_window_layout(replace_mode)) {
            if (!place.shown || place.id == find_control::find_combo || place.id == find_control::replace_combo)
                continue;
            std::wstring text = window_text(control(place.id));
            // The "&" marks the access key and is not drawn: "&Find Next" is measured as "Find
            // Next".
            std::erase(text, L'&');
            SIZE extent{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            // Check boxes give 16 pixels to the box, push buttons a few to their edges.
            const bool check_box = place.id == find_control::match_case || place.id == find_control::whole_word ||
                                   place.id == find_control::regex;
            // A check box whose text is 60 pixels wide needs a control of at least 76, a push
            // button one of 68. The id is printed to tell which control failed.
            EXPECT_LE(extent.cx + (check_box ? 16 : 8), place.area.right - place.area.left) << place.id;
            EXPECT_LE(extent.cy, place.area.bottom - place.area.top) << place.id;
        }
        // The device context must have its former font back before it is released.
        SelectObject(dc, previous);
        ReleaseDC(find(), dc);
        // Paints the window and its controls at once, so that the picture does not show the
        // previous mode.
        RedrawWindow(find(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pump_messages(50, &windows());
        save_bmp(capture_client(find()), replace_mode ? "find_window_replace.bmp" : "find_window_find.bmp");
    }
}

}  // namespace
}  // namespace lumaret::win32
