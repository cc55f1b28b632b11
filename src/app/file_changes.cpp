#include "app/file_changes.h"

#include "app/editor.h"
#include "app/file_follow.h"
#include "app/file_loading.h"
#include "common/text.h"

namespace lumaret {

void record_file_stamp(Editor& editor) {
    FileStamp stamp;
    if (editor.document.file_path() &&
        editor.platform.files.stamp_of(*editor.document.file_path(), stamp) == error_code::success) {
        editor.document.set_file_stamp(stamp);
    } else {
        editor.document.set_file_stamp(std::nullopt);
    }
}

std::optional<WideString> file_to_check(const Editor& editor) {
    if (!editor.document.file_path() || !editor.document.file_stamp()) return std::nullopt;
    return editor.document.file_path();
}

void check_file_changed(Editor& editor) {
    const std::optional<WideString> path = file_to_check(editor);
    if (!path) return;
    // A followed file that grew takes its new bytes in with no question.
    if (editor.settings.follow != 0 && !editor.document.modified()) {
        follow_file_end(editor);
        return;
    }
    FileStamp now;
    const ErrorCode error = editor.platform.files.stamp_of(*path, now);
    answer_file_stamp(editor, *path, error, now);
}

void answer_file_stamp(Editor& editor, const WideString& path, ErrorCode error, const FileStamp& now) {
    if (file_to_check(editor) != path) return;
    // A file that went away, or one that cannot be reached, brings no
    // question: Save makes it again.
    if (error != error_code::success || now == *editor.document.file_stamp()) return;
    // A read-only file is one being written: it is followed without a
    // question while nothing was typed into it.
    if (is_read_only(editor) && !editor.document.modified()) {
        reload_file(editor);
        return;
    }
    const WideString text =
        limit_text(last_path_component(path) + u" was changed by another program. " +
                   (editor.document.modified() ? u"Reload it and lose your changes?" : u"Reload it?"));
    const MessageChoice choice = editor.platform.messages.show_message(text, u"Lumaret", MessageButtons::yes_no,
                                                                       MessageIcon::warning, MessageOwner::main_window);
    // The box runs a loop of its own; what it answers is about that file only.
    if (editor.document.file_path() != path) return;
    if (choice == MessageChoice::yes) {
        reload_file(editor);
        return;
    }
    editor.document.set_file_stamp(now);
}

}  // namespace lumaret
