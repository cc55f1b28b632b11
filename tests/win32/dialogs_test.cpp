// The modal dialogs opened through their commands and shortcuts and operated
// with real key presses and clicks while their own loop runs.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "app/commands.h"
#include "app/executor.h"
#include "dialog_script.h"
#include "dialogs/win32/about_box.h"
#include "editing/macro.h"
#include "resource_ids.h"
#include "win32_test_support.h"
#include "view/editor_positions.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

// Start and end come back through the pointers because the return value of EM_GETSEL has only 16
// bits for each.
std::pair<DWORD, DWORD> selection_of(HWND box) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// Runs the program on a file of 250 lines and gives the tests ways to open a dialog, move the
// caret and record a macro. write_file() runs while running is being built and uses folder, so
// folder has to stay declared before running.
class Dialogs : public ::testing::Test {
protected:
    Dialogs() : running(L"lumaret.exe \"" + write_file() + L"\"") {
        SetForegroundWindow(main());
        pump_messages();
    }

    std::wstring write_file() {
        const std::wstring path = folder.path(L"dialogs.txt");
        std::ofstream out(path.c_str(), std::ios::binary);
        out << "first line\r\nsecond";
        for (int line = 3; line <= 250; ++line) out << "\r\nline " << line;
        return path;
    }

    HWND main() const { return running.windows().main_window; }
    Editor& editor() { return running.app().editor(); }
    const ShellWindows& windows() const { return running.windows(); }

    // Returns the opening step for run_dialog without carrying it out. When called, SendMessageW
    // comes back only after the dialog has closed, so the steps have to run inside the dialog's
    // own loop.
    std::function<void()> menu(std::uint16_t command) {
        return [this, command] { SendMessageW(main(), WM_COMMAND, command, 0); };
    }
    std::function<void()> shortcut(WORD key) {
        return [this, key] { press_key(windows(), key, {VK_CONTROL}); };
    }

    // The line counts from 0, so go_to(11) is the line shown as 12. The action takes it as the
    // four raw bytes of a 32-bit integer, the same form the macro test below finds recorded.
    void go_to(std::int32_t line) {
        std::uint8_t payload[4];
        std::memcpy(payload, &line, 4);
        execute_action(editor(), ActionCode::go_to_line, payload, 4);
    }

    void start_recording() {
        // The command is a toggle, so it starts a recording only when none is running. The ASSERT
        // below leaves just this helper when it fails; the test itself goes on.
        toggle_macro_recording(editor(), editor().macro);
        ASSERT_TRUE(editor().flags.macro_recording);
    }

    TempFolder folder;
    RunningApp running;
};

TEST_F(Dialogs, GoToLineOffersTheCaretLineAndMovesToTheTypedOne) {
    go_to(11);
    start_recording();
    std::wstring label;
    std::wstring shown;
    std::pair<DWORD, DWORD> selected;
    Size size;
    bool ok_enabled = false;
    // The first step only copies what the dialog shows into locals, which are compared after it
    // has closed. Return waits for a second step, so that the typed digits have been handled by
    // then.
    ASSERT_TRUE(run_dialog(main(), shortcut('G'),
                           {[&](HWND d) {
                                label = item_text(d, 1042);
                                shown = item_text(d, 1043);
                                selected = selection_of(GetDlgItem(d, 1043));
                                ok_enabled = IsWindowEnabled(GetDlgItem(d, IDOK));
                                size = client_size(d);
                                EXPECT_EQ(window_text(d), L"Go To Line");
                                EXPECT_EQ(GetFocus(), GetDlgItem(d, 1043));
                                save_screenshot(d, L"goto_line");
                                // The number on offer is selected as a whole, so typing 40
                                // replaces the 12 instead of adding to it.
                                send_keys({'4', '0'});
                            },
                            [&](HWND) { send_keys({VK_RETURN}); }}));
    EXPECT_EQ(label, L"&Line Number (1-250):");
    EXPECT_EQ(shown, L"12");
    EXPECT_EQ(selected, (std::pair<DWORD, DWORD>{0, 2}));
    EXPECT_TRUE(ok_enabled);
    EXPECT_EQ(size.width, 256);
    EXPECT_EQ(size.height, 98);
    EXPECT_EQ(caret_position(editor()), (TextPos{0, 39}));
    // Recording began after go_to(11), so the only step is the dialog's own. It holds the line
    // already counted from 0: 39 is 27 in hex, and its lowest byte comes first.
    ASSERT_EQ(editor().macro.steps.size(), 1u);
    EXPECT_EQ(editor().macro.steps[0].code, 19);
    EXPECT_EQ(editor().macro.steps[0].data, (std::vector<std::uint8_t>{39, 0, 0, 0}));
}

