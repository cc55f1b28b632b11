#include "app/recovery_offer.h"

#include <algorithm>
#include <map>

#include "app/document_session.h"
#include "app/editor.h"
#include "app/file_loading.h"
#include "common/text.h"
#include "editing/undo.h"
#include "recovery/journal_replay.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/memory.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

// One program's journal files, the newest number first; only the first that
// reads back is the journal, the others were left by a snapshot cut short.
struct Orphan {
    std::vector<WideString> paths;
    WideString journal;
    std::uint64_t last_time = 0;
    std::optional<WideString> document_path;
};

// "lumaret-<id>-<8 hex digits>.journal": the id and the number.
std::optional<std::pair<WideString, WideString>> parse_name(const WideString& name) {
    const WideString prefix = u"lumaret-";
    const WideString suffix = u".journal";
    if (name.size() < prefix.size() + 9 + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return std::nullopt;
    }
    const WideString middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (middle.size() < 10 || middle[middle.size() - 9] != u'-') return std::nullopt;
    return std::pair{middle.substr(0, middle.size() - 9), middle.substr(middle.size() - 8)};
}

// Windows compares paths without regard to case; ASCII letters cover the
// usual difference, a drive letter or a typed name.
bool same_path(const WideString& a, const WideString& b) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

// The whole file, or nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> read_all(Files& files, FileHandle file) {
    std::uint64_t size = 0;
    if (files.size(file, size) != error_code::success || size > SIZE_MAX) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size() - at, 1u << 20));
        std::uint32_t read = 0;
        if (files.read(file, bytes.data() + at, count, read) != error_code::success || read == 0) return std::nullopt;
        at += read;
    }
    return bytes;
}

// The journals in the folders that no running program holds, newest first.
std::vector<Orphan> find_orphans(Files& files) {
    std::vector<Orphan> orphans;
    for (const WideString& folder : journal_folders(files)) {
        std::map<WideString, std::vector<std::pair<WideString, WideString>>> by_id;
        for (const WideString& name : files.list(folder + journal_pattern)) {
            if (const auto parsed = parse_name(name)) by_id[parsed->first].push_back({parsed->second, folder + name});
        }
        for (auto& [id, numbered] : by_id) {
            std::sort(numbered.rbegin(), numbered.rend());
            Orphan orphan;
            bool live = false;
            for (const auto& [number, path] : numbered) {
                orphan.paths.push_back(path);
                const OpenResult opened = files.open_exclusive(path);
                if (opened.error == error_code::sharing_violation) live = true;
                if (opened.error != error_code::success || !orphan.journal.empty()) {
                    if (opened.error == error_code::success) files.close(opened.handle);
                    continue;
                }
                const auto bytes = read_all(files, opened.handle);
                files.close(opened.handle);
                const auto contents = bytes ? read_journal(*bytes) : std::nullopt;
                if (!contents) continue;
                orphan.journal = path;
                orphan.last_time = contents->last_time;
                orphan.document_path = contents->header.path;
            }
            if (!live && !orphan.journal.empty()) orphans.push_back(std::move(orphan));
        }
    }
    std::sort(orphans.begin(), orphans.end(),
              [](const Orphan& a, const Orphan& b) { return a.last_time > b.last_time; });
    return orphans;
}

void remove_all(Files& files, const Orphan& orphan) {
    for (const WideString& path : orphan.paths) files.remove(path);
}

MessageChoice ask(Editor& editor, const WideString& text, MessageButtons buttons, MessageIcon icon) {
    return editor.platform.messages.show_message(limit_text(text), u"Lumaret", buttons, icon,
                                                 MessageOwner::main_window);
}

WideString when_text(Editor& editor, std::uint64_t time) {
    const auto local = editor.platform.clock.local_time_and_date_of(time);
    return local ? local->date + u" " + local->time : u"the last save";
}

// Keeps the journal under a name no later start looks for, and says where.
void keep_unusable(Editor& editor, const Orphan& orphan, const WideString& name) {
    Files& files = editor.platform.files;
    const WideString& journal = orphan.journal;
    WideString kept = journal.substr(0, journal.size() - 8) + u".kept";
    if (files.move_over(journal, kept, 0) != error_code::success) kept = journal;
    for (const WideString& path : orphan.paths) {
        if (path != journal) files.remove(path);
    }
    ask(editor,
        name + u" was changed after Lumaret closed, so the unsaved changes cannot be applied to it. They are kept in " +
            kept + u".",
        MessageButtons::ok, MessageIcon::warning);
}

