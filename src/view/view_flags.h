// What the window's state tells the editing code.
#pragma once

namespace lumaret {

struct ViewFlags {
    bool caret_visible = true;  // blink phase
    bool edit_has_focus = false;
    bool macro_recording = false;
    // A load is reading its file: no window message may enter the editor.
    bool loading = false;
    // The status bar says the clipboard was held by another program.
    bool clipboard_busy_shown = false;
    // The recovery journal stopped while the document held unsaved changes;
    // the status bar says so until they are saved or discarded.
    bool recovery_stopped = false;
};

}  // namespace lumaret
