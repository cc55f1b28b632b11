#include "app/file_saving.h"

#include <optional>

#include "app/document_session.h"
#include "app/editor.h"
#include "app/file_changes.h"
#include "app/session_end.h"
#include "app/transient_errors.h"
#include "common/text.h"
#include "document/writer.h"
#include "editing/undo.h"

namespace lumaret {
namespace {

constexpr ErrorCode unable_to_move_replacement = 1176;

// `only_copy` names the file that now holds the only copy of the new bytes,
// after a replace took the target away; the user needs to know where it is.
bool report_save_error(Editor& editor, ErrorCode error, const std::optional<WideString>& only_copy = std::nullopt) {
    WideString text = limit_text(u"Failed to save file: " + last_path_component(*editor.document.file_path()) + u" (" +
                                 decimal_text(static_cast<std::int32_t>(error)) + u")");
    // The path is not cut: a shortened one would send the user to the wrong file.
    if (only_copy) text += u"\nThe new contents are in " + *only_copy + u".";
    editor.platform.messages.show_message(text, u"Failed to save", MessageButtons::ok, MessageIcon::none,
                                          MessageOwner::main_window);
    return false;
}

void note_saved(Editor& editor) {
    editor.recovery.end();
    record_file_stamp(editor);
    if (editor.document.modified()) {
        editor.document.set_modified(false);
        update_title(editor);
    }
    note_saved_state(editor);
    refresh_unsaved_state(editor);
}

// Only "no such file" and "no such folder" say a file is not there; a file
// that cannot be looked at (one being deleted answers 5) may still be.
bool is_missing(ErrorCode error) { return error == error_code::file_not_found || error == 3; }

bool path_is_missing(Files& files, const WideString& path) {
    FileStamp stamp;
    return is_missing(files.stamp_of(path, stamp));
}

bool path_exists(Files& files, const WideString& path) {
    FileStamp stamp;
    return files.stamp_of(path, stamp) == error_code::success;
}

// Creates or truncates `path` for writing.
OpenResult create_retrying(Editor& editor, const WideString& path) {
    OpenResult created;
    retry_transient(editor.platform.clock, [&] {
        created = editor.platform.files.create_for_writing(path);
        return created.error;
    });
    return created;
}

ErrorCode write_and_close(Editor& editor, FileHandle file, bool flush) {
    const ErrorCode error = write_document(editor.platform.files, editor.document.lines(), file, flush);
    editor.platform.files.close(file);
    return error;
}

void remove_temporary(Editor& editor, const WideString& temporary) {
    retry_transient(editor.platform.clock, [&] { return editor.platform.files.remove(temporary); });
}

// Puts the written temporary file in the target's place. After a failure the
// target holds its old bytes and the temporary file is gone, or, when the
// system took the target away and nothing could put the new one there, the
// temporary file stays as the only copy and the box says where it is.
bool move_into_place(Editor& editor, const WideString& temporary, const WideString& path) {
    Files& files = editor.platform.files;
    Clock& clock = editor.platform.clock;
    std::uint32_t attributes = 0;
    const bool target_existed = !is_missing(files.kept_attributes(path, attributes));
    ErrorCode error = retry_transient(clock, [&] { return files.replace(temporary, path); });
    // Windows' replace can fail after it removed the target (1176, or 1177
    // when the old file went to a name of its own): moving the new file there
    // is then all that is left to do.
    if (error != error_code::success && target_existed &&
        (error == unable_to_move_replacement || path_is_missing(files, path))) {
        error = retry_transient(clock, [&] { return files.move_over(temporary, path, attributes); });
    }
    if (error == error_code::success) return true;
    if (target_existed && !path_exists(files, path) && !path_is_missing(files, temporary)) {
        return report_save_error(editor, error, temporary);
    }
    remove_temporary(editor, temporary);
    return report_save_error(editor, error);
}

}  // namespace

bool save_file(Editor& editor) {
    // A save that ends the process part way leaves the journal up to date.
    flush_recovery_journal(editor);
    const WideString& path = *editor.document.file_path();
    const WideString temporary = path + u".tmp";
    // The temporary name must fit where the target's did; a shortened one
    // could land on another file.
    if (temporary.size() > max_text_length) {
        return report_save_error(editor, error_code::filename_exceeds_range);
    }
    // A temporary file that could not be opened is not ours to remove.
    const OpenResult created = create_retrying(editor, temporary);
    if (created.error != error_code::success) return report_save_error(editor, created.error);
    // Flushing before the move means a crash right after it cannot leave an
    // empty or partial file where the user's file was.
    if (const ErrorCode error = write_and_close(editor, created.handle, true)) {
        remove_temporary(editor, temporary);
        return report_save_error(editor, error);
    }
    if (!move_into_place(editor, temporary, path)) return false;
    note_saved(editor);
    return true;
}

bool save_file_direct(Editor& editor) {
    flush_recovery_journal(editor);
    const OpenResult opened = create_retrying(editor, *editor.document.file_path());
    if (opened.error != error_code::success) return report_save_error(editor, opened.error);
    if (const ErrorCode error = write_and_close(editor, opened.handle, false)) {
        return report_save_error(editor, error);
    }
    note_saved(editor);
    return true;
}

}  // namespace lumaret