// Makes the document what the journal began with; false when it cannot.
bool install_base(Editor& editor, const JournalContents& contents) {
    const JournalHeader& header = contents.header;
    if (header.base == JournalBase::file) {
        load_file(editor, *header.path);
        return editor.document.file_path() && same_path(*editor.document.file_path(), *header.path) &&
               editor.document.file_stamp() == header.stamp;
    }
    reset_document(editor);
    if (!install_bytes(editor.document, editor.platform.heap, header.bytes, editor.settings.tab_size)) {
        build_empty_document(editor);
        report_out_of_memory(editor);
        return false;
    }
    editor.document.set_file_path(header.path);
    editor.document.set_file_stamp(header.stamp);
    return true;
}

// The recovered document is the start of its history, which no file holds,
// and the caret and the view go back where the user had them, as far as the
// window and the document allow.
void resume_where_left(Editor& editor, const std::optional<JournalPlace>& place) {
    note_unsaved_start(editor);
    if (!place) return;
    const std::int32_t line = std::min(place->caret.line, editor.document.lines().count() - 1);
    set_vscroll_pos(editor, place->top_line);
    set_hscroll_pos(editor, place->left_column);
    move_caret_to_byte(editor, std::min(place->caret.offset, line_text_length(editor, line)), line,
                       CaretMove{true, true, true});
}

bool recover(Editor& editor, const Orphan& orphan, const WideString& name) {
    Files& files = editor.platform.files;
    const OpenResult opened = files.open_exclusive(orphan.journal);
    if (opened.error != error_code::success) return false;
    const auto bytes = read_all(files, opened.handle);
    const auto contents = bytes ? read_journal(*bytes) : std::nullopt;
    if (!contents) {
        files.close(opened.handle);
        return false;
    }
    const JournalHeader& header = contents->header;
    if (header.base == JournalBase::file) {
        FileStamp now;
        if (!header.path || files.stamp_of(*header.path, now) != error_code::success || now != header.stamp) {
            files.close(opened.handle);
            keep_unusable(editor, orphan, name);
            return false;
        }
    }
    if (!install_base(editor, *contents)) {
        files.close(opened.handle);
        return false;
    }
    editor.recovery.pause();
    ReplayOutcome outcome;
    {
        JournalStatus progress(editor, u"Recovering... ");
        outcome = replay_steps(editor.document, contents->steps, editor.settings.tab_size, &progress);
    }
    if (outcome != ReplayOutcome::done) {
        files.close(opened.handle);
        new_document(editor, false);
        if (outcome == ReplayOutcome::out_of_memory) {
            report_out_of_memory(editor);
        } else {
            keep_unusable(editor, orphan, name);
        }
        return false;
    }
    editor.document.set_modified(true);
    editor.recovery.adopt(opened.handle, orphan.journal, *contents);
    for (const WideString& path : orphan.paths) {
        if (path != orphan.journal) files.remove(path);
    }
    show_new_document(editor);
    resume_where_left(editor, contents->place);
    return true;
}

}  // namespace

bool offer_recovery(Editor& editor, const std::optional<WideString>& named_file) {
    const std::vector<Orphan> orphans = find_orphans(editor.platform.files);
    if (orphans.empty()) return false;
    const Orphan& newest = orphans.front();
    Files& files = editor.platform.files;
    if (named_file && !(newest.document_path && same_path(*newest.document_path, files.full_path(*named_file)))) {
        return false;
    }
    const WideString name = newest.document_path.value_or(u"Untitled");
    const MessageChoice choice = ask(editor,
                                     u"Lumaret closed before " + name + u" was saved. Recover the changes made up to " +
                                         when_text(editor, newest.last_time) + u"?",
                                     MessageButtons::yes_no, MessageIcon::question);
    if (choice == MessageChoice::no) remove_all(files, newest);
    if (choice != MessageChoice::yes) return false;
    return recover(editor, newest, name);
}

}  // namespace lumaret
