#include "app/win32/win32_window_port.h"

#include <commctrl.h>

#include <string>

#include "common/dpi_scale.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide.h"
#include "platform/win32/window_dpi.h"
#include "view/win32/edit_window.h"

namespace lumaret::win32 {
namespace {

int bar_of(ScrollAxis axis) { return axis == ScrollAxis::vertical ? SB_VERT : SB_HORZ; }

// What a part needs beside its text: the gap the bar leaves between parts
// and the 3-pixel inset it draws a text at, taken on both sides so that the
// last letter keeps clear of the next part.
int status_text_margins(HWND bar, int dpi) {
    int borders[3] = {};
    SendMessageW(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    return borders[2] + 2 * scale_to_dpi(3, dpi);
}

}  // namespace

void Win32WindowPort::set_title(const WideString& title) {
    if (windows_.main_window != nullptr) SetWindowTextW(windows_.main_window, wide_ptr(title));
}

void Win32WindowPort::set_status_text(int part, const WideString& text) {
    if (windows_.status_bar == nullptr) return;
    SendMessageW(windows_.status_bar, SB_SETTEXTW, static_cast<WPARAM>(part | SBT_NOBORDERS),
                 reinterpret_cast<LPARAM>(wide_ptr(text)));
}

void Win32WindowPort::invalidate(const Rect& area) {
    if (windows_.edit_window == nullptr) return;
    const RECT rect{area.left, area.top, area.right, area.bottom};
    InvalidateRect(windows_.edit_window, &rect, FALSE);
}

void Win32WindowPort::invalidate_all() {
    if (windows_.edit_window != nullptr) InvalidateRect(windows_.edit_window, nullptr, FALSE);
}

bool Win32WindowPort::is_minimised() { return windows_.main_window == nullptr || IsIconic(windows_.main_window); }

Size Win32WindowPort::main_client_size() {
    RECT client{};
    if (windows_.main_window != nullptr) GetClientRect(windows_.main_window, &client);
    return {client.right, client.bottom};
}

// The edit window's bars are drawn for its own DPI, which on a display of
// another scale than the main one is not the system's.
Size Win32WindowPort::system_scroll_bar_sizes() {
    const int dpi = window_dpi(dpi_, windows_.edit_window != nullptr ? windows_.edit_window : windows_.main_window);
    return {system_metric_for_dpi(dpi_, SM_CXVSCROLL, dpi), system_metric_for_dpi(dpi_, SM_CYHSCROLL, dpi)};
}

void Win32WindowPort::set_status_parts(const int (&right_edges)[status_part_count]) {
    if (windows_.status_bar == nullptr) return;
    SendMessageW(windows_.status_bar, SB_SETPARTS, status_part_count, reinterpret_cast<LPARAM>(right_edges));
    SendMessageW(windows_.status_bar, WM_SIZE, 0, 0);
}

int Win32WindowPort::status_text_width(int part) {
    HWND bar = windows_.status_bar;
    if (bar == nullptr) return 0;
    const int length = LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0));
    if (length == 0) return 0;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.data()));
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(bar, WM_GETFONT, 0, 0));
    WindowDc dc(bar);
    SelectedObject selected(dc.get(), font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), length, &extent);
    return extent.cx + status_text_margins(bar, window_dpi(dpi_, bar));
}

int Win32WindowPort::status_bar_height() {
    RECT rect{};
    if (windows_.status_bar != nullptr) GetWindowRect(windows_.status_bar, &rect);
    return rect.bottom - rect.top;
}

