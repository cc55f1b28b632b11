/*
 * Runs the About box as a modal dialog whose DialogHost travels as the dialog's state:
 * WM_INITDIALOG stores it, and later paints fetch it back. Setup sizes the window and creates its
 * controls, while painting fills the two background bands and draws the logo. Both scale the same
 * 96 DPI figures, so the painted bands and the controls line up at any DPI.
 */
#include "dialogs/win32/about_box.h"

#include "platform/win32/handles.h"
#include "resource_ids.h"
#include "platform/win32/message_guard.h"

namespace lumaret::win32 {
namespace {

constexpr int text_line_id = 1042;

void on_init(HWND dialog, const DialogHost& host) {
    const DpiScale scale = dialog_scale(host, dialog);
    place_dialog(host, dialog, scale(about_width), scale(about_height));
    SetWindowTextW(dialog, L"About Lumaret");
    const wchar_t* lines[] = {L"Lumaret", L"Version 1.0.0.4a (x64)", L"Copyright (C) the Lumaret authors."};
    // The rows start at 124, 142 and 160, and share one identifier.
    for (int i = 0; i < 3; ++i) {
        create_control(host, dialog, L"STATIC", lines[i], 0, 0, text_line_id,
                       scaled(scale, {36, 124 + 18 * i, 296, 15}));
    }
    // The second line covers 243 to 245, so it ends exactly where the white band does.
    for (const int y : {logo_height, about_white_bottom - 2}) {
        create_control(host, dialog, L"STATIC", L"", SS_SUNKEN, WS_EX_STATICEDGE, -1,
                       scaled(scale, {0, y, about_width, 2}));
    }
    HWND ok = create_control(host, dialog, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK,
                             scaled(scale, {233, 257, 75, 23}));
    SetFocus(ok);
}

void on_paint(HWND dialog, const DialogHost& host) {
    PaintScope paint(dialog);
    RECT client;
    GetClientRect(dialog, &client);
    const DpiScale scale = dialog_scale(host, dialog);
    const RECT white{0, 0, client.right, scale(about_white_bottom)};
    const RECT face{0, white.bottom, client.right, client.bottom};
    FillRect(paint.dc(), &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(paint.dc(), &face, GetSysColorBrush(COLOR_3DFACE));
    // Loaded for each paint and let go at its end: the box keeps nothing.
    GdiObject logo(LoadBitmapW(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)),
                               MAKEINTRESOURCEW(IDB_ABOUT_LOGO)));
    // Both bands are filled by now, so a failure from here on costs only the logo.
    if (!logo) return;
    MemoryDc memory(CreateCompatibleDC(paint.dc()));
    if (!memory) return;
    // Declared last, so it is destroyed before the memory DC and the bitmap it refers to.
    SelectedObject selected(memory.get(), logo.get());
    // Whole blocks per logo pixel keep its edges sharp; no smoothing. Where
    // the whole scale falls short of the DPI's, the logo is centred in its
    // band above the separator.
    const int times = picture_scale(scale.dpi);
    // At 144 DPI the band is 132 pixels high and the factor is 1, so the 88-pixel logo starts at
    // 22; at 192 DPI it fills the band from 0.
    const int top = (scale(logo_height) - logo_height * times) / 2;
    SetStretchBltMode(paint.dc(), COLORONCOLOR);
    StretchBlt(paint.dc(), client.right / 2 - logo_width * times / 2, top, logo_width * times, logo_height * times,
               memory.get(), 0, 0, logo_width, logo_height, SRCCOPY);
}

INT_PTR about_dialog_messages(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

INT_PTR CALLBACK about_dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return guard_message(INT_PTR{FALSE}, [&] { return about_dialog_messages(window, message, wparam, lparam); });
}

INT_PTR about_dialog_messages(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            // Must come first, since the next line reads the state back.
            remember_state(dialog, lparam);
            on_init(dialog, *state_of<DialogHost>(dialog));
            return FALSE;  // the focus is set
        case WM_PAINT:
            if (const DialogHost* host = state_of<DialogHost>(dialog)) on_paint(dialog, *host);
            return TRUE;
        case WM_ERASEBKGND: return dialog_result(dialog, 1);  // the paint covers the whole client area
        // The static controls all lie in the white band, so their background has to match it. The
        // stock brush needs no deleting.
        case WM_CTLCOLORSTATIC:
            SetBkColor(reinterpret_cast<HDC>(wparam), RGB(255, 255, 255));
            return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
        case WM_COMMAND:
            // Esc and the caption's close button arrive as IDCANCEL, though no control has that
            // identifier.
            if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

}  // namespace

// The call is modal, so `host` need only live until it returns. The cast only fits the untyped
// state parameter: the handlers take the host as const.
void show_about_box(const DialogHost& host) {
    run_modal_dialog(host, about_dialog_proc, const_cast<DialogHost*>(&host));
}

}  // namespace lumaret::win32
