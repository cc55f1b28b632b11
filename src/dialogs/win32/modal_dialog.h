// Running the hand-built modal dialogs: the shared in-memory template, the
// owner they run over, where they open and the controls they create.
#pragma once

#include <windows.h>

#include "common/dpi_scale.h"
#include "platform/types.h"
#include "platform/win32/handles.h"
#include "platform/win32/scaled_fonts.h"
#include "platform/win32/window_dpi.h"

namespace lumaret::win32 {

// What every modal dialog needs from the program.
struct DialogHost {
    HINSTANCE instance;
    HWND owner;
    ScaledFonts& fonts;  // the system's dialog font at each DPI, given to every control
    // The monitor lookup when the system has one, else null.
    HMONITOR(WINAPI* monitor_from_rect)(LPCRECT, DWORD) = nullptr;
    // Gives a page the tab control's themed background, when the system can.
    HRESULT(WINAPI* enable_theme_dialog_texture)(HWND, DWORD) = nullptr;
    DpiFunctions dpi;
};

// A fixed, zeroed global block holding the shared template with these styles;
// empty when it cannot be allocated.
GlobalMemory allocate_dialog_template(DWORD ex_style, DWORD style);

// Runs `procedure` modally over the host's owner from a fresh template; the
// procedure receives `state` with WM_INITDIALOG (see `remember_state`). The
// dialog's end code, or -1 when it could not run.
INT_PTR run_modal_dialog(const DialogHost& host, DLGPROC procedure, void* state);

// Keeps the state a dialog was started with for `state_of`.
void remember_state(HWND dialog, LPARAM state);
template <typename State>
State* state_of(HWND dialog) {
    return reinterpret_cast<State*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// Sizes the dialog to a client area of width x height, centres it on its
// owner and keeps it inside the work area of the monitor it lands on,
// without activating it.
void place_dialog(const DialogHost& host, HWND dialog, int width, int height);

// Client pixels of a control.
struct Bounds {
    int x, y, width, height;
};

// The dialog's layout figures, given for 96 DPI, scaled to the dialog's DPI.
DpiScale dialog_scale(const DialogHost& host, HWND dialog);
// A control's edges scaled, so that controls that meet at 96 DPI still meet
// and never overlap by a rounded pixel.
inline Bounds scaled(const DpiScale& scale, Bounds bounds) {
    const int x = scale(bounds.x);
    const int y = scale(bounds.y);
    return {x, y, scale(bounds.x + bounds.width) - x, scale(bounds.y + bounds.height) - y};
}
// The dialog font for the DPI `window` is shown at.
HFONT dialog_font(const DialogHost& host, HWND window);
// A visible child control at fixed pixel coordinates, given the dialog font
// for the dialog's DPI.
HWND create_control(const DialogHost& host, HWND dialog, const wchar_t* window_class, const wchar_t* text, DWORD style,
                    DWORD ex_style, int id, Bounds bounds);

// A dialog procedure's answer to a message whose result goes in the
// message-result slot (erase background, for one).
INT_PTR dialog_result(HWND dialog, LRESULT result);

}  // namespace lumaret::win32
