/*
 * Runs a modal dialog that takes a line number and turns it into a go_to_line action.
 * show_goto_line_dialog passes a stack-held state to the dialog, WM_INITDIALOG attaches it and
 * builds the controls in code, and later messages fetch it from the window. Edits only refresh the
 * OK button; the action is sent when OK is pressed, after the text has been parsed.
 */
#include "app/win32/goto_line_dialog.h"

#include <cstring>

#include "app/editor.h"
#include "app/executor.h"
#include "dialogs/goto_line.h"
#include "platform/win32/wide.h"
#include "platform/win32/message_guard.h"

namespace lumaret::win32 {
namespace {

// What one run of the dialog works with.
struct GotoLineDialog {
    const DialogHost& host;
    Editor& editor;
};

// The length leaves out the terminating NUL, so the buffer gets one character more and is cut back
// afterwards: "120" has length 3, is read into 4 characters and resized to 3. An empty box gives
// an empty string.
WideString box_text(HWND box) {
    const int length = GetWindowTextLengthW(box);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(box, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return from_wide(text.c_str());
}

void update_goto_ok(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLengthW(GetDlgItem(dialog, goto_number_id)) > 0);
}

void on_init(HWND dialog, const GotoLineDialog& run) {
    const DialogHost& host = run.host;
    const DpiScale scale = dialog_scale(host, dialog);
    // Before scaling, the margins are 12: the box ends at 12 + 232 = 244 of 256, as does Cancel at
    // 169 + 75, so a new width has to be carried into the rectangles below.
    place_dialog(host, dialog, scale(256), scale(98));
    SetWindowTextW(dialog, L"Go To Line");
    const Editor& editor = run.editor;
    create_control(host, dialog, L"STATIC", wide_ptr(goto_line_label(editor.document.lines().count())), 0, 0,
                   goto_label_id, scaled(scale, {12, 12, 232, 15}));
    HWND box = create_control(host, dialog, L"EDIT", wide_ptr(goto_line_initial_text(editor.selection.caret.line)),
                              WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, goto_number_id,
                              scaled(scale, {12, 30, 232, 21}));
    create_control(host, dialog, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK,
                   scaled(scale, {88, 63, 75, 23}));
    create_control(host, dialog, L"BUTTON", L"Cancel", WS_TABSTOP, 0, IDCANCEL, scaled(scale, {169, 63, 75, 23}));
    SendMessageW(box, EM_SETSEL, 0, -1);
    SetFocus(box);
    // Looks up the box and the OK button by id, so both must exist by now; it covers the opening
    // text, before any EN_CHANGE arrives.
    update_goto_ok(dialog);
}

void on_ok(HWND dialog, const GotoLineDialog& run) {
    const std::int32_t line = goto_line_index(box_text(GetDlgItem(dialog, goto_number_id)));
    // The action takes its argument as raw bytes: the four of the int32, in the machine's own
    // order.
    std::uint8_t payload[sizeof(std::int32_t)];
    std::memcpy(payload, &line, sizeof payload);
    execute_action(run.editor, ActionCode::go_to_line, payload, sizeof payload);
    EndDialog(dialog, IDOK);
}

INT_PTR goto_line_dialog_messages(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

INT_PTR CALLBACK goto_line_dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return guard_message(INT_PTR{FALSE}, [&] { return goto_line_dialog_messages(window, message, wparam, lparam); });
}

INT_PTR goto_line_dialog_messages(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        // Comes first because on_init is given the state that state_of reads back.
        remember_state(dialog, lparam);
        on_init(dialog, *state_of<GotoLineDialog>(dialog));
        return FALSE;  // the focus is set
    }
    const GotoLineDialog* run = state_of<GotoLineDialog>(dialog);
    if (run == nullptr) return FALSE;
    switch (message) {
        case WM_SETFOCUS: SetFocus(GetDlgItem(dialog, goto_number_id)); return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == goto_number_id && HIWORD(wparam) == EN_CHANGE) {
                update_goto_ok(dialog);
            } else if (LOWORD(wparam) == IDOK) {
                on_ok(dialog, *run);
            } else if (LOWORD(wparam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
            } else {
                return FALSE;
            }
            return TRUE;
        default: return FALSE;
    }
}

}  // namespace

void show_goto_line_dialog(const DialogHost& host, Editor& editor) {
    GotoLineDialog run{host, editor};
    run_modal_dialog(host, goto_line_dialog_proc, &run);
}

}  // namespace lumaret::win32
