#include "app/file_saving.h"

#include "app/document_session.h"
#include "app/editor.h"
#include "app/file_changes.h"
#include "common/text.h"
#include "document/writer.h"
#include "editing/undo.h"

namespace lumaret {
namespace {

bool report_save_error(Editor& editor, ErrorCode error) {
    const WideString text = limit_text(u"Failed to save file: " + last_path_component(*editor.state.file_path) + u" (" +
                                       decimal_text(static_cast<std::int32_t>(error)) + u")");
    editor.platform.messages.show_message(text, u"Failed to save", MessageButtons::ok, MessageIcon::none,
                                          MessageOwner::main_window);
    return false;
}

void note_saved(Editor& editor) {
    record_file_stamp(editor);
    if (editor.state.modified) {
        editor.state.modified = false;
        update_title(editor);
    }
    note_saved_state(editor);
}

}  // namespace

bool save_file(Editor& editor) {
    const WideString& path = *editor.state.file_path;
    const WideString temporary = path + u".tmp";
    // The temporary name must fit where the target's did; a shortened one
    // could land on another file.
    if (temporary.size() > max_text_length) {
        return report_save_error(editor, error_code::filename_exceeds_range);
    }
    // Flushing before the move means a crash right after it cannot leave an
    // empty or partial file where the user's file was.
    if (const ErrorCode error = write_document(editor.platform.files, editor.state.lines(), temporary, true)) {
        return report_save_error(editor, error);
    }
    if (const ErrorCode error = editor.platform.files.replace(temporary, path)) {
        return report_save_error(editor, error);
    }
    note_saved(editor);
    return true;
}

bool save_file_direct(Editor& editor) {
    if (const ErrorCode error =
            write_document(editor.platform.files, editor.state.lines(), *editor.state.file_path, false)) {
        return report_save_error(editor, error);
    }
    note_saved(editor);
    return true;
}

}  // namespace lumaret
