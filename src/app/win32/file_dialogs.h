// The Open and Save As dialogs; what they choose goes through the executor.
#pragma once

#include <windows.h>

namespace lumaret {
class Editor;
}

namespace lumaret::win32 {

// Asks about unsaved changes, then opens the chosen file.
void open_dialog(Editor& editor, HWND owner);
// Saves under the chosen name (in place when `direct`); true only when that
// save succeeded.
bool save_as_dialog(Editor& editor, HWND owner, bool direct);

}  // namespace lumaret::win32
