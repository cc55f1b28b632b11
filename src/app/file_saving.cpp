#include "app/file_saving.h"

#include <functional>
#include <optional>

#include "app/document_session.h"
#include "app/document_file.h"
#include "app/editor.h"
#include "app/file_changes.h"
#include "app/file_loading.h"
#include "app/recent_files.h"
#include "app/session_end.h"
#include "app/transient_errors.h"
#include "common/text.h"
#include "document/writer.h"
#include "editing/undo.h"

namespace lumaret {
namespace {

constexpr ErrorCode file_exists = 80;
constexpr ErrorCode already_exists = 183;
constexpr ErrorCode unable_to_move_replacement = 1176;
constexpr ErrorCode unable_to_move_replacement_2 = 1177;
// A path of this form may be as long as the system allows.
constexpr char16_t long_path_prefix[] = u"\\\\?\\";
constexpr std::size_t max_long_path_length = 32767;
// A folder with this many leftovers of earlier saves is not worth searching
// further for a free name.
constexpr int max_numbered_names = 1000;

// `only_copy` names the file that now holds the only copy of the new bytes,
// after a replace took the target away; the user needs to know where it is.
bool report_save_error(Editor& editor, ErrorCode error, const std::optional<WideString>& only_copy = std::nullopt) {
    WideString text = limit_text(u"Failed to save file: " + last_path_component(*editor.document.file_path()) + u" (" +
                                 decimal_text(static_cast<std::int32_t>(error)) + u")");
    // Controlled folder access refuses a program it does not know with a
    // plain 5, which says nothing of where the refusal comes from.
    if (error == error_code::access_denied) {
        text += u"\nWindows may be protecting this folder; allow Lumaret in Windows Security or save elsewhere.";
    }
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
    remember_recent_file(editor, *editor.document.file_path());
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

// A name derived from a path must fit where the path's did; a shortened one
// could land on another file.
bool fits_as_path(const WideString& name) {
    if (name.rfind(long_path_prefix, 0) == 0) return name.size() < max_long_path_length;
    return name.size() <= max_text_length;
}

// "<path>.tmp", then "<path>.1.tmp", "<path>.2.tmp", ...
WideString numbered_name(const WideString& path, int n) {
    if (n == 0) return path + u".tmp";
    return path + u"." + decimal_text(n) + u".tmp";
}

// Runs `take` on the numbered names of `path` from `first` on until one is
// free, and leaves that one in `name`. A name in use is never touched: some
// folders and files answer 5 rather than 80 or 183 to being taken.
ErrorCode take_free_name(Editor& editor, const WideString& path, int first, WideString& name,
                         const std::function<ErrorCode(const WideString&)>& take) {
    Files& files = editor.platform.files;
    for (int n = first; n < max_numbered_names; ++n) {
        name = numbered_name(path, n);
        if (!fits_as_path(name)) return error_code::filename_exceeds_range;
        const ErrorCode error = retry_transient(editor.platform.clock, [&] {
            const ErrorCode answer = take(name);
            return answer == error_code::access_denied && path_exists(files, name) ? file_exists : answer;
        });
        if (error != file_exists && error != already_exists) return error;
    }
    return file_exists;
}

// A name beside `path` that nothing has now, or nothing.
std::optional<WideString> unused_name(Files& files, const WideString& path, int first) {
    for (int n = first; n < max_numbered_names; ++n) {
        const WideString name = numbered_name(path, n);
        if (!fits_as_path(name)) return std::nullopt;
        if (path_is_missing(files, name)) return name;
    }
    return std::nullopt;
}

// A line the document could not read from its file would go out as blanks:
// such a save fails with the read's error.
ErrorCode write_lines_of(Editor& editor, FileHandle file, bool flush) {
    const ErrorCode error = write_document(editor.platform.files, editor.document.lines(), file, flush);
    return error != error_code::success ? error : unreadable(editor);
}

ErrorCode write_and_close(Editor& editor, FileHandle file, bool flush) {
    const ErrorCode error = write_lines_of(editor, file, flush);
    editor.platform.files.close(file);
    return error;
}

void remove_retrying(Editor& editor, const WideString& path) {
    retry_transient(editor.platform.clock, [&] { return editor.platform.files.remove(path); });
}

// Creates a new temporary file beside `path` and writes the document into it,
// forced to the disk; `temporary` names it. A file that was there already is
// not ours to truncate or remove.
ErrorCode write_temporary(Editor& editor, const WideString& path, WideString& temporary) {
    OpenResult created;
    const ErrorCode error = take_free_name(editor, path, 0, temporary, [&](const WideString& name) {
        created = editor.platform.files.create_new(name);
        return created.error;
    });
    if (error != error_code::success) return error;
    // Flushing before the move means a crash right after it cannot leave an
    // empty or partial file where the user's file was.
    if (const ErrorCode written = write_and_close(editor, created.handle, true)) {
        remove_retrying(editor, temporary);
        return written;
    }
    return error_code::success;
}

// Writes the document into the file itself, so that every name of it sees
// the new bytes. The file first takes the larger of its old and new sizes, so
// a full disk fails before any old byte is overwritten; a shorter document
// cuts it last. `touched` tells whether the old bytes may have changed.
ErrorCode write_in_place(Editor& editor, const WideString& path, bool& touched) {
    Files& files = editor.platform.files;
    Clock& clock = editor.platform.clock;
    touched = false;
    OpenResult opened;
    retry_transient(clock, [&] {
        opened = files.open_exclusive(path);
        return opened.error;
    });
    if (is_missing(opened.error)) {
        retry_transient(clock, [&] {
            opened = files.create_for_writing(path);
            return opened.error;
        });
    }
    if (opened.error != error_code::success) return opened.error;
    std::uint64_t old_size = 0;
    const std::uint64_t new_size = document_size(editor.document.lines());
    ErrorCode error = files.size(opened.handle, old_size);
    if (error == error_code::success) {
        error = files.extend(opened.handle, new_size);
        if (error != error_code::success) files.truncate(opened.handle, old_size);
    }
    if (error != error_code::success) {
        files.close(opened.handle);
        return error;
    }
    touched = true;
    error = write_lines_of(editor, opened.handle, false);
    if (error == error_code::success && new_size < old_size) error = files.truncate(opened.handle, new_size);
    if (error == error_code::success) error = files.flush(opened.handle);
    files.close(opened.handle);
    return error;
}

// ReplaceFileW needs the right to change the replacement's security, which a
// share's "Change" permission lacks: it then fails with 5 every time while
// the target can be written. Renames need no more than that. The target goes
// aside under a name of its own until the new file is in its place, and comes
// back on any failure.
ErrorCode replace_by_renames(Editor& editor, const WideString& temporary, const WideString& path,
                             std::uint32_t attributes) {
    Files& files = editor.platform.files;
    WideString aside;
    ErrorCode error =
        take_free_name(editor, path, 1, aside, [&](const WideString& name) { return files.rename_to_new(path, name); });
    if (error != error_code::success) return error;
    error = retry_transient(editor.platform.clock, [&] { return files.move_over(temporary, path, attributes); });
    if (error == error_code::success) {
        remove_retrying(editor, aside);
        return error;
    }
    retry_transient(editor.platform.clock, [&] { return files.rename_to_new(aside, path); });
    return error;
}

bool can_be_written(Files& files, const WideString& path) {
    const OpenResult opened = files.open_exclusive(path);
    if (opened.error != error_code::success) return false;
    files.close(opened.handle);
    return true;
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
    // The old file goes to a name of ours rather than away, so that one the
    // replace leaves behind (after 1177) can be found and removed.
    const std::optional<WideString> old_file = target_existed ? unused_name(files, path, 1) : std::nullopt;
    const ErrorCode replaced = retry_transient(clock, [&] {
        return old_file ? files.replace_keeping(temporary, path, *old_file) : files.replace(temporary, path);
    });
    ErrorCode error = replaced;
    if (error == error_code::access_denied && target_existed && can_be_written(files, path)) {
        error = replace_by_renames(editor, temporary, path, attributes);
    } else if (error != error_code::success && target_existed &&
               (error == unable_to_move_replacement || path_is_missing(files, path))) {
        // Windows' replace can fail after it removed the target (1176, or 1177
        // when the old file went to a name of its own): moving the new file
        // there is then all that is left to do.
        error = retry_transient(clock, [&] { return files.move_over(temporary, path, attributes); });
    }
    // Only a replace that went through, or 1177, leaves the old file under
    // the name it was given; it goes back when nothing took its place.
    if (old_file && (replaced == error_code::success || replaced == unable_to_move_replacement_2)) {
        if (error != error_code::success && path_is_missing(files, path)) {
            retry_transient(clock, [&] { return files.rename_to_new(*old_file, path); });
        }
        if (path_exists(files, path)) remove_retrying(editor, *old_file);
    }
    if (error == error_code::success) return true;
    if (target_existed && !path_exists(files, path) && !path_is_missing(files, temporary)) {
        return report_save_error(editor, error, temporary);
    }
    remove_retrying(editor, temporary);
    return report_save_error(editor, error);
}

// A file of several names is written into, so that all of them see the new
// bytes; a complete copy beside it first keeps them safe should the writing
// fail part way.
//
// A document that reads its lines from that very file reads them from the
// copy while the file is written, so that it never reads a byte it already
// overwrote, and from the file again once it is written.
bool save_through_all_names(Editor& editor, const WideString& path) {
    WideString temporary;
    if (const ErrorCode error = write_temporary(editor, path, temporary)) return report_save_error(editor, error);
    const bool own_file = reads_from(editor, path);
    if (own_file && !reopen_document_file(editor, temporary, true)) {
        remove_retrying(editor, temporary);
        return report_save_error(editor, unreadable(editor));
    }
    bool touched = false;
    const ErrorCode error = write_in_place(editor, path, touched);
    if (error != error_code::success && touched) return report_save_error(editor, error, temporary);
    if (own_file) reopen_document_file(editor, path, true);
    remove_retrying(editor, temporary);
    if (error != error_code::success) return report_save_error(editor, error);
    note_saved(editor);
    return true;
}

}  // namespace

bool save_file(Editor& editor) {
    // A save that ends the process part way leaves the journal up to date.
    flush_recovery_journal(editor);
    if (const ErrorCode error = unreadable(editor)) return report_save_error(editor, error);
    const WideString& path = *editor.document.file_path();
    if (!fits_as_path(numbered_name(path, 0))) return report_save_error(editor, error_code::filename_exceeds_range);
    // Replacing a link would make it a file of its own, and leave the file's
    // other names with the old bytes.
    WideString target = path;
    FileLinks links;
    if (editor.platform.files.links(path, links) == error_code::success) {
        if (links.names > 1 || (links.symbolic && links.final_path.empty())) {
            return save_through_all_names(editor, path);
        }
        if (links.symbolic) target = links.final_path;
    }
    // A file another program is writing is never written by Lumaret.
    if (is_read_only(editor) && reads_from(editor, target)) {
        return report_save_error(editor, error_code::sharing_violation);
    }
    WideString temporary;
    if (const ErrorCode error = write_temporary(editor, target, temporary)) return report_save_error(editor, error);
    // Windows replaces no file that is open: the document lets go of its
    // own, and reads from the saved file afterwards (or the old one again).
    const bool own_file = reads_from(editor, target);
    if (own_file) close_document_file(editor);
    const bool moved = move_into_place(editor, temporary, target);
    if (own_file) reopen_document_file(editor, target, moved);
    if (!moved) return false;
    note_saved(editor);
    return true;
}

bool save_file_direct(Editor& editor) {
    flush_recovery_journal(editor);
    if (const ErrorCode error = unreadable(editor)) return report_save_error(editor, error);
    if (is_read_only(editor) && reads_from(editor, *editor.document.file_path())) {
        return report_save_error(editor, error_code::sharing_violation);
    }
    if (reads_from(editor, *editor.document.file_path()))
        return save_through_all_names(editor, *editor.document.file_path());
    bool touched = false;
    if (const ErrorCode error = write_in_place(editor, *editor.document.file_path(), touched)) {
        return report_save_error(editor, error);
    }
    note_saved(editor);
    return true;
}

}  // namespace lumaret
