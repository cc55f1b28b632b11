// Windows shown at a DPI other than the one the user signed in with, as on a
// second display of another scale: the program gets the window's DPI, the
// per-DPI metrics and frames through the entry points it looked up at
// start-up, which these tests replace, since the display here has one DPI.
// Scroll-bar sizes, frames and fonts must then be those of the window's DPI.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "app/commands.h"
#include "common/dpi_scale.h"
#include "find/find_window_model.h"
#include "dialog_script.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

// The DPI every window reports.
int shown_dpi = standard_dpi;

UINT WINAPI dpi_for_window(HWND) { return static_cast<UINT>(shown_dpi); }

// Metrics and frames grow with the DPI from the system's own, as they do on
// Windows.
int WINAPI system_metrics_for_dpi(int index, UINT dpi) {
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), system_dpi());
}

BOOL WINAPI adjust_window_rect_for_dpi(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style, UINT dpi) {
    RECT frame{};
    if (!AdjustWindowRectEx(&frame, style, menu, ex_style)) return FALSE;
    const auto scale = [dpi](LONG edge) { return MulDiv(edge, static_cast<int>(dpi), system_dpi()); };
    *rect = {rect->left + scale(frame.left), rect->top + scale(frame.top), rect->right + scale(frame.right),
             rect->bottom + scale(frame.bottom)};
    return TRUE;
}

SIZE framed(DWORD style, DWORD ex_style, SIZE client, int dpi) {
    RECT rect{0, 0, client.cx, client.cy};
    adjust_window_rect_for_dpi(&rect, style, FALSE, ex_style, static_cast<UINT>(dpi));
    return {rect.right - rect.left, rect.bottom - rect.top};
}

SIZE window_size(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

LONG font_height(HFONT font) {
    LOGFONTW logfont{};
    if (font == nullptr || GetObjectW(font, sizeof logfont, &logfont) == 0) return 0;
    return logfont.lfHeight;
}
LONG font_height(HWND control) { return font_height(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0))); }

// The system's status font, for the system's DPI.
LONG status_font_height() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfStatusFont.lfHeight;
}

class WindowDpi : public ::testing::Test {
protected:
    WindowDpi()
        : running(L"lumaret.exe", "", [](Application& app) {
              app.replace_dpi_functions({dpi_for_window, system_metrics_for_dpi, adjust_window_rect_for_dpi, nullptr});
          }) {
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        SetForegroundWindow(main());
        SetFocus(windows().edit_window);
        pump_messages();
    }
    ~WindowDpi() override { shown_dpi = standard_dpi; }

    HWND main() const { return running.windows().main_window; }
    const ShellWindows& windows() const { return running.windows(); }
    // The dialog font at `dpi`: the one the system gave, scaled.
    LONG dialog_font_height(int dpi) { return MulDiv(font_height(running.app().dialog_font()), dpi, system_dpi()); }

    // The DPI the windows open at, set before `running` starts the program.
    const int first_dpi = (shown_dpi = system_dpi() == 192 ? 96 : 192);
    RunningApp running;
};

int last_status_edge(HWND bar) {
    int edges[6] = {};
    SendMessageW(bar, SB_GETPARTS, 6, reinterpret_cast<LPARAM>(edges));
    return edges[5];
}

TEST_F(WindowDpi, TheLayoutTakesTheScrollBarSizesAndTheStatusBarItsFontForTheWindowsDpi) {
    ASSERT_TRUE(running.started());
    ASSERT_NE(system_dpi(), first_dpi);
    for (const int dpi : {first_dpi, 144}) {
        if (dpi != first_dpi) {
            shown_dpi = dpi;
            RECT suggested{40, 30, 40 + 700, 30 + 500};
            SendMessageW(main(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
            pump_messages(30, &windows());
        }
        RECT client{};
        GetClientRect(main(), &client);
        // The last part ends where the edit window's vertical bar begins.
        EXPECT_EQ(last_status_edge(windows().status_bar),
                  client.right - MulDiv(GetSystemMetrics(SM_CXVSCROLL), dpi, system_dpi()))
            << dpi;
        const Size bars = running.app().editor().platform.window.system_scroll_bar_sizes();
        EXPECT_EQ(bars.height, MulDiv(GetSystemMetrics(SM_CYHSCROLL), dpi, system_dpi())) << dpi;
        EXPECT_EQ(font_height(windows().status_bar), MulDiv(status_font_height(), dpi, system_dpi())) << dpi;
    }
}

TEST_F(WindowDpi, TheFindWindowTakesTheFrameAndFontOfItsDpiAndAgainAfterAChange) {
    SendMessageW(main(), WM_COMMAND, command::replace, 0);
    pump_messages(30, &windows());
    HWND find = windows().find_window;
    ASSERT_NE(find, nullptr);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(find, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(find, GWL_EXSTYLE));
    for (const int dpi : {first_dpi, 144}) {
        if (dpi != first_dpi) {
            shown_dpi = dpi;
            const Size client = find_window_client_size(true, dpi);
            const SIZE size = framed(style, ex_style, {client.width, client.height}, dpi);
            RECT suggested{50, 60, 50 + size.cx, 60 + size.cy};
            SendMessageW(find, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
            pump_messages(30, &windows());
        }
        const Size client = find_window_client_size(true, dpi);
        const SIZE expected = framed(style, ex_style, {client.width, client.height}, dpi);
        const SIZE actual = window_size(find);
        EXPECT_EQ(actual.cx, expected.cx) << dpi;
        EXPECT_EQ(actual.cy, expected.cy) << dpi;
        for (const ControlPlacement& place : find_window_layout(true, dpi)) {
            EXPECT_EQ(font_height(GetDlgItem(find, place.id)), dialog_font_height(dpi)) << dpi << " " << place.id;
        }
    }
}

TEST_F(WindowDpi, AModalDialogTakesTheFrameAndFontOfItsDpi) {
    SIZE actual{};
    SIZE expected{};
    LONG ok_font = 0;
    ASSERT_TRUE(run_dialog(main(), [&] { SendMessageW(main(), WM_COMMAND, command::go_to_line, 0); },
                           {[&](HWND dialog) {
                                const DpiScale scale{first_dpi};
                                expected = framed(static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)),
                                                  static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)),
                                                  {scale(256), scale(98)}, first_dpi);
                                actual = window_size(dialog);
                                ok_font = font_height(GetDlgItem(dialog, IDOK));
                            },
                            [](HWND) { send_keys({VK_ESCAPE}); }}));
    EXPECT_EQ(actual.cx, expected.cx);
    EXPECT_EQ(actual.cy, expected.cy);
    EXPECT_EQ(ok_font, dialog_font_height(first_dpi));
}

}  // namespace
}  // namespace lumaret::win32
