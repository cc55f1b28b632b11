// The main window: menu bar, status bar and edit window, and the commands
// that arrive there.
#pragma once

#include <windows.h>

#include "app/editor.h"
#include "app/win32/shell_windows.h"
#include "platform/win32/scaled_fonts.h"
#include "platform/win32/window_dpi.h"
#include "view/win32/edit_window.h"

namespace lumaret::win32 {

class FindReplaceWindow;

inline constexpr wchar_t main_window_class[] = L"LUMARET";
// Posted when the program becomes active: the program's own message loop
// checks the open file for changes when it takes the message. A modal dialog,
// message box or drag loop that runs meanwhile dispatches it to the main
// window instead, which drops it, so the check waits for the next activation.
inline constexpr UINT check_file_message = WM_APP + 3;

// Its tick hands the edits made since the last one to the recovery journal.
inline constexpr UINT_PTR journal_timer = 2;

// What the main window's procedure works on.
struct MainWindowContext {
    HINSTANCE instance;
    Editor& editor;
    EditView& edit_view;
    ShellWindows& windows;
    ScaledFonts& dialog_fonts;                 // for the controls of hand-built dialogs
    ScaledFonts& status_fonts;                 // the system's status font at each DPI, made once the bar exists
    FindReplaceWindow* find_window = nullptr;  // shown by the Find and Replace commands
    // Optional system entry points, stubs when the system lacks them.
    BOOL(WINAPI* is_app_themed)() = nullptr;
    BOOL(WINAPI* is_theme_active)() = nullptr;
    HMONITOR(WINAPI* monitor_from_rect)(LPCRECT, DWORD) = nullptr;
    HRESULT(WINAPI* enable_theme_dialog_texture)(HWND, DWORD) = nullptr;  // null when the system lacks it
    DpiFunctions dpi;                                                     // each null when the system lacks it
};

// Creates and shows the main window with its children; false when it cannot
// be created.
bool create_main_window(MainWindowContext& context, int show_command);

}  // namespace lumaret::win32
