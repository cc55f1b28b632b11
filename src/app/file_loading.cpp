#include "app/file_loading.h"

#include "app/document_session.h"
#include "app/editor.h"
#include "app/load_progress.h"
#include "common/text.h"
#include "document/loader.h"
#include "view/memory.h"

namespace lumaret {
namespace {

void report_open_error(Editor& editor, const WideString& path, ErrorCode error) {
    const WideString text = limit_text(u"Failed to open file: " + last_path_component(path) + u" (" +
                                       decimal_text(static_cast<std::int32_t>(error)) + u")");
    new_document(editor, false);
    editor.platform.messages.show_message(text, u"Failed to open", MessageButtons::ok, MessageIcon::none,
                                          MessageOwner::main_window);
}

}  // namespace

void load_file(Editor& editor, const WideString& path) {
    Files& files = editor.platform.files;
    const OpenResult opened = files.open_for_reading(path);
    if (opened.error != error_code::success) {
        report_open_error(editor, path, opened.error);
        return;
    }
    // Taken before the first read, so that a change made while the file is
    // read shows at the next check.
    FileStamp stamp;
    const bool stamped = files.stamp(opened.handle, stamp) == error_code::success;
    ReadOutcome outcome;
    {
        LoadProgress progress(editor);
        DocumentParts parts(editor.platform.heap);
        outcome = read_lines(files, editor.platform.heap, opened.handle, editor.settings.tab_size, parts, progress);
        files.close(opened.handle);
        if (outcome.failure == LoadFailure::none) {
            install_document(editor, parts);
            editor.state.file_path = path;
            editor.state.file_stamp = stamped ? std::optional(stamp) : std::nullopt;
        }
    }
    switch (outcome.failure) {
        case LoadFailure::none: show_new_document(editor); break;
        case LoadFailure::file_error: report_open_error(editor, path, outcome.error); break;
        case LoadFailure::out_of_memory: report_out_of_memory(editor); break;
        case LoadFailure::cancelled: break;
    }
}

}  // namespace lumaret
