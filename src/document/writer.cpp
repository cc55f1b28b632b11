#include "document/writer.h"

#include <algorithm>

#include "app/editor.h"
#include "common/text.h"
#include "document/document.h"
#include "document/file_changes.h"
#include "editing/undo.h"

namespace lumaret {
namespace {

// WriteFile's code when the disk took fewer bytes than it was given.
constexpr ErrorCode disk_full = 112;

bool report_save_error(Editor& editor, ErrorCode error) {
    const WideString text = limit_text(u"Failed to save file: " + last_path_component(*editor.state.file_path) + u" (" +
                                       decimal_text(static_cast<std::int32_t>(error)) + u")");
    editor.platform.messages.show_message(text, u"Failed to save", MessageButtons::ok, MessageIcon::none,
                                          MessageOwner::main_window);
    return false;
}

// Long runs go out in pieces of this size: systems copy a huge single write
// into their cache markedly slower than the same bytes in pieces.
constexpr std::uint32_t max_write_bytes = 1u << 20;

ErrorCode write_bytes(Editor& editor, FileHandle file, const std::uint8_t* data, std::uint64_t count) {
    while (count > 0) {
        const auto piece = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, max_write_bytes));
        std::uint32_t written = 0;
        const ErrorCode error = editor.platform.files.write(file, data, piece, written);
        if (error != error_code::success) return error;
        if (written < piece) return disk_full;
        data += piece;
        count -= piece;
    }
    return error_code::success;
}

// Lines that lie back to back in memory (as loaded, untouched) go out in one
// write; the file's bytes are the same as with one write per line.
ErrorCode write_lines(Editor& editor, FileHandle file) {
    const EditorState& s = editor.state;
    const std::uint8_t* run = nullptr;
    std::uint64_t run_length = 0;
    for (std::int32_t i = 0; i < s.lines.count(); ++i) {
        const Line& line = *s.lines[i];
        if (line.length == 0) continue;
        if (run != nullptr && run + run_length == line.data) {
            run_length += static_cast<std::uint64_t>(line.length);
            continue;
        }
        if (const ErrorCode error = write_bytes(editor, file, run, run_length)) return error;
        run = line.data;
        run_length = static_cast<std::uint64_t>(line.length);
    }
    return write_bytes(editor, file, run, run_length);
}

// Writes the document into a new or truncated file; `flush` forces it to the
// disk before the handle is closed.
ErrorCode write_document(Editor& editor, const WideString& path, bool flush) {
    Files& files = editor.platform.files;
    const OpenResult opened = files.create_for_writing(path);
    if (opened.error != error_code::success) return opened.error;
    ErrorCode error = write_lines(editor, opened.handle);
    if (error == error_code::success && flush) error = files.flush(opened.handle);
    files.close(opened.handle);
    return error;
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
    if (const ErrorCode error = write_document(editor, temporary, true)) {
        return report_save_error(editor, error);
    }
    if (const ErrorCode error = editor.platform.files.replace(temporary, path)) {
        return report_save_error(editor, error);
    }
    note_saved(editor);
    return true;
}

bool save_file_direct(Editor& editor) {
    if (const ErrorCode error = write_document(editor, *editor.state.file_path, false)) {
        return report_save_error(editor, error);
    }
    note_saved(editor);
    return true;
}

}  // namespace lumaret
