// A font bitmap of the user's own sets the cell size of everything the view
// draws and hit-tests.
#include <gtest/gtest.h>

#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

TEST(UserFont, ABitmapOf512By256GivesCellsOf16By32) {
    TempFolder folder;
    const std::wstring font = folder.path(L"big font.bmp");
    write_block_font(font);
    const std::wstring text = folder.path(L"a.txt");
    HANDLE out = CreateFileW(text.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(out, "AA\nA", 4, &written, nullptr);
    CloseHandle(out);

    std::string font_utf8(
        static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, font.c_str(), -1, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_UTF8, 0, font.c_str(), -1, font_utf8.data(), static_cast<int>(font_utf8.size()), nullptr,
                        nullptr);
    font_utf8.pop_back();
    RunningApp running(L"lumaret.exe \"" + text + L"\"", "[lumaret]\r\nfont_bitmap_filename=" + font_utf8 + "\r\n");
    Editor& editor = running.app().editor();
    EXPECT_EQ(editor.font.cell_width, 16);
    EXPECT_EQ(editor.font.cell_height, 32);

    const ShellWindows& w = running.windows();
    SetFocus(nullptr);
    InvalidateRect(w.edit_window, nullptr, FALSE);
    UpdateWindow(w.edit_window);
    pump_messages();
    const Pixels pixels = capture_client(w.edit_window);
    const std::uint32_t grey = 0xC0C0C0, navy = 0x000080;
    // 'A' cells are solid ink: two on line 0, one on line 1 which starts 32 pixels down.
    EXPECT_EQ(pixels.at(2 + 0, 0), grey);
    EXPECT_EQ(pixels.at(2 + 31, 31), grey);
    EXPECT_EQ(pixels.at(2 + 32, 31), navy);  // the line-break cell
    EXPECT_EQ(pixels.at(2 + 15, 32 + 31), grey);
    EXPECT_EQ(pixels.at(2 + 16, 32 + 31), navy);
}

}  // namespace
}  // namespace lumaret::win32
