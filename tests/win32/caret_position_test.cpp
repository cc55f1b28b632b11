// Where the caret is shown, driven by real key presses: the status bar's
// position parts after a command that moves the caret by itself, and the text
// and caret of a line wider than 2^31 pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "win32_test_support.h"

#include <commctrl.h>

namespace lumaret::win32 {
namespace {

using namespace testing;

// 1100000 TABs of 256 columns put the end of the line at 281600003 columns,
// 2252800024 pixels of 8: past what a signed 32-bit x holds.
constexpr int tabs = 1100000;
constexpr int line_width = tabs * 256 + 3;

std::wstring write_file(const TempFolder& folder) {
    const std::wstring path = folder.path(L"far.txt");
    std::ofstream out(path.c_str(), std::ios::binary);
    out << "abc\r\ndef\r\n" << std::string(tabs, '\t') << "END";
    return path;
}

std::wstring position_parts(HWND status_bar) {
    return status_text(status_bar, 1) + L" " + status_text(status_bar, 2) + L" " + status_text(status_bar, 3);
}

// Whether a part of the bar is as wide as its text in the bar's font.
bool part_fits_text(HWND status_bar, int part) {
    RECT rect{};
    SendMessageW(status_bar, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&rect));
    const std::wstring text = status_text(status_bar, part);
    HDC dc = GetDC(status_bar);
    const HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(status_bar, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old_font);
    ReleaseDC(status_bar, dc);
    return extent.cx <= rect.right - rect.left;
}

// Whether the cell at client x, row `row` shows `glyph` grey on navy.
::testing::AssertionResult cell_shows(const Pixels& pixels, int x, int row, char glyph) {
    const FontBits font = built_in_font();
    for (int y = 0; y < 16; ++y) {
        for (int dx = 0; dx < 8; ++dx) {
            const std::uint32_t want = font.glyph_ink(static_cast<unsigned char>(glyph), dx, y) ? 0xC0C0C0 : 0x000080;
            if (pixels.at(x + dx, row * 16 + y) != want) {
                return ::testing::AssertionFailure()
                       << "pixel " << dx << "," << y << " of the cell at x " << x << " is not glyph " << glyph;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(CaretPosition, TheStatusFollowsEveryCommandAndAFarLineEndIsDrawnAtTheCaret) {
    TempFolder folder;
    RunningApp running(L"lumaret.exe \"" + write_file(folder) + L"\"", "[lumaret]\r\ntab_size=256\r\n");
    const ShellWindows& w = running.windows();

    // The deletion leaves the caret where the command's last move finds it.
    press_key(w, VK_RIGHT);
    press_key(w, VK_DOWN, {VK_SHIFT});
    press_key(w, VK_END, {VK_SHIFT});
    press_key(w, VK_DELETE);
    EXPECT_EQ(document_bytes(running.app().editor()).substr(0, 4), "a\r\n\t");
    EXPECT_EQ(position_parts(w.status_bar), L"Ln 1 Col 2 Ch 2");

    press_key(w, VK_END, {VK_CONTROL});
    EXPECT_EQ(position_parts(w.status_bar),
              L"Ln 2 Col " + std::to_wstring(line_width + 1) + L" Ch " + std::to_wstring(tabs + 4));
    EXPECT_TRUE(part_fits_text(w.status_bar, 2));
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_POS;
    GetScrollInfo(w.edit_window, SB_HORZ, &bar);
    const int end_x = 2 + (line_width - bar.nPos) * 8;  // the caret's column, counted from the first visible one
    ASSERT_GT(end_x, 3 * 8);

    SetFocus(nullptr);  // no caret over the cells
    InvalidateRect(w.edit_window, nullptr, FALSE);
    UpdateWindow(w.edit_window);
    pump_messages();
    const Pixels pixels = capture_client(w.edit_window);
    EXPECT_TRUE(cell_shows(pixels, end_x - 3 * 8, 1, 'E'));
    EXPECT_TRUE(cell_shows(pixels, end_x - 2 * 8, 1, 'N'));
    EXPECT_TRUE(cell_shows(pixels, end_x - 8, 1, 'D'));
    EXPECT_TRUE(cell_shows(pixels, end_x - 4 * 8, 1, ' '));  // the last TAB's cells
}

}  // namespace
}  // namespace lumaret::win32
