// The Open and Save As dialogs; what they choose goes through the executor.
#pragma once

#include <windows.h>

#include "app/win32/shell_windows.h"
#include "platform/save_as_dialog_port.h"

namespace lumaret {
class Editor;
}

namespace lumaret::win32 {

// Asks about unsaved changes, then opens the chosen file.
void open_dialog(Editor& editor, HWND owner);
// Saves under the chosen name (in place when `direct`); true only when that
// save succeeded.
bool save_as_dialog(Editor& editor, HWND owner, bool direct);
// Unless the picture is too large, asks where to export it, starting at the
// document's name as a .png; true only when the file was written.
bool export_png_dialog(Editor& editor, HWND owner);

// The Save As dialog the core runs, owned by the main window as it is then.
class Win32SaveAsDialog : public SaveAsDialogPort {
public:
    Win32SaveAsDialog(Editor& editor, const ShellWindows& windows) : editor_(editor), windows_(windows) {}
    bool run_save_as_dialog() override { return save_as_dialog(editor_, windows_.main_window, false); }

private:
    Editor& editor_;
    const ShellWindows& windows_;
};

}  // namespace lumaret::win32
