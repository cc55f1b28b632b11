#include "app/file_follow.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/document_session.h"
#include "app/editor.h"
#include "app/file_changes.h"
#include "editing/mutation.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/memory.h"
#include "view/selection.h"

namespace lumaret {
namespace {

void stop_following(Editor& editor) {
    editor.settings.follow = 0;
    if (editor.follow_timer != nullptr) editor.follow_timer->stop_follow_timer();
}

// Without a timer nothing would ever be looked at, so following stays off.
void begin_following(Editor& editor) {
    if (editor.follow_timer == nullptr || !editor.follow_timer->start_follow_timer(follow_interval_ms)) {
        editor.settings.follow = 0;
        return;
    }
    editor.settings.follow = 1;
}

// Whether the document's last `count` bytes are `bytes`; read from the end,
// so a long document costs no more than a short one.
bool document_ends_with(const Document& document, const std::uint8_t* bytes, std::uint32_t count) {
    const LineTable& lines = document.lines();
    std::uint32_t left = count;
    for (std::int32_t index = lines.count() - 1; index >= 0 && left > 0; --index) {
        const LineBytes line = lines.bytes(index);
        const std::int32_t take = static_cast<std::int32_t>(std::min<std::uint32_t>(left, line.length));
        for (std::int32_t i = 0; i < take; ++i) {
            if (line[line.length - take + i] != bytes[left - take + i]) return false;
        }
        left -= take;
    }
    return left == 0;
}

// Reads `count` bytes from `offset`, or fewer where the file now ends.
ErrorCode read_from(Files& files, FileHandle file, std::uint64_t offset, std::vector<std::uint8_t>& bytes) {
    std::uint32_t got = 0;
    const auto asked = static_cast<std::uint32_t>(bytes.size());
    if (const ErrorCode error = files.read_at(file, offset, bytes.data(), asked, got)) return error;
    bytes.resize(got);
    return error_code::success;
}

enum class Look { nothing, appended, changed };

// What the open file holds beyond the document's end: the new bytes (those
// of `bytes` from `new_from` on, after the ones read again), with the stamp
// the document takes once it holds them.
struct Growth {
    Look look = Look::nothing;
    std::vector<std::uint8_t> bytes;
    std::size_t new_from = 0;
    FileStamp stamp;

    const std::uint8_t* new_bytes() const { return bytes.data() + new_from; }
    std::size_t new_count() const { return bytes.size() - new_from; }
};

// Reads the bytes after `known.size` once the ones before it prove to be the
// document's own. Anything that cannot be read now (a writer that shares
// nothing, say) is nothing, and the next look tries again.
Growth read_growth(Editor& editor, const WideString& path, const FileStamp& known) {
    Files& files = editor.platform.files;
    Growth growth;
    const OpenResult opened = files.open_for_reading(path);
    if (opened.error != error_code::success) return growth;
    FileStamp now;
    if (files.stamp(opened.handle, now) == error_code::success && now != known) {
        growth.stamp = now;
        if (now.size < known.size || now.file_index != known.file_index || now.volume_serial != known.volume_serial) {
            growth.look = Look::changed;
        } else {
            const std::uint32_t check =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(known.size, follow_check_bytes));
            const std::uint64_t added = std::min<std::uint64_t>(now.size - known.size, follow_piece_bytes);
            std::vector<std::uint8_t>& bytes = growth.bytes;
            bytes.resize(check + added);
            if (read_from(files, opened.handle, known.size - check, bytes) == error_code::success) {
                if (bytes.size() < check || !document_ends_with(editor.document, bytes.data(), check)) {
                    growth.look = Look::changed;
                } else {
                    growth.look = Look::appended;
                    growth.new_from = check;
                    // A piece of a larger growth: the next look reads on from
                    // where this one ends.
                    if (growth.new_count() < now.size - known.size) {
                        growth.stamp.size = known.size + growth.new_count();
                    }
                }
            }
        }
    }
    files.close(opened.handle);
    return growth;
}

}  // namespace

void toggle_follow(Editor& editor) {
    if (editor.settings.follow != 0) {
        stop_following(editor);
    } else {
        begin_following(editor);
        follow_file_end(editor);
    }
    update_title(editor);
}

void start_following(Editor& editor) {
    if (editor.settings.follow != 0) begin_following(editor);
}

bool follow_paused(const Editor& editor) {
    return editor.settings.follow != 0 && editor.document.file_path() && editor.document.modified();
}

bool append_to_document_end(Editor& editor, const std::uint8_t* bytes, std::int32_t count) {
    if (count <= 0) return true;
    Document& document = editor.document;
    const std::int32_t last = document.lines().count() - 1;
    const BytePos end{document.lines().length(last), last};
    Document::Replacement replacement;
    if (!document.prepare_replace(end, end, bytes, count, replacement)) {
        report_out_of_memory(editor);
        return false;
    }
    const bool caret_at_end = editor.selection.caret.line == last &&
                              caret_offset(editor) >= line_text_length(editor, last) && !has_selection(editor);
    if (caret_at_end) hide_caret_for_edit(editor);
    // The file holds these bytes already: there is nothing to journal or undo.
    editor.recovery.pause();
    const BytePos new_end = document.replace(replacement);
    editor.recovery.end();
    if (caret_at_end) {
        move_caret_to_byte(editor, new_end.offset, new_end.line,
                           {.reset_anchor = true, .forget_search_origin = false, .notify = true});
    }
    return true;
}

void follow_file_end(Editor& editor) {
    if (editor.settings.follow == 0 || editor.flags.loading || editor.document.modified()) return;
    const std::optional<WideString> path = file_to_check(editor);
    if (!path) return;
    const FileStamp known = *editor.document.file_stamp();
    FileStamp now;
    if (editor.platform.files.stamp_of(*path, now) != error_code::success || now == known) return;
    const Growth growth = read_growth(editor, *path, known);
    switch (growth.look) {
        case Look::nothing: break;
        case Look::changed: answer_file_stamp(editor, *path, error_code::success, growth.stamp); break;
        case Look::appended:
            if (!append_to_document_end(editor, growth.new_bytes(), static_cast<std::int32_t>(growth.new_count()))) {
                stop_following(editor);
                update_title(editor);
                return;
            }
            editor.document.set_file_stamp(growth.stamp);
            break;
    }
}

}  // namespace lumaret
