/*
 * Receives the edit window's messages and hands each to the painting, caret, scrolling or input
 * code. The EditView given at creation is stored in the window's user data by WM_NCCREATE, and the
 * later messages find it there. Accessibility requests are answered first, then a running load
 * diverts everything else, and only after that does the switch reach the editor. Cases that break
 * also get the default procedure, while those that return keep the message from it. The class must
 * be registered before a window is created.
 */
#include "view/win32/edit_window.h"

#include "resource_ids.h"
#include "view/caret.h"
#include "view/paint.h"
#include "view/scroll.h"
#include "view/win32/busy_messages.h"
#include "view/win32/edit_input.h"
#include "view/win32/gdi_canvas.h"
#include "platform/win32/message_guard.h"

namespace lumaret::win32 {
namespace {

// Null until WM_NCCREATE has stored the pointer.
EditView* view_of(HWND window) { return reinterpret_cast<EditView*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

void on_paint(HWND window, EditView& view) {
    // Declared before the canvas, so it is destroyed after it and the device context outlives the
    // drawing.
    PaintScope paint(window);
    const RECT& area = paint.area();
    GdiCanvas canvas(paint.dc(), view.atlas.memory_dc(), view.editor.font);
    paint_edit_view(view.editor, canvas, Rect{area.left, area.top, area.right, area.bottom});
    sync_system_caret(view.editor);
}

// Replays a focus change that came while a load ran.
void on_refocus(HWND window, EditView& view) {
    // Asks where the focus is now instead of trusting the message, so several changes during one
    // load settle on the final state.
    if (GetFocus() == window) {
        caret_focus_gained(view.editor);
    } else {
        caret_focus_lost(view.editor);
    }
}

// The horizontal codes share the vertical ones' values (SB_LINELEFT is
// SB_LINEUP, SB_LEFT is SB_TOP, ...).
ScrollRequest scroll_request_of(WPARAM wparam) {
    switch (LOWORD(wparam)) {
        case SB_LINEUP: return ScrollRequest::line_up;
        case SB_LINEDOWN: return ScrollRequest::line_down;
        case SB_PAGEUP: return ScrollRequest::page_up;
        case SB_PAGEDOWN: return ScrollRequest::page_down;
        case SB_THUMBPOSITION: return ScrollRequest::thumb_position;
        case SB_THUMBTRACK: return ScrollRequest::thumb_track;
        case SB_TOP: return ScrollRequest::top;
        case SB_BOTTOM: return ScrollRequest::bottom;
        // SB_ENDSCROLL and unknown codes both land here.
        default: return ScrollRequest::end_scroll;
    }
}

LRESULT edit_window_messages(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

LRESULT CALLBACK edit_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return guard_message(LRESULT{0}, [&] { return edit_window_messages(window, message, wparam, lparam); });
}

LRESULT edit_window_messages(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        // lpCreateParams is the view address that create_edit_window passed. It is stored before
        // the lookup below, so this very message already finds its view.
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    EditView* view = view_of(window);
    // Messages can arrive before WM_NCCREATE, when there is no view to work on yet.
    if (view == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    // Screen readers ask during a load too, from the load's look at the
    // queue; the element then answers that it is not available.
    if (message == WM_GETOBJECT && view->automation != nullptr) {
        // A zero answer means the element did not take the request, which then goes to the default
        // procedure.
        if (const LRESULT answer = view->automation->answer_get_object(window, wparam, lparam)) return answer;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // Placed before the switch so that no paint, timer, key or mouse message reaches the editor
    // while its document is being loaded.
    if (view->editor.flags.loading) return answer_while_loading(window, message, wparam, lparam);
    switch (message) {
        case WM_PAINT: on_paint(window, *view); return 0;
        case WM_DESTROY:
            if (view->automation != nullptr) view->automation->window_destroyed(window);
            break;
        // Claims the background is erased, so the class brush is not painted first and the text
        // does not flicker.
        case WM_ERASEBKGND: return 1;
        case WM_VSCROLL: on_vertical_scroll(view->editor, scroll_request_of(wparam)); break;
        case WM_HSCROLL: on_horizontal_scroll(view->editor, scroll_request_of(wparam)); break;
        case WM_SETFOCUS: caret_focus_gained(view->editor); break;
        case WM_KILLFOCUS: caret_focus_lost(view->editor); break;
        case refocus_message: on_refocus(window, *view); return 0;
        case WM_TIMER:
            // Other timer ids pass on to the default procedure.
            if (wparam == caret_blink_timer) caret_blink(view->editor);
            break;
        case WM_CHAR:
            if (on_char(*view, wparam)) return 0;
            break;
        case WM_LBUTTONDOWN: on_left_button_down(window, *view, wparam, lparam); break;
        case WM_LBUTTONDBLCLK: on_left_double_click(window, *view, lparam); break;
        case WM_RBUTTONDOWN: on_right_button_down(*view, lparam); break;
        // Returning here keeps the default procedure from passing the message on to the parent
        // window.
        case WM_CONTEXTMENU: on_context_menu(window, *view, lparam); return 0;
        case WM_MBUTTONDOWN: on_middle_button_down(window, *view); break;
        case WM_MBUTTONUP: on_middle_button_up(window, *view); break;
        case WM_MOUSEMOVE: on_mouse_move(window, *view); break;
        case WM_CAPTURECHANGED: on_capture_changed(window, *view, lparam); break;
        case WM_MOUSEWHEEL: on_mouse_wheel(*view, wparam); break;
        case WM_MOUSEHWHEEL: on_horizontal_mouse_wheel(*view, wparam); break;
        default: break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

bool register_edit_window_class(HINSTANCE instance) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    // Without this style the system sends no WM_LBUTTONDBLCLK, and a double click would arrive as
    // two single ones.
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = edit_window_proc;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_LUMARET));
    window_class.hIconSm = window_class.hIcon;
    window_class.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = edit_window_class;
    // A class registered earlier counts as success, so calling this again does no harm.
    return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The window keeps only the address of the view, so the view must outlive it. It starts with no
// size and shows nothing until it is given one.
HWND create_edit_window(HWND parent, HINSTANCE instance, DWORD extended_style, EditView& view) {
    return CreateWindowExW(extended_style, edit_window_class, L"",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                           instance, &view);
}

}  // namespace lumaret::win32
