/*
 * Shows the selected bytes as text in a multiline box and sends what the edited text converts to
 * as an insert_bytes action. The three entry points share one path and differ in the InsertForm
 * they pass, which selects the caption, the control ids and the conversion in both directions. The
 * selection is copied before the dialog opens; on_init makes the box's text from that copy, and
 * on_insert works from the copy, the opening text and the present text. The box's window procedure
 * is replaced while the dialog runs, and the former one is kept in a file-wide variable.
 */
#include "app/win32/insert_dialogs.h"

#include "app/editor.h"
#include "app/executor.h"
#include "dialogs/insert_text.h"
#include "platform/win32/wide.h"
#include "view/editor_positions.h"
#include "platform/win32/message_guard.h"

namespace lumaret::win32 {
namespace {

// What one run of an insert dialog works with.
struct InsertDialog {
    const DialogHost& host;
    Editor& editor;
    InsertForm form;
    Bytes selected;      // the selection when the dialog opened
    WideString initial;  // the text the box opened with
};

// The box's own procedure, replaced for Control+A; one dialog runs at a time.
WNDPROC saved_edit_proc = nullptr;

// A multiline edit box answers Control+A with a beep and a typed control
// character; here it selects the whole text instead.
LRESULT edit_select_all_messages(HWND box, UINT message, WPARAM wparam, LPARAM lparam);

LRESULT CALLBACK edit_select_all_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return guard_message(LRESULT{0}, [&] { return edit_select_all_messages(window, message, wparam, lparam); });
}

LRESULT edit_select_all_messages(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    // A negative GetKeyState means the key is down. 'A' is a virtual key code here, so Shift and
    // Caps Lock make no difference to the test.
    if (message == WM_KEYDOWN && wparam == 'A' && GetKeyState(VK_CONTROL) < 0) {
        SendMessageW(box, EM_SETSEL, 0, -1);
        return 0;
    }
    // The same keystroke also produces a WM_CHAR with code 1, as TranslateMessage does not depend
    // on how WM_KEYDOWN is answered; passing it on would bring back the beep.
    if (message == WM_CHAR && wparam == 1) return 0;
    return CallWindowProcW(saved_edit_proc, box, message, wparam, lparam);
}

WideString window_text_copy(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // The number of characters really copied sets the final size, because GetWindowTextLengthW may
    // answer more than the text holds.
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied));
    return from_wide(text.c_str());
}

// The block from copy_selection belongs to the caller: its bytes are copied into the vector and it
// then goes back to the editor's heap. Null data is not released.
Bytes selected_bytes(Editor& editor) {
    const ByteBlock block = copy_selection(editor);
    Bytes bytes(block.data, block.data + block.size);
    if (block.data != nullptr) editor.platform.heap.release(block.data);
    return bytes;
}

void on_init(HWND dialog, InsertDialog& run) {
    const DialogHost& host = run.host;
    const InsertDialogTexts texts = insert_dialog_texts(run.form);
    const DpiScale scale = dialog_scale(host, dialog);
    // Before scaling, Insert ends at 344 + 75 = 419, Cancel follows 6 further on at 425 and ends
    // at 500, which leaves a margin of 12 in 512.
    place_dialog(host, dialog, scale(512), scale(384));
    SetWindowTextW(dialog, reinterpret_cast<const wchar_t*>(texts.caption));
    create_control(host, dialog, L"STATIC", L"&Text:", 0, 0, texts.label_id, scaled(scale, {12, 12, 488, 15}));
    // Stored in the state rather than in a local, since on_insert needs the opening text again.
    run.initial = initial_insert_text(run.form, {run.selected.data(), run.selected.size()});
    // ES_WANTRETURN makes Enter start a new line in the box instead of pressing the default
    // button, Insert.
    HWND box = create_control(
        host, dialog, L"EDIT", wide_ptr(run.initial),
        WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
        WS_EX_CLIENTEDGE, texts.box_id, scaled(scale, {12, 30, 488, 307}));
    // The call returns the procedure it replaces, to which edit_select_all_messages forwards
    // whatever it does not handle itself.
    saved_edit_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(edit_select_all_proc)));
    create_control(host, dialog, L"BUTTON", L"Insert", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK,
                   scaled(scale, {344, 349, 75, 23}));
    create_control(host, dialog, L"BUTTON", L"Cancel", WS_TABSTOP, 0, IDCANCEL, scaled(scale, {425, 349, 75, 23}));
    SetFocus(box);
}

void on_insert(HWND dialog, InsertDialog& run) {
    HWND box = GetDlgItem(dialog, insert_dialog_texts(run.form).box_id);
    const Bytes insert =
        bytes_to_insert(run.form, {run.selected.data(), run.selected.size()}, run.initial, window_text_copy(box));
    execute_action(run.editor, ActionCode::insert_bytes, insert.data(), static_cast<std::int32_t>(insert.size()));
    EndDialog(dialog, IDOK);
}

INT_PTR insert_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        remember_state(dialog, lparam);
        on_init(dialog, *state_of<InsertDialog>(dialog));
        return FALSE;  // the focus is set
    }
    InsertDialog* run = state_of<InsertDialog>(dialog);
    // A message that arrives before WM_INITDIALOG has attached the state is left to the default
    // handling.
    if (run == nullptr) return FALSE;
    switch (message) {
        case WM_SETFOCUS: SetFocus(GetDlgItem(dialog, IDOK)); return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == IDOK) {
                on_insert(dialog, *run);
            } else if (LOWORD(wparam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
            } else {
                return FALSE;
            }
            return TRUE;
        default: return FALSE;
    }
}

// This procedure and the two after it behave alike: the form is read from the attached state, not
// from which of them runs.
INT_PTR CALLBACK utf8_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return guard_message(INT_PTR{FALSE}, [&] { return insert_dialog_proc(dialog, message, wparam, lparam); });
}
INT_PTR CALLBACK hex_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return guard_message(INT_PTR{FALSE}, [&] { return insert_dialog_proc(dialog, message, wparam, lparam); });
}
INT_PTR CALLBACK utf16_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return guard_message(INT_PTR{FALSE}, [&] { return insert_dialog_proc(dialog, message, wparam, lparam); });
}

void show_insert_dialog(const DialogHost& host, Editor& editor, InsertForm form, DLGPROC procedure) {
    // The selection is copied while this state is being built, so before the dialog opens; the
    // opening text stays empty until on_init fills it. The state can live on the stack because the
    // modal run ends before this function returns.
    InsertDialog run{host, editor, form, selected_bytes(editor), {}};
    run_modal_dialog(host, procedure, &run);
}

}  // namespace

void show_hex_dialog(const DialogHost& host, Editor& editor) {
    show_insert_dialog(host, editor, InsertForm::hex, hex_dialog_proc);
}
void show_utf8_dialog(const DialogHost& host, Editor& editor) {
    show_insert_dialog(host, editor, InsertForm::utf8, utf8_dialog_proc);
}
void show_utf16_dialog(const DialogHost& host, Editor& editor) {
    show_insert_dialog(host, editor, InsertForm::utf16, utf16_dialog_proc);
}

}  // namespace lumaret::win32
