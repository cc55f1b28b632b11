#include "app/file_loading.h"

#include <algorithm>
#include <cstdint>

#include "app/document_session.h"
#include "app/editor.h"
#include "app/load_progress.h"
#include "app/recent_files.h"
#include "common/text.h"
#include "document/loader.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/memory.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

// A file the document will read from later is opened again so that no other
// program can write it meanwhile; one that another program is writing (a
// log) is copied into memory instead, as then nothing could keep it still,
// or, when it is too large for that, read from the file as it is: true then,
// and the document is read-only.
bool guard_large_file(Files& files, const WideString& path, OpenResult& opened, LoadPolicy& policy) {
    std::uint64_t size = 0;
    if (files.size(opened.handle, size) != error_code::success || size <= policy.in_memory_limit) return false;
    const OpenResult guarded = files.open_guarded(path);
    if (guarded.error == error_code::success) {
        files.close(opened.handle);
        opened = guarded;
    } else if (guarded.error == error_code::sharing_violation) {
        if (size > policy.copy_limit) return true;
        policy.in_memory_limit = UINT64_MAX;
    }
    return false;
}

// Reads the file into a document of its own and, only when all of it came
// in, installs that in place of the current one.
ReadOutcome read_and_install(Editor& editor, const WideString& path) {
    Files& files = editor.platform.files;
    OpenResult opened = files.open_for_reading(path);
    if (opened.error != error_code::success) return {LoadFailure::file_error, opened.error};
    // Taken before the first read, so that a change made while the file is
    // read shows at the next check.
    FileStamp stamp;
    const bool stamped = files.stamp(opened.handle, stamp) == error_code::success;
    LoadProgress progress(editor);
    DocumentParts parts(editor.platform.heap);
    LoadPolicy policy = editor.load_policy;
    if (policy.cache_bytes == 0) policy.cache_bytes = cache_bytes_for(editor.platform.heap.physical_memory());
    if (policy.copy_limit == 0) policy.copy_limit = copy_limit_for(editor.platform.heap.physical_memory());
    const bool shared = guard_large_file(files, path, opened, policy);
    const ReadOutcome outcome =
        read_lines(files, editor.platform.heap, opened.handle, editor.settings.tab_size, parts, progress, policy);
    if (shared && parts.file_bytes != nullptr) parts.file_bytes->set_shared_with_writers();
    // A file read on demand keeps its handle for as long as its document.
    if (parts.file_bytes == nullptr) files.close(opened.handle);
    if (outcome.failure == LoadFailure::none) {
        install_document(editor, parts);
        editor.document.set_file_path(path);
        editor.document.set_file_stamp(stamped ? std::optional(stamp) : std::nullopt);
    }
    return outcome;
}

// Where the reader was in a document that is about to be read again.
struct ReaderPlace {
    std::int32_t col;
    std::int32_t line;
    int top_line;
    bool at_end;
};

ReaderPlace reader_place(const Editor& editor) {
    const std::int32_t last = editor.document.lines().count() - 1;
    const bool at_end = editor.selection.caret.line == last && caret_offset(editor) >= line_text_length(editor, last);
    return {caret_column(editor), editor.selection.caret.line, get_vscroll_pos(editor), at_end};
}

// A reader at the end follows the file as it grows; anyone else keeps the
// line and column, clamped to what the file holds now.
void restore_reader_place(Editor& editor, const ReaderPlace& place) {
    const std::int32_t last = editor.document.lines().count() - 1;
    const CaretMove move{true, true, true};
    if (place.at_end) {
        move_caret_to_byte(editor, line_text_length(editor, last), last, move);
        return;
    }
    set_vscroll_pos(editor, place.top_line);
    const std::int32_t line = std::min(place.line, last);
    move_caret_to_byte(editor, offset_of_column(editor, place.col, line), line, move);
}

}  // namespace

void show_open_error(Editor& editor, const WideString& path, ErrorCode error, LoadLimit limit) {
    WideString text = limit_text(u"Failed to open file: " + last_path_component(path) + u" (" +
                                 decimal_text(static_cast<std::int32_t>(error)) + u")");
    if (limit == LoadLimit::line_length) text += u"\n\nA line is longer than 2,147,483,647 bytes or columns.";
    if (limit == LoadLimit::line_count) text += u"\n\nThe file has more than 2,147,483,647 lines.";
    editor.platform.messages.show_message(text, u"Failed to open", MessageButtons::ok, MessageIcon::none,
                                          MessageOwner::main_window);
}

bool is_read_only(const Editor& editor) {
    const FileBytes* file = editor.document.file_bytes();
    return file != nullptr && file->shared_with_writers();
}

void load_file(Editor& editor, const WideString& path) {
    const ReadOutcome outcome = read_and_install(editor, path);
    switch (outcome.failure) {
        case LoadFailure::none:
            show_new_document(editor);
            remember_recent_file(editor, path);
            if (is_read_only(editor)) {
                editor.platform.messages.show_message(
                    limit_text(last_path_component(path) +
                               u" is being written by another program and is too large to copy into memory, so it is "
                               u"open read-only. Lumaret shows what is added to it as it comes."),
                    u"Lumaret", MessageButtons::ok, MessageIcon::information, MessageOwner::main_window);
            }
            break;
        case LoadFailure::file_error:
            new_document(editor, false);
            show_open_error(editor, path, outcome.error, outcome.limit);
            break;
        case LoadFailure::out_of_memory: report_out_of_memory(editor); break;
        case LoadFailure::cancelled: break;
    }
}

void reload_file(Editor& editor) {
    if (!editor.document.file_path()) return;
    const WideString path = *editor.document.file_path();
    const ReaderPlace place = reader_place(editor);
    const ReadOutcome outcome = read_and_install(editor, path);
    switch (outcome.failure) {
        case LoadFailure::none:
            show_new_document(editor);
            restore_reader_place(editor, place);
            break;
        case LoadFailure::file_error: show_open_error(editor, path, outcome.error, outcome.limit); break;
        case LoadFailure::out_of_memory: report_out_of_memory(editor); break;
        case LoadFailure::cancelled: break;
    }
}

}  // namespace lumaret