TEST_F(Dialogs, GoToLineClampsTheNumberToTheDocument) {
    struct Case {
        std::string digits;
        std::int32_t line;
    };
    // 0 is raised to the first line, 3 becomes index 2, and 251 is lowered to the last line, index
    // 249. 2147483648 is too large for a signed 32-bit value but fits an unsigned one, so it too
    // ends at the last line.
    const Case cases[] = {
        {"0", 0},           {"3", 2}, {"251", 249}, {"2147483648", 249},
        {"99999999999", 0},  // past an unsigned 32-bit value: read as 0
    };
    for (const Case& c : cases) {
        go_to(100);
        ASSERT_TRUE(run_dialog(main(), menu(command::go_to_line),
                               {[&](HWND) { press_digits(c.digits); }, [&](HWND) { send_keys({VK_RETURN}); }}));
        EXPECT_EQ(caret_position(editor()), (TextPos{0, c.line})) << c.digits;
    }
}

TEST_F(Dialogs, GoToLineReadsPastedTextThatIsNoNumberAsTheFirstLine) {
    go_to(100);
    ASSERT_TRUE(run_dialog(main(), menu(command::go_to_line),
                           {[&](HWND d) { SetDlgItemTextW(d, 1043, L"abc"); },  // what a paste puts past ES_NUMBER
                            [&](HWND) { send_keys({VK_RETURN}); }}));
    // Text without digits ends where a typed 0 does, on the first line, and the dialog still
    // closes.
    EXPECT_EQ(caret_position(editor()), (TextPos{0, 0}));
}

TEST_F(Dialogs, GoToLineWantsDigitsAndIsCancelledWithEscape) {
    go_to(4);
    bool enabled_when_empty = true;
    bool enabled_again = false;
    std::wstring after_letters;
    ASSERT_TRUE(run_dialog(main(), menu(command::go_to_line),
                           {[&](HWND) { send_keys({VK_BACK}); },
                            [&](HWND d) {
                                // Backspace has removed the selected number, so the box is empty
                                // here and OK should be disabled.
                                enabled_when_empty = IsWindowEnabled(GetDlgItem(d, IDOK));
                                send_keys({VK_RETURN});  // nothing to go to: the dialog stays
                            },
                            [&](HWND) { type_text(L"x-"); },
                            [&](HWND d) {
                                // Neither the letter nor the minus sign got into the box, so it is
                                // still empty when the 9 is typed.
                                after_letters = item_text(d, 1043);
                                send_keys({'9'});
                            },
                            [&](HWND d) {
                                enabled_again = IsWindowEnabled(GetDlgItem(d, IDOK));
                                send_keys({VK_ESCAPE});
                            }}));
    EXPECT_FALSE(enabled_when_empty);
    EXPECT_EQ(after_letters, L"");
    EXPECT_TRUE(enabled_again);
    // The 9 was in the box when Escape was pressed, yet the caret is still where go_to(4) put it.
    EXPECT_EQ(caret_position(editor()), (TextPos{0, 4}));
}

