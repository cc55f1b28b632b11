/*
 * Answers messages by kind without touching any editor state; returning 1 for WM_ERASEBKGND
 * reports the background as already erased, so nothing is cleared.
 */
#include "view/win32/busy_messages.h"

namespace lumaret::win32 {

LRESULT answer_while_loading(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: return 0;
        case WM_ERASEBKGND: return 1;
        case WM_CLOSE: return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: PostMessageW(window, refocus_message, 0, 0); return 0;
        default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace lumaret::win32
