#include "view/win32/edit_input.h"

#include <windowsx.h>

#include "platform/win32/handles.h"
#include "view/context_menu.h"
#include "view/mouse.h"
#include "view/zoom.h"

namespace lumaret::win32 {
namespace {

PixelPoint client_point(LPARAM lparam) { return {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

void take_capture(HWND window, EditView& view, int bit) {
    if (GetCapture() != window) SetCapture(window);
    view.mouse_capture_flags |= bit;
}

// The drag and the pan share one capture, so it goes only when both are over.
void drop_capture(HWND window, EditView& view, int bit) {
    view.mouse_capture_flags &= ~bit;
    if (view.mouse_capture_flags == 0 && GetCapture() == window) ReleaseCapture();
}

// The point of a mouse message in the edit window's client area, whichever
// window of the thread it was addressed to.
PixelPoint point_in(HWND window, const MSG& message) {
    POINT at{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    if (message.hwnd != window) MapWindowPoints(message.hwnd, window, &at, 1);
    return {at.x, at.y};
}

bool ends_drag(const MSG& message) {
    return message.message == WM_LBUTTONUP || message.message == WM_RBUTTONDOWN || message.message == WM_CANCELMODE;
}

// Runs until the left button is released. Messages are dispatched without
// translation, so keys pressed meanwhile neither type nor reach shortcuts,
// while painting, timers and the middle button keep working.
void drag_select(HWND window, EditView& view, const DragWord& word, bool block = false) {
    take_capture(window, view, capture_for_drag);
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // The quit message was meant for the main loop, which would
            // otherwise never see it and keep the program running.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got < 0 || ends_drag(message)) break;
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            cancel_drag(view.editor);
            break;
        }
        if (GetCapture() != window) break;
        if (message.message == WM_MOUSEMOVE) {
            if (block) {
                block_drag_to(view.editor, point_in(window, message));
            } else {
                drag_to(view.editor, word, point_in(window, message));
            }
        }
        DispatchMessageW(&message);
        // A screen reader follows the selection as it grows, not only once
        // the button is released.
        if (view.automation != nullptr) view.automation->after_message();
    }
    drop_capture(window, view, capture_for_drag);
}

}  // namespace

bool on_char(EditView& view, WPARAM wparam) {
    return view.input != nullptr && view.input->type_character(static_cast<char16_t>(wparam));
}

void on_left_button_down(HWND window, EditView& view, WPARAM wparam, LPARAM lparam) {
    if (clicks_ignored(view.editor)) return;
    if ((wparam & MK_CONTROL) != 0) {
        SendMessageW(window, WM_LBUTTONDBLCLK, wparam, lparam);
        return;
    }
    // The mouse message carries no Alt state; the key state of the thread's
    // input does, as of this message.
    if (GetKeyState(VK_MENU) < 0) {
        block_click(view.editor, client_point(lparam));
        drag_select(window, view, DragWord{}, true);
        return;
    }
    left_click(view.editor, client_point(lparam), (wparam & MK_SHIFT) != 0);
    drag_select(window, view, DragWord{});
}

void on_left_double_click(HWND window, EditView& view, LPARAM lparam) {
    if (clicks_ignored(view.editor)) return;
    drag_select(window, view, double_click(view.editor, client_point(lparam)));
}

void on_right_button_down(EditView& view, LPARAM lparam) {
    if (clicks_ignored(view.editor)) return;
    right_click(view.editor, client_point(lparam));
}

void on_context_menu(HWND window, EditView& view, LPARAM lparam) {
    POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    if (at.x == -1 && at.y == -1) {
        const PixelPoint caret = keyboard_menu_point(view.editor);
        at = {caret.x, caret.y};
        ClientToScreen(window, &at);
    }
    // Built for this right-click only, it goes once the menu has closed.
    const Menu menu(CreatePopupMenu());
    if (!menu) return;
    for (const ContextMenuItem& item : context_menu_items(view.editor)) {
        if (item.command == 0) {
            AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu.get(), MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED),
                        static_cast<UINT_PTR>(item.command), reinterpret_cast<const wchar_t*>(item.text));
        }
    }
    TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, view.main_window, nullptr);
}

void on_middle_button_down(HWND window, EditView& view) {
    GetCursorPos(&view.pan_origin);
    take_capture(window, view, capture_for_pan);
}

void on_middle_button_up(HWND window, EditView& view) { drop_capture(window, view, capture_for_pan); }

void on_mouse_move(HWND window, EditView& view) {
    if ((view.mouse_capture_flags & capture_for_pan) == 0 || GetCapture() != window) return;
    POINT pointer;
    if (!GetCursorPos(&pointer)) return;
    const PixelPoint origin{view.pan_origin.x, view.pan_origin.y};
    if (pan_view(view.editor, origin, {pointer.x, pointer.y})) SetCursorPos(origin.x, origin.y);
}

void on_capture_changed(HWND window, EditView& view, LPARAM lparam) {
    if (reinterpret_cast<HWND>(lparam) != window) view.mouse_capture_flags = 0;
}

void on_mouse_wheel(EditView& view, WPARAM wparam) {
    if ((GET_KEYSTATE_WPARAM(wparam) & MK_CONTROL) != 0) {
        const int steps = wheel_zoom_steps(view.wheel_carry, GET_WHEEL_DELTA_WPARAM(wparam));
        if (steps != 0 && view.zoom != nullptr) view.zoom->zoom_by(steps);
        return;
    }
    wheel_scroll(view.editor, view.wheel_carry, GET_WHEEL_DELTA_WPARAM(wparam));
}

void on_horizontal_mouse_wheel(EditView& view, WPARAM wparam) {
    horizontal_wheel_scroll(view.editor, view.wheel_carry, GET_WHEEL_DELTA_WPARAM(wparam));
}

}  // namespace lumaret::win32