TEST_F(Dialogs, ADialogOpensCentredOnTheMainWindowAndInsideTheWorkArea) {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Opens the dialog, measures it while it is on screen and closes it with Escape. The rectangle
    // stays empty if the step never ran.
    const auto dialog_rect = [&] {
        RECT placed{};
        run_dialog(main(), menu(command::go_to_line), {[&](HWND d) {
                       GetWindowRect(d, &placed);
                       send_keys({VK_ESCAPE});
                   }});
        return placed;
    };
    // A main window of 700 by 500 near the corner of the work area leaves room for the dialog to
    // be centred on it.
    SetWindowPos(main(), nullptr, work.left + 100, work.top + 80, 700, 500, SWP_NOZORDER);
    pump_messages();
    RECT owner;
    GetWindowRect(main(), &owner);
    const RECT centred = dialog_rect();
    // Compares the midpoints. The one pixel allowed covers the halves lost when a width or height
    // is odd.
    EXPECT_NEAR((centred.left + centred.right) / 2, (owner.left + owner.right) / 2, 1);
    EXPECT_NEAR((centred.top + centred.bottom) / 2, (owner.top + owner.bottom) / 2, 1);

    // Now most of the main window lies outside. Its centre is 350 - 150 = 200 pixels past the
    // right edge and 250 - 100 = 150 below the bottom, so a centred dialog could not stay inside
    // and has to end up flush with both edges.
    SetWindowPos(main(), nullptr, work.right - 150, work.bottom - 100, 700, 500, SWP_NOZORDER);
    pump_messages();
    const RECT flush = dialog_rect();
    EXPECT_EQ(flush.right, work.right);
    EXPECT_EQ(flush.bottom, work.bottom);
}

TEST_F(Dialogs, EditHexShowsTheSelectionAndPutsTheTypedBytesBack) {
    // 20 bytes: "first line\r\nsecond\r\n", a line break being one step.
    for (int i = 0; i < 18; ++i) execute_action(editor(), ActionCode::shift_right);
    start_recording();
    std::wstring shown;
    ASSERT_TRUE(run_dialog(main(), menu(command::edit_hex),
                           {[&](HWND d) {
                                shown = item_text(d, 1045);
                                EXPECT_EQ(window_text(d), L"Edit Hex");
                                EXPECT_EQ(item_text(d, 1044), L"&Text:");
                                EXPECT_EQ(client_size(d).width, 512);
                                EXPECT_EQ(client_size(d).height, 384);
                                save_screenshot(d, L"edit_hex");
                                send_keys({'A'}, {VK_CONTROL});
                            },
                            [&](HWND d) {
                                const auto [start, end] = selection_of(GetDlgItem(d, 1045));
                                EXPECT_EQ(start, 0u);
                                EXPECT_EQ(end, shown.size());
                                EXPECT_EQ(item_text(d, 1045), shown);  // Control+A typed nothing
                                // Replaces the selected digits. Upper and lower case are both
                                // read, and the line break between FF and 41 is skipped instead of
                                // counting as digits.
                                type_text(L"0aFF\r\n41");
                            },
                            [&](HWND d) { click(GetDlgItem(d, IDOK)); }}));
    // Each row shows 16 bytes as 32 digits, so the 20 selected bytes fill one row and leave four
    // for the second.
    EXPECT_EQ(shown, L"6669727374206C696E650D0A7365636F\r\n6E640D0A");
    EXPECT_EQ(document_bytes(editor()).substr(0, 7), "\x0A\xFF\x41line");
    ASSERT_EQ(editor().macro.steps.size(), 1u);
    EXPECT_EQ(editor().macro.steps[0].code, 72);
    // The macro keeps the resulting bytes, not the digits typed in the box.
    EXPECT_EQ(editor().macro.steps[0].data, (std::vector<std::uint8_t>{0x0A, 0xFF, 0x41}));
}

TEST_F(Dialogs, EditHexTakesOtherCharactersAsZeroDigits) {
    // Selects the "f" of "first", the one byte the typed text replaces.
    execute_action(editor(), ActionCode::shift_right);
    ASSERT_TRUE(run_dialog(main(), menu(command::edit_hex),
                           {[&](HWND) { send_keys({'A'}, {VK_CONTROL}); }, [&](HWND) { type_text(L"0a g1"); },
                            [&](HWND d) { click(GetDlgItem(d, IDOK)); }}));
    // "0a", then " g" as 0 and 0; the unpaired "1" is dropped.
    EXPECT_EQ(document_bytes(editor()).substr(0, 3), std::string("\x0A\x00i", 3));
}

