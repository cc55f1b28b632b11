#include "app/file_changes.h"

#include "app/editor.h"
#include "app/file_loading.h"
#include "common/text.h"

namespace lumaret {

void record_file_stamp(Editor& editor) {
    EditorState& s = editor.state;
    FileStamp stamp;
    if (s.file_path && editor.platform.files.stamp_of(*s.file_path, stamp) == error_code::success) {
        s.file_stamp = stamp;
    } else {
        s.file_stamp.reset();
    }
}

void check_file_changed(Editor& editor) {
    EditorState& s = editor.state;
    if (!s.file_path || !s.file_stamp) return;
    FileStamp now;
    // A file that went away brings no question: Save makes it again.
    if (editor.platform.files.stamp_of(*s.file_path, now) != error_code::success) return;
    if (now == *s.file_stamp) return;
    const WideString path = *s.file_path;
    const WideString text = limit_text(last_path_component(path) + u" was changed by another program. " +
                                       (s.modified ? u"Reload it and lose your changes?" : u"Reload it?"));
    const MessageChoice choice = editor.platform.messages.show_message(text, u"Lumaret", MessageButtons::yes_no,
                                                                       MessageIcon::warning, MessageOwner::main_window);
    // The box runs a loop of its own; what it answers is about that file only.
    if (s.file_path != path) return;
    if (choice == MessageChoice::yes) {
        load_file(editor, path);
        return;
    }
    s.file_stamp = now;
}

}  // namespace lumaret
