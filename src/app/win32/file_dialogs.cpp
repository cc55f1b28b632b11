/*
 * Shows the system's Open and Save As dialogs and hands the chosen path to the executor as an open
 * or save action. Both start from the document's current path, share file_dialog for the common
 * fields, and do nothing more when the user cancels.
 */
#include "app/win32/file_dialogs.h"

#include <commdlg.h>

#include <vector>

#include "app/document_session.h"
#include "app/editor.h"
#include "app/executor.h"
#include "platform/win32/wide.h"

namespace lumaret::win32 {
namespace {

// A path as the executor takes it: UTF-16 with its NUL, as bytes.
std::int32_t run_with_path(Editor& editor, ActionCode code, const wchar_t* path) {
    std::vector<std::uint8_t> bytes;
    for (const wchar_t* c = path;; ++c) {
        // Low byte first, the terminating NUL included: the path "A" becomes 41 00 00 00.
        bytes.push_back(static_cast<std::uint8_t>(*c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(*c >> 8));
        if (*c == 0) break;
    }
    return execute_action(editor, code, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

OPENFILENAMEW file_dialog(HWND owner, wchar_t* path) {
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // Pairs of label and pattern, ended by an empty string: the literal's own NUL supplies the
    // second of the two at the end.
    dialog.lpstrFilter = L"All Files (*.*)\0*.*\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    // Counts characters, NUL included, so both callers must pass a buffer of at least MAX_PATH.
    dialog.nMaxFile = MAX_PATH;
    return dialog;
}

}  // namespace

void open_dialog(Editor& editor, HWND owner) {
    if (!confirm_discard_changes(editor)) return;
    wchar_t path[MAX_PATH] = L"";
    if (editor.document.file_path()) lstrcpynW(path, wide_ptr(*editor.document.file_path()), MAX_PATH);
    OPENFILENAMEW dialog = file_dialog(owner, path);
    dialog.lpstrTitle = L"Open";
    dialog.Flags = OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING;
    if (GetOpenFileNameW(&dialog)) run_with_path(editor, ActionCode::open_path, path);
}

bool save_as_dialog(Editor& editor, HWND owner, bool direct) {
    wchar_t path[MAX_PATH] = L"";
    if (editor.document.file_path()) lstrcpynW(path, wide_ptr(*editor.document.file_path()), MAX_PATH);
    OPENFILENAMEW dialog = file_dialog(owner, path);
    dialog.lpstrTitle = L"Save As";
    dialog.lpstrDefExt = L"txt";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_EXPLORER |
                   OFN_ENABLESIZING;
    if (!GetSaveFileNameW(&dialog)) return false;
    // The executor's 1 is success; another result counts as not saved.
    return run_with_path(editor, direct ? ActionCode::save_direct_as_path : ActionCode::save_as_path, path) == 1;
}

}  // namespace lumaret::win32