TEST_F(Dialogs, EditUtf8InsertsTypedCharactersAsUtf8) {
    start_recording();
    // Starts as something other than empty, so that the empty text checked below proves the step
    // read the box.
    std::wstring shown = L"?";
    ASSERT_TRUE(run_dialog(main(), menu(command::edit_utf8),
                           {[&](HWND d) {
                                shown = item_text(d, 1047);
                                EXPECT_EQ(window_text(d), L"Edit UTF-8");
                                type_text(L"\u00E9\u20AC");
                            },
                            [&](HWND d) {
                                save_screenshot(d, L"edit_utf8");
                                click(GetDlgItem(d, IDOK));
                            }}));
    EXPECT_EQ(shown, L"");
    // The literal is split because the "f" would otherwise be read as one more hex digit of the
    // escape before it.
    EXPECT_EQ(document_bytes(editor()).substr(0, 7),
              "\xC3\xA9\xE2\x82\xAC"
              "fi");
    ASSERT_EQ(editor().macro.steps.size(), 1u);
    // Two bytes for é and three for the euro sign.
    EXPECT_EQ(editor().macro.steps[0].data.size(), 5u);
}

TEST_F(Dialogs, EditUtf8WithAnEmptyBoxStillInsertsNothingThroughTheExecutor) {
    const std::string before = document_bytes(editor());
    start_recording();
    ASSERT_TRUE(run_dialog(main(), menu(command::edit_utf8), {[&](HWND d) { click(GetDlgItem(d, IDOK)); }}));
    // OK on an empty box still records a step, with the same code 72 as the hex dialog but without
    // data, and the text stays as it was.
    ASSERT_EQ(editor().macro.steps.size(), 1u);
    EXPECT_EQ(editor().macro.steps[0].code, 72);
    EXPECT_TRUE(editor().macro.steps[0].data.empty());
    EXPECT_EQ(document_bytes(editor()), before);
}

TEST_F(Dialogs, EditUtf16ShowsWholeUnitsAndLeavesAnUntouchedSelectionAlone) {
    // Selects the five bytes of "first", an odd number, so the last one has no partner to form a
    // UTF-16 unit.
    for (int i = 0; i < 5; ++i) execute_action(editor(), ActionCode::shift_right);
    std::wstring shown;
    ASSERT_TRUE(run_dialog(main(), menu(command::edit_utf16), {[&](HWND d) {
                               shown = item_text(d, 1049);
                               EXPECT_EQ(window_text(d), L"Edit UTF-16");
                               click(GetDlgItem(d, IDOK));
                           }}));
    EXPECT_EQ(shown, L"\u6966\u7372");  // "fi" and "rs" as two units; the odd "t" cannot show
    // OK on an untouched box must not write back what it shows: the "t" is not in there and would
    // be lost.
    EXPECT_EQ(document_bytes(editor()).substr(0, 10), "first line");

    // Back to the start without a selection, then "fir" is selected for the part that does type
    // something.
    go_to(0);
    for (int i = 0; i < 3; ++i) execute_action(editor(), ActionCode::shift_right);
    ASSERT_TRUE(run_dialog(main(), menu(command::edit_utf16),
                           {[&](HWND) { send_keys({'A'}, {VK_CONTROL}); }, [&](HWND) { type_text(L"\u20ACz"); },
                            [&](HWND d) { click(GetDlgItem(d, IDOK)); }}));
    // Units are stored with the low byte first: U+20AC as AC 20 and z as 7A 00. They replace
    // "fir", so "st line" follows. The length is given because of the zero byte.
    EXPECT_EQ(document_bytes(editor()).substr(0, 8), std::string("\xAC\x20z\0st l", 8));
}

