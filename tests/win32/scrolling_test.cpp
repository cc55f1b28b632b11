// The edit window's scroll bars on a text taller and wider than the window,
// the scroll-bar messages, and the layout after a resize.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <vector>

#include "app/executor.h"
#include "editing/macro.h"

#include "win32_test_support.h"

#include <commctrl.h>

namespace lumaret::win32 {
namespace {

using namespace testing;

constexpr int line_count = 200;
constexpr int line_width = 300;

// Line n starts with the letter 'A' + n % 26, so row 0 tells which line is
// the first visible one.
char first_byte(int line) { return static_cast<char>('A' + line % 26); }

std::wstring write_tall_wide_file(const TempFolder& folder) {
    const std::wstring path = folder.path(L"tall.txt");
    std::ofstream out(path.c_str(), std::ios::binary);
    for (int line = 0; line < line_count; ++line) {
        // The separator goes before each line but the first, so the text has exactly 200 lines and
        // no empty one at the end.
        if (line > 0) out << "\r\n";
        // One letter and 299 dots make 300 columns, with a dot in each column after the first.
        out << first_byte(line) << std::string(line_width - 1, '.');
    }
    return path;
}

SCROLLINFO scroll_info(HWND window, int bar) {
    SCROLLINFO info{};
    // GetScrollInfo needs the size and the mask set before the call; SIF_ALL asks for the range,
    // page and position together.
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &info);
    return info;
}

// Whether the first cell of the first row shows `glyph`, grey on navy.
::testing::AssertionResult first_cell_shows(HWND edit_window, char glyph) {
    // Painting has to be finished before the pixels are captured.
    UpdateWindow(edit_window);
    pump_messages();
    const Pixels pixels = capture_client(edit_window);
    const FontBits font = built_in_font();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::uint32_t want = font.glyph_ink(static_cast<unsigned char>(glyph), x, y) ? 0xC0C0C0 : 0x000080;
            // A cell is 8 by 16 pixels, and the text starts 2 pixels from the left edge.
            if (pixels.at(2 + x, y) != want) {
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is not glyph " << glyph;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class Scrolling : public ::testing::Test {
protected:
    // The initializer writes the file into the folder, and the program opens it while it is being
    // constructed.
    Scrolling() : running(L"lumaret.exe \"" + write_tall_wide_file(folder) + L"\"") {
        // Without the focus no caret is drawn over the first cell.
        SetFocus(nullptr);
        pump_messages();
    }
    HWND edit() const { return running.windows().edit_window; }
    HWND main() const { return running.windows().main_window; }

    // Declared before the program, so the folder exists when the program starts and goes only
    // after the program has ended.
    TempFolder folder;
    RunningApp running;
};

TEST_F(Scrolling, ATallWideTextShowsBothBarsWithItsRangesAndPages) {
    const LONG_PTR style = GetWindowLongPtrW(edit(), GWL_STYLE);
    EXPECT_NE(style & WS_VSCROLL, 0);
    EXPECT_NE(style & WS_HSCROLL, 0);
    RECT client;
    GetClientRect(edit(), &client);
    const SCROLLINFO vertical = scroll_info(edit(), SB_VERT);
    EXPECT_EQ(vertical.nMin, 0);
    // The range includes both ends: 0 to 199 for 200 lines.
    EXPECT_EQ(vertical.nMax, line_count - 1);
    // Only whole rows count: a client height of 100 pixels gives a page of 6.
    EXPECT_EQ(vertical.nPage, static_cast<UINT>(client.bottom / 16));
    EXPECT_EQ(vertical.nPos, 0);
    const SCROLLINFO horizontal = scroll_info(edit(), SB_HORZ);
    // Positions 0 to 301, which is two columns more than the longest line has.
    EXPECT_EQ(horizontal.nMax, line_width + 2 - 1);
    // The 2 pixels of left margin are taken off before dividing by the cell width.
    EXPECT_EQ(horizontal.nPage, static_cast<UINT>((client.right - 2) / 8));
    EXPECT_TRUE(first_cell_shows(edit(), first_byte(0)));
}

TEST_F(Scrolling, ScrollBarMessagesMoveTheFirstVisibleLineAndColumn) {
    SendMessageW(edit(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(scroll_info(edit(), SB_VERT).nPos, 1);
    EXPECT_TRUE(first_cell_shows(edit(), first_byte(1)));

    SendMessageW(edit(), WM_VSCROLL, SB_BOTTOM, 0);
    const SCROLLINFO vertical = scroll_info(edit(), SB_VERT);
    const int last_page_top = line_count - static_cast<int>(vertical.nPage);
    EXPECT_EQ(vertical.nPos, last_page_top);
    EXPECT_TRUE(first_cell_shows(edit(), first_byte(last_page_top)));

    SendMessageW(edit(), WM_VSCROLL, SB_PAGEUP, 0);
    // A page up moves by the full page, with no row kept from the page before.
    EXPECT_EQ(scroll_info(edit(), SB_VERT).nPos, last_page_top - static_cast<int>(vertical.nPage));

    SendMessageW(edit(), WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(scroll_info(edit(), SB_HORZ).nPos, 1);
    // One column to the right the letter is out of view, and each line shows a dot there,
    // whichever line is on top.
    EXPECT_TRUE(first_cell_shows(edit(), '.'));
    SendMessageW(edit(), WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(scroll_info(edit(), SB_HORZ).nPos, 0);
}

TEST_F(Scrolling, ResizingTheMainWindowLaysOutItsChildrenAgain) {
    SetWindowPos(main(), nullptr, 0, 0, 700, 450, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    pump_messages();
    RECT client, edit_rect, status_rect, edit_client;
    GetClientRect(main(), &client);
    GetWindowRect(edit(), &edit_rect);
    GetWindowRect(running.windows().status_bar, &status_rect);
    GetClientRect(edit(), &edit_client);

    // The parts are measured from the client width less the width of a vertical scroll bar.
    const int w = client.right - GetSystemMetrics(SM_CXVSCROLL);
    int parts[6] = {};
    ASSERT_EQ(SendMessageW(running.windows().status_bar, SB_GETPARTS, 6, reinterpret_cast<LPARAM>(parts)), 6);
    // Right edges of the parts, from left to right. With w = 660 they are 400, 470, 540, 610, 630
    // and 660.
    const int expected[6] = {w - 260, w - 190, w - 120, w - 50, w - 30, w};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(parts[i], expected[i]) << "part " << i;

    EXPECT_EQ(edit_rect.right - edit_rect.left, client.right);
    // The edit window takes the height that the status bar leaves. Window rectangles are compared
    // here, because they include the scroll bars, which the client area does not.
    EXPECT_EQ(edit_rect.bottom - edit_rect.top, client.bottom - (status_rect.bottom - status_rect.top));
    // The pages must follow the new client area, not the one from before the resize.
    EXPECT_EQ(scroll_info(edit(), SB_VERT).nPage, static_cast<UINT>(edit_client.bottom / 16));
    EXPECT_EQ(scroll_info(edit(), SB_HORZ).nPage, static_cast<UINT>((edit_client.right - 2) / 8));
}

// What the window shows after a run of actions: its bars, its client area,
// the status bar and every pixel of the text.
struct Shown {
    std::array<int, 3> vertical;  // max, page, position
    std::array<int, 3> horizontal;
    // Only the WS_VSCROLL and WS_HSCROLL bits of the window's style.
    LONG_PTR bars;
    std::array<LONG, 2> client;
    std::array<std::wstring, 3> positions;  // Ln, Col, Ch
    std::array<int, 6> parts;
    std::vector<std::uint32_t> pixels;

    // Compares each member, the pixels included, so a member added later is compared too.
    friend bool operator==(const Shown&, const Shown&) = default;
};

// GoogleTest finds this function through the type's namespace and calls it when a comparison
// fails. It leaves out the bars, the parts and the pixels, so a difference in those does not show
// in the printed text.
void PrintTo(const Shown& s, std::ostream* out) {
    *out << "vertical " << s.vertical[0] << "/" << s.vertical[1] << "/" << s.vertical[2] << ", horizontal "
         << s.horizontal[0] << "/" << s.horizontal[1] << "/" << s.horizontal[2] << ", client " << s.client[0] << "x"
         << s.client[1] << ",";
    for (const std::wstring& text : s.positions) {
        *out << " ";
        for (wchar_t c : text) *out << static_cast<char>(c);
    }
}

// Takes the snapshot after both windows have been painted and the queue is empty; otherwise it
// could catch a state between two layouts.
Shown shown(const ShellWindows& windows) {
    UpdateWindow(windows.main_window);
    UpdateWindow(windows.edit_window);
    pump_messages();
    const auto bar = [&](int which) {
        const SCROLLINFO info = scroll_info(windows.edit_window, which);
        // The order must match the one in Shown: maximum, page, position.
        return std::array<int, 3>{info.nMax, static_cast<int>(info.nPage), info.nPos};
    };
    Shown s{bar(SB_VERT), bar(SB_HORZ), GetWindowLongPtrW(windows.edit_window, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)};
    RECT client{};
    GetClientRect(windows.edit_window, &client);
    s.client = {client.right, client.bottom};
    // Status bar parts 1 to 3 go to places 0 to 2.
    for (int part = 1; part < 4; ++part) s.positions[part - 1] = status_text(windows.status_bar, part);
    SendMessageW(windows.status_bar, SB_GETPARTS, 6, reinterpret_cast<LPARAM>(s.parts.data()));
    s.pixels = capture_client(windows.edit_window).data;
    return s;
}

// Enough Delete Lines for the text to fit the window's height, so that the
// vertical bar goes and the horizontal page grows. Played as a macro, each
// step reads the pages it would read one by one and the window ends showing
// the same, though it is laid out and repainted only at the end.
TEST_F(Scrolling, APlayedMacroEndsShowingWhatItsStepsShowOneByOne) {
    SetWindowPos(main(), nullptr, 0, 0, 700, 450, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    pump_messages();
    Editor& editor = running.app().editor();
    std::vector<ActionCode> steps = {ActionCode::page_down, ActionCode::page_down, ActionCode::line_end};
    steps.insert(steps.end(), 5, ActionCode::delete_line);
    steps.push_back(ActionCode::document_start);
    // 5 and 185 deletions leave 10 of the 200 lines, 160 pixels of text.
    steps.insert(steps.end(), line_count - 15, ActionCode::delete_line);
    // These steps depend on the page size, so they run after the vertical bar has gone and the
    // pages have changed.
    steps.insert(steps.end(), {ActionCode::page_up, ActionCode::line_end, ActionCode::page_down, ActionCode::up});
    for (ActionCode code : steps) execute_action(editor, static_cast<std::int32_t>(code), nullptr, 0);
    const Shown one_by_one = shown(running.windows());
    // The remaining lines are still wider than the window, so only the horizontal bar stays.
    // Without this check the test could pass without the vertical bar ever going.
    ASSERT_EQ(one_by_one.bars, WS_HSCROLL);

    // Brings back the deleted lines; the loop relies on each undo taking an entry off the list.
    while (!editor.document.history().undo_list.empty()) {
        execute_action(editor, static_cast<std::int32_t>(ActionCode::undo), nullptr, 0);
    }
    // The caret and both scroll positions go back to the start, because the page steps depend on
    // where they begin.
    execute_action(editor, static_cast<std::int32_t>(ActionCode::document_start), nullptr, 0);
    SendMessageW(edit(), WM_HSCROLL, SB_LEFT, 0);
    SendMessageW(edit(), WM_VSCROLL, SB_TOP, 0);
    ASSERT_EQ(editor.document.lines().count(), line_count);
    // The same steps in the same order, this time run in one go by play_macro.
    for (ActionCode code : steps) editor.macro.steps.push_back({static_cast<std::int32_t>(code), {}});
    play_macro(editor);
    EXPECT_EQ(shown(running.windows()), one_by_one);
}

}  // namespace
}  // namespace lumaret::win32
