/*
 * Starts dialogs from an empty template and gives their procedures the helpers to fill them.
 * run_modal_dialog passes the state pointer through WM_INITDIALOG, where the procedure should call
 * remember_state before anything uses state_of. It then calls place_dialog, since the template has
 * no size, and create_control for each child. Fonts, instance and DPI functions come from the
 * DialogHost, which must outlive the dialog.
 */
#include "dialogs/win32/modal_dialog.h"

#include "dialogs/dialog_placement.h"
#include "dialogs/dialog_template.h"
#include "platform/win32/work_area.h"

namespace lumaret::win32 {

// The template header spells these styles as plain numbers; the build stops here if one differs
// from its named flags.
static_assert(modal_dialog_ex_style == (WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT));
static_assert(modal_dialog_style == (WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION |
                                     WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS | DS_3DLOOK));

GlobalMemory allocate_dialog_template(DWORD ex_style, DWORD style) {
    GlobalMemory block(GlobalAlloc(GPTR, dialog_template_size));
    if (!block) return block;
    const LockedGlobal locked(block.get());
    // An empty result tells the caller the same as a failed allocation.
    if (locked.data() == nullptr) return GlobalMemory();
    DialogTemplateBlock header{};
    build_dialog_template(header, ex_style, style);
    // The header array has exactly the size of the allocation, so the copy fills the block and
    // cannot overrun it.
    CopyMemory(locked.data(), header.data(), header.size());
    return block;
}

INT_PTR run_modal_dialog(const DialogHost& host, DLGPROC procedure, void* state) {
    // Without the block there is nothing to run; the command simply does nothing.
    const GlobalMemory block = allocate_dialog_template(modal_dialog_ex_style, modal_dialog_style);
    const LockedGlobal dialog_template(block.get());
    if (dialog_template.data() == nullptr) return -1;
    // Block and lock are locals that live until this call returns, which is after the dialog has
    // ended.
    return DialogBoxIndirectParamW(host.instance, static_cast<const DLGTEMPLATE*>(dialog_template.data()), host.owner,
                                   procedure, reinterpret_cast<LPARAM>(state));
}

DpiScale dialog_scale(const DialogHost& host, HWND dialog) { return {window_dpi(host.dpi, dialog)}; }

HFONT dialog_font(const DialogHost& host, HWND window) { return host.fonts.at(window_dpi(host.dpi, window)); }

// Stores the bare pointer without taking ownership; state_of must be called with the type that was
// passed in, as nothing checks it.
void remember_state(HWND dialog, LPARAM state) { SetWindowLongPtrW(dialog, DWLP_USER, state); }

namespace {

Rect from_rect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

void place_dialog(const DialogHost& host, HWND dialog, int width, int height) {
    RECT frame{0, 0, width, height};
    // The styles are read from the window itself, so the frame also fits a dialog whose styles
    // differ from the modal template's.
    add_window_frame(host.dpi, frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)),
                     static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)), window_dpi(host.dpi, dialog));
    HWND parent = GetParent(dialog);
    RECT owner{};
    // A dialog without a parent or owner window is centred on the host's owner instead.
    GetWindowRect(parent != nullptr ? parent : host.owner, &owner);
    // Differences are taken because the frame's left and top need not be 0 once the border is
    // added.
    const Rect centred = centre_on_owner(from_rect(owner), {frame.right - frame.left, frame.bottom - frame.top});
    // The monitor is looked up from the centred rectangle, as the dialog has not been moved there
    // yet.
    const Rect placed = keep_inside_work_area(centred, monitor_work_area(host.monitor_from_rect, centred));
    SetWindowPos(dialog, nullptr, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
}

HWND create_control(const DialogHost& host, HWND dialog, const wchar_t* window_class, const wchar_t* text, DWORD style,
                    DWORD ex_style, int id, Bounds bounds) {
    HWND control =
        CreateWindowExW(ex_style, window_class, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | style,
                        bounds.x, bounds.y, bounds.width, bounds.height, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), host.instance, nullptr);
    // Controls created by hand do not take up the template's font, so each is sent one. The font
    // still belongs to the host's ScaledFonts; the control only uses it.
    if (control != nullptr)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(dialog_font(host, dialog)), FALSE);
    return control;
}

// TRUE only says that the message was handled; the system takes the real result from the slot.
// Return this value at once, since another message handled in between could overwrite the slot.
INT_PTR dialog_result(HWND dialog, LRESULT result) {
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace lumaret::win32