TEST_F(Dialogs, CancellingAnInsertDialogChangesNothing) {
    for (int i = 0; i < 4; ++i) execute_action(editor(), ActionCode::shift_right);
    start_recording();
    // The dialogs share one document and recording, so a change or step left by any of the three
    // shows in the checks after the loop.
    for (std::uint16_t command : {command::edit_hex, command::edit_utf8, command::edit_utf16}) {
        ASSERT_TRUE(run_dialog(main(), menu(command),
                               {[&](HWND) { type_text(L"41"); }, [&](HWND) { send_keys({VK_ESCAPE}); }}));
    }
    EXPECT_TRUE(editor().macro.steps.empty());
    EXPECT_FALSE(editor().document.modified());
    // The selection still ends at column 4, so cancelling has not touched it either.
    EXPECT_EQ(column_position(editor(), editor().selection.end), (TextPos{4, 0}));
}

// Reads the logo straight from the program's resources, to compare with what the box draws.
std::vector<std::uint32_t> logo_pixels() {
    HBITMAP logo = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_ABOUT_LOGO));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = logo_width;
    // A negative height asks for the top row first, so pixel x, y is at y * logo_width + x. With
    // 32 bits to a pixel the rows need no padding.
    info.bmiHeader.biHeight = -logo_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(logo_width * logo_height));
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, logo, 0, logo_height, rgb.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(logo);
    // The top byte of a 32-bit pixel carries no colour here, so it is cleared before the values
    // are compared as RRGGBB.
    for (auto& pixel : rgb) pixel &= 0xFFFFFF;
    return rgb;
}

TEST_F(Dialogs, TheAboutBoxShowsTheLogoTheTextsAndClosesEveryWay) {
    Pixels shot;
    std::vector<std::wstring> texts;
    ASSERT_TRUE(run_dialog(main(), shortcut(VK_F1), {[&](HWND d) {
                               EXPECT_EQ(window_text(d), L"About Lumaret");
                               EXPECT_EQ(GetFocus(), GetDlgItem(d, IDOK));
                               for (HWND child = GetWindow(d, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                                   // The texts all have the id 1042, so GetDlgItem would find just
                                   // the first. Walking the children collects them in their window
                                   // order, which the indexes below rely on.
                                   if (GetDlgCtrlID(child) == 1042) texts.push_back(window_text(child));
                               }
                               save_screenshot(d, L"about");
                               // Captured while the box is open, and before the Escape that closes
                               // it.
                               shot = capture_client(d);
                               send_keys({VK_ESCAPE});
                           }}));
    ASSERT_EQ(shot.width, about_width);
    ASSERT_EQ(shot.height, about_height);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], L"Lumaret");
    EXPECT_EQ(texts[1], L"Version 1.0.0.4a (x64)");
    const std::vector<std::uint32_t> logo = logo_pixels();
    // Counts the pixels that differ, so a wrong logo gives one failure instead of one for each
    // pixel. The logo is expected at the top left corner of the box, without scaling.
    int differing = 0;
    for (int y = 0; y < logo_height; ++y) {
        for (int x = 0; x < logo_width; ++x)
            differing += shot.at(x, y) != logo[static_cast<std::size_t>(y * logo_width + x)];
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(shot.at(10, 200), 0xFFFFFFu);
    EXPECT_EQ(shot.at(300, 110), 0xFFFFFFu);
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    // A COLORREF keeps red in its lowest byte, while the captured pixels have blue there, so the
    // colour is put together again in the other order.
    EXPECT_EQ(shot.at(10, 280), (GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face)));

    // Escape closed the box above; Return and the system menu's Close follow. run_dialog is true
    // only if the box ended by itself, so its result is the whole check.
    EXPECT_TRUE(run_dialog(main(), menu(command::about), {[&](HWND) { send_keys({VK_RETURN}); }}));
    EXPECT_TRUE(
        run_dialog(main(), menu(command::about), {[&](HWND d) { PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }}));
}

}  // namespace
}  // namespace lumaret::win32