void Win32WindowPort::place_edit_window(const Rect& area) {
    if (windows_.edit_window == nullptr) return;
    SetWindowPos(windows_.edit_window, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Without SIF_DISABLENOSCROLL the system hides a bar whose page covers its
// whole range and shows it again when it does not.
void Win32WindowPort::set_scroll_range(ScrollAxis axis, int max, int page) {
    if (windows_.edit_window == nullptr) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = max;
    info.nPage = static_cast<UINT>(page < 0 ? 0 : page);
    SetScrollInfo(windows_.edit_window, bar_of(axis), &info, TRUE);
}

bool Win32WindowPort::has_scroll_bar(ScrollAxis axis) {
    if (windows_.edit_window == nullptr) return false;
    const LONG_PTR style = GetWindowLongPtrW(windows_.edit_window, GWL_STYLE);
    return (style & (axis == ScrollAxis::vertical ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

bool Win32WindowPort::read_scroll_bar(ScrollAxis axis, ScrollBarState& state) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (windows_.edit_window == nullptr || !GetScrollInfo(windows_.edit_window, bar_of(axis), &info)) return false;
    state = ScrollBarState{info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos, info.nTrackPos};
    return true;
}

void Win32WindowPort::write_scroll_pos(ScrollAxis axis, int pos) {
    if (windows_.edit_window == nullptr) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(windows_.edit_window, bar_of(axis), &info, TRUE);
}

void Win32WindowPort::scroll_pixels(int dx, int dy) {
    if (windows_.edit_window != nullptr) {
        ScrollWindowEx(windows_.edit_window, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    }
}

Size Win32WindowPort::edit_client_size() {
    RECT client{};
    if (windows_.edit_window != nullptr) GetClientRect(windows_.edit_window, &client);
    return {client.right, client.bottom};
}

void Win32WindowPort::start_caret_timer() {
    if (windows_.edit_window != nullptr)
        SetTimer(windows_.edit_window, caret_blink_timer, GetCaretBlinkTime(), nullptr);
}

void Win32WindowPort::stop_caret_timer() {
    if (windows_.edit_window != nullptr) KillTimer(windows_.edit_window, caret_blink_timer);
}

void Win32WindowPort::create_system_caret(const Rect& caret) {
    if (windows_.edit_window == nullptr) return;
    CreateCaret(windows_.edit_window, nullptr, caret.right - caret.left, caret.bottom - caret.top);
    SetCaretPos(caret.left, caret.top);
}

// The thread has one caret: another window's (a find field's, say) is left alone.
bool Win32WindowPort::edit_window_owns_caret() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return !GetGUIThreadInfo(GetCurrentThreadId(), &info) || info.hwndCaret == windows_.edit_window;
}

void Win32WindowPort::move_system_caret(int x, int y) {
    if (edit_window_owns_caret()) SetCaretPos(x, y);
}

void Win32WindowPort::destroy_system_caret() {
    if (edit_window_owns_caret()) DestroyCaret();
}

void Win32WindowPort::set_edit_window_text(const WideString& text) {
    if (windows_.edit_window != nullptr) SetWindowTextW(windows_.edit_window, wide_ptr(text));
}

void Win32WindowPort::show_busy_status(int part, const WideString& text) {
    set_status_text(part, text);
    if (windows_.status_bar != nullptr) UpdateWindow(windows_.status_bar);
}

// Keyboard messages are taken: other keys pressed meanwhile were meant for
// the document being replaced. A close request is only looked at: a queued
// WM_CLOSE or SC_CLOSE stays and closes the window once the load has given
// up, and Alt+F4 or a click on the close button are made into one. Messages
// sent by other threads are let in by the last look, so that a WM_CLOSE sent
// during the load is seen too; while `loading` is set every window procedure
// gives them the default answer. Looking at the queue is also what keeps the
// system from calling the window "Not Responding".
bool Win32WindowPort::cancel_requested_while_busy() {
    bool escape = false;
    bool close = false;
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | PM_QS_INPUT)) {
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) escape = true;
        if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F4) close = true;
    }
    const HWND main = windows_.main_window;
    const UINT queued = PM_QS_INPUT | PM_QS_POSTMESSAGE;
    if (PeekMessageW(&message, main, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_NOREMOVE | queued) &&
        message.wParam == HTCLOSE) {
        PeekMessageW(&message, main, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE | queued);
        close = true;
    }
    if (close) PostMessageW(main, WM_CLOSE, 0, 0);
    const bool close_queued =
        (PeekMessageW(&message, main, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_NOREMOVE | PM_QS_POSTMESSAGE) &&
         (message.wParam & 0xFFF0) == SC_CLOSE) ||
        PeekMessageW(&message, main, WM_CLOSE, WM_CLOSE, PM_NOREMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE);
    return escape || close_queued;
}

// Both fail only for a window of another thread or when no reason is set;
// the query's answer holds up the end of the session either way, the system
// then showing no reason.
void Win32WindowPort::block_session_end(const WideString& reason) {
    ShutdownBlockReasonCreate(windows_.main_window, wide_ptr(reason));
}

void Win32WindowPort::allow_session_end() { ShutdownBlockReasonDestroy(windows_.main_window); }

// The system keeps "a page per notch" as UINT_MAX, which reads as -1 here.
int Win32WindowPort::wheel_scroll_lines() {
    UINT lines = 3;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) return 3;
    return static_cast<int>(lines);
}

int Win32WindowPort::wheel_scroll_chars() {
    UINT chars = 3;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &chars, 0)) return 3;
    return static_cast<int>(chars);
}

}  // namespace lumaret::win32
