// Zoom in the real window: keys and Ctrl+wheel scale the glyphs as whole
// blocks and the status bar shows the zoom.
#include <gtest/gtest.h>

#include "app/command_table.h"
#include "dialog_script.h"
#include "platform/status_bar_port.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

// Each test starts its own program at zoom 3 with a corpus file open, so no zoom carries over from
// one test to the next.
class Zoom : public ::testing::Test {
protected:
    Zoom() : running(L"lumaret.exe \"" + corpus_path("nfo\\rel_REV.NFO") + L"\"", "[lumaret]\r\nzoom=3\r\n") {
        pump_messages();
    }
    Editor& editor() { return running.app().editor(); }
    const ShellWindows& windows() const { return running.windows(); }
    std::wstring zoom_status() { return status_text(windows().status_bar, status_zoom); }
    // `keys` travels in the message itself, so Ctrl need not be held down. The cast to WORD keeps
    // the low 16 bits of a negative delta, so -120 does not spill into the key flags.
    void wheel(int delta, WPARAM keys) {
        SendMessageW(windows().edit_window, WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(delta)), 0);
        pump_messages();
    }

    RunningApp running;
};

TEST_F(Zoom, StartsAtTheSettingsZoomWithGlyphsAsWholeBlocks) {
    EXPECT_EQ(editor().font.cell_width, 24);
    EXPECT_EQ(editor().font.cell_height, 48);
    EXPECT_EQ(zoom_status(), L"300%");
    // A caret at the start of the text would fall in the cell compared below, so the focus goes
    // before the repaint.
    SetFocus(nullptr);
    InvalidateRect(windows().edit_window, nullptr, FALSE);
    UpdateWindow(windows().edit_window);
    pump_messages();
    const Pixels pixels = capture_client(windows().edit_window);
    const FontBits font = built_in_font();
    // Unsigned, since a byte above 0x7F could otherwise become a negative glyph index.
    const auto first = static_cast<unsigned char>(editor().document.lines().bytes(0)[0]);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 24; ++x) {
            // The text starts 2 pixels in, a margin the zoom leaves unscaled. Dividing by 3 maps
            // each 3 x 3 block to one font pixel: x 7, y 10 reads glyph pixel 2, 3.
            ASSERT_EQ(pixels.at(2 + x, y), font.glyph_ink(first, x / 3, y / 3) ? 0xC0C0C0u : 0x000080u)
                << x << "," << y;
        }
    }
    save_screenshot(windows().main_window, L"zoom_3");
}

TEST_F(Zoom, TheKeysAndTheWheelWithCtrlStepTheZoom) {
    press_key(windows(), VK_OEM_PLUS, {VK_CONTROL});
    EXPECT_EQ(editor().font.zoom, 4);
    press_key(windows(), VK_ADD, {VK_CONTROL});
    EXPECT_EQ(editor().font.zoom, 5);
    press_key(windows(), VK_OEM_MINUS, {VK_CONTROL});
    press_key(windows(), VK_SUBTRACT, {VK_CONTROL});
    EXPECT_EQ(editor().font.zoom, 3);
    // Ctrl+0 goes to zoom 1, not back to the 3 of the settings file, and the status part is then
    // empty.
    press_key(windows(), '0', {VK_CONTROL});
    EXPECT_EQ(editor().font.zoom, 1);
    EXPECT_EQ(editor().font.cell_width, 8);
    EXPECT_EQ(zoom_status(), L"");
    save_screenshot(windows().main_window, L"zoom_1");

    // A high-resolution wheel's turns add up to a notch.
    for (int i = 0; i < 3; ++i) wheel(40, MK_CONTROL);
    EXPECT_EQ(editor().font.zoom, 2);
    // Nine notches up from 2 would make 11, but the zoom stops at 8.
    wheel(120 * 9, MK_CONTROL);
    EXPECT_EQ(editor().font.zoom, 8);
    EXPECT_EQ(zoom_status(), L"800%");
    save_screenshot(windows().main_window, L"zoom_8");
    // One notch down takes effect at once, so the turns beyond the limit were not stored.
    wheel(-120, MK_CONTROL);
    EXPECT_EQ(editor().font.zoom, 7);
    // Without Ctrl the wheel scrolls and leaves the zoom.
    wheel(-120, 0);
    EXPECT_EQ(editor().font.zoom, 7);
    // The setting follows the zoom on screen.
    EXPECT_EQ(editor().settings.zoom, 7);
}

}  // namespace
}  // namespace lumaret::win32
