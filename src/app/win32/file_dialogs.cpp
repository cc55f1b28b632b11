#include "app/win32/file_dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "app/document_session.h"
#include "app/editor.h"
#include "app/executor.h"
#include "app/png_export.h"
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

// Room for the longest path Windows knows, so that a deep one never fails
// the dialog with FNERR_BUFFERTOOSMALL.
constexpr std::size_t path_room = 32768;

// Shows the dialog starting at `file`, or with an empty name
// when the dialog refuses that one (FNERR_INVALIDFILENAME: a name the
// dialog's own checks reject). The chosen path, or none when cancelled or
// the dialog failed.
std::optional<WideString> run_file_dialog(const std::optional<WideString>& file, OPENFILENAMEW dialog,
                                          BOOL(WINAPI* show)(OPENFILENAMEW*)) {
    std::vector<wchar_t> path(path_room, L'\0');
    if (file && file->size() < path_room) std::copy(file->begin(), file->end(), path.begin());
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    if (show(&dialog)) return from_wide(path.data());
    if (CommDlgExtendedError() != FNERR_INVALIDFILENAME || path[0] == L'\0') return std::nullopt;
    path[0] = L'\0';
    if (show(&dialog)) return from_wide(path.data());
    return std::nullopt;
}

OPENFILENAMEW file_dialog(HWND owner) {
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"All Files (*.*)\0*.*\0";
    dialog.nFilterIndex = 1;
    return dialog;
}

}  // namespace

void open_dialog(Editor& editor, HWND owner) {
    if (!confirm_discard_changes(editor)) return;
    OPENFILENAMEW dialog = file_dialog(owner);
    dialog.lpstrTitle = L"Open";
    // Lumaret opens every file the same way, so the read-only box would be a
    // choice that changes nothing.
    dialog.Flags = OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING;
    if (const std::optional<WideString> path = run_file_dialog(editor.document.file_path(), dialog, GetOpenFileNameW)) {
        run_with_path(editor, ActionCode::open_path, wide_ptr(*path));
    }
}

bool save_as_dialog(Editor& editor, HWND owner, bool direct) {
    OPENFILENAMEW dialog = file_dialog(owner);
    dialog.lpstrTitle = L"Save As";
    dialog.lpstrDefExt = L"txt";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_EXPLORER |
                   OFN_ENABLESIZING;
    const std::optional<WideString> path = run_file_dialog(editor.document.file_path(), dialog, GetSaveFileNameW);
    if (!path) return false;
    return run_with_path(editor, direct ? ActionCode::save_direct_as_path : ActionCode::save_as_path,
                         wide_ptr(*path)) == 1;
}

bool export_png_dialog(Editor& editor, HWND owner) {
    if (!png_export_fits(editor)) return false;
    OPENFILENAMEW dialog = file_dialog(owner);
    dialog.lpstrFilter = L"PNG Images (*.png)\0*.png\0All Files (*.*)\0*.*\0";
    dialog.lpstrTitle = L"Export as PNG";
    dialog.lpstrDefExt = L"png";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_EXPLORER |
                   OFN_ENABLESIZING;
    const std::optional<WideString> path =
        run_file_dialog(png_name_for(editor.document.file_path()), dialog, GetSaveFileNameW);
    if (!path) return false;
    return run_with_path(editor, ActionCode::export_png_path, wide_ptr(*path)) == 1;
}

}  // namespace lumaret::win32
