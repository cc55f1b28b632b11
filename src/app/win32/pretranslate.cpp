/*
 * Tests a message first as a shortcut key press, then as dialog input for the find window. A
 * matched shortcut goes out through SendMessageW, so its command has been handled before the
 * message is reported as consumed.
 */
#include "app/win32/pretranslate.h"

#include "app/shortcuts.h"

namespace lumaret::win32 {
namespace {

std::uint8_t held_modifiers() {
    std::uint8_t modifiers = 0;
    if (GetKeyState(VK_SHIFT) < 0) modifiers |= modifier::shift;
    if (GetKeyState(VK_CONTROL) < 0) modifiers |= modifier::ctrl;
    if (GetKeyState(VK_MENU) < 0) modifiers |= modifier::alt;
    return modifiers;
}

bool belongs_to(HWND window, HWND ancestor) {
    for (; window != nullptr; window = GetParent(window)) {
        if (window == ancestor) return true;
    }
    return false;
}

}  // namespace

bool pretranslate_message(const ShellWindows& windows, MSG& message) {
    // The shortcut lookup takes one byte: without the limit a wParam of 0x141 would be cut down to
    // 0x41.
    if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && message.wParam < 256) {
        const bool edit_focus = windows.edit_window != nullptr && GetFocus() == windows.edit_window;
        if (const auto command =
                find_shortcut(static_cast<std::uint8_t>(message.wParam), held_modifiers(), edit_focus)) {
            SendMessageW(windows.main_window, WM_COMMAND, *command, 0);
            return true;
        }
    }
    if (windows.find_window != nullptr && belongs_to(message.hwnd, windows.find_window)) {
        // IsDialogMessageW dispatches what it handles, so the loop must not do so again.
        return IsDialogMessageW(windows.find_window, &message) != 0;
    }
    return false;
}

}  // namespace lumaret::win32
