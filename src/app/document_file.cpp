/*
 * Carries a document whose unedited lines still come from disk across a save over that same file.
 * When reads_from says the paths meet, the file is closed before the replacement and reopened
 * after it, on the new contents or on the old ones. Failed reads leave their error in the
 * document's FileBytes, where the reporting functions find it. A document without a FileBytes
 * needs none of this, and each function returns early for it.
 */
#include "app/document_file.h"

#include <memory>
#include <new>

#include "app/editor.h"
#include "app/file_loading.h"
#include "document/loader.h"

namespace lumaret {
namespace {

constexpr ErrorCode invalid_handle = 6;
using error_code::not_enough_memory;

// Volume and file index identify the file itself, so two spellings of a path or two hard links
// compare equal.
bool same_file(const FileStamp& a, const FileStamp& b) {
    return a.volume_serial == b.volume_serial && a.file_index == b.file_index;
}

}  // namespace

bool reads_from(Editor& editor, const WideString& path) {
    FileBytes* file = editor.document.file_bytes();
    if (file == nullptr) return false;
    // A closed file has no handle to stamp, so it counts as the same one.
    if (!file->is_open()) return true;
    FileStamp open_stamp;
    FileStamp path_stamp;
    Files& files = editor.platform.files;
    if (files.stamp(file->handle(), open_stamp) != error_code::success ||
        files.stamp_of(path, path_stamp) != error_code::success) {
        return true;
    }
    return same_file(open_stamp, path_stamp);
}

void close_document_file(Editor& editor) {
    if (FileBytes* file = editor.document.file_bytes()) file->close_file(invalid_handle);
}

bool reopen_document_file(Editor& editor, const WideString& path, bool saved) {
    FileBytes* file = editor.document.file_bytes();
    if (file == nullptr) return true;
    Files& files = editor.platform.files;
    OpenResult opened = files.open_guarded(path);
    if (opened.error == error_code::call_not_implemented) opened = files.open_for_reading(path);
    if (opened.error != error_code::success) {
        file->close_file(opened.error);
        return false;
    }
    // After a failed save the old FileBytes only needs a new handle; after a successful one the
    // size may differ, so a new FileBytes is built below.
    if (!saved) {
        file->reopen(opened.handle);
        return true;
    }
    std::uint64_t size = 0;
    if (const ErrorCode error = files.size(opened.handle, size)) {
        // No FileBytes owns the new handle yet, so it must be closed by hand, here and when the
        // allocation below fails.
        files.close(opened.handle);
        file->close_file(error);
        return false;
    }
    const LoadPolicy& policy = editor.load_policy;
    const std::uint64_t cache =
        policy.cache_bytes != 0 ? policy.cache_bytes : cache_bytes_for(editor.platform.heap.physical_memory());
    std::unique_ptr<FileBytes> saved_file(
        new (std::nothrow) FileBytes(files, editor.platform.heap, opened.handle, size, policy.piece_bytes, cache));
    if (saved_file == nullptr) {
        files.close(opened.handle);
        file->close_file(not_enough_memory);
        return false;
    }
    if (!editor.document.read_from(std::move(saved_file))) {
        file->close_file(not_enough_memory);
        return false;
    }
    return true;
}

ErrorCode unreadable(const Editor& editor) {
    const FileBytes* file = editor.document.file_bytes();
    return file != nullptr ? file->failure() : error_code::success;
}

ErrorCode read_failure_to_show(Editor& editor) {
    FileBytes* file = editor.document.file_bytes();
    return file != nullptr ? file->take_unreported_failure() : error_code::success;
}

void report_read_failure(Editor& editor) {
    // Taking the error also marks it as reported, so a second call shows no second box.
    const ErrorCode error = read_failure_to_show(editor);
    if (error != error_code::success && editor.document.file_path()) {
        show_open_error(editor, *editor.document.file_path(), error);
    }
}

}  // namespace lumaret
