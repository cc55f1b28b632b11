#include "app/recovery_offer.h"

#include <algorithm>
#include <map>
#include <memory>

#include "app/document_session.h"
#include "app/editor.h"
#include "app/file_loading.h"
#include "common/heap_allocator.h"
#include "common/text.h"
#include "editing/undo.h"
#include "recovery/journal_replay.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

// One program's journal files, the newest number first; only the first that
// reads back is the journal, the others were left by a snapshot cut short.
struct Orphan {
    std::vector<WideString> paths;
    // Empty until one of the paths reads back.
    WideString journal;
    std::uint64_t last_time = 0;
    std::optional<WideString> document_path;
};

// "lumaret-<id>-<8 hex digits>.journal": the id and the number.
std::optional<std::pair<WideString, WideString>> parse_name(const WideString& name) {
    const WideString prefix = u"lumaret-";
    const WideString suffix = u".journal";
    // The least size is 8 + 9 + 8 = 25 characters, which keeps the prefix and suffix from
    // overlapping and the cuts below in range.
    if (name.size() < prefix.size() + 9 + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return std::nullopt;
    }
    const WideString middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Ten is one character of id, the dash and eight digits. Counting from the end lets the id
    // hold dashes itself: "ab12-00000003" splits into "ab12" and "00000003".
    if (middle.size() < 10 || middle[middle.size() - 9] != u'-') return std::nullopt;
    return std::pair{middle.substr(0, middle.size() - 9), middle.substr(middle.size() - 8)};
}

// Windows compares paths and computer names without regard to case; ASCII
// letters cover the usual difference, a drive letter or a typed name.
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
    if (!try_allocate([&] { bytes.resize(static_cast<std::size_t>(size)); })) return std::nullopt;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size() - at, 1u << 20));
        std::uint32_t read = 0;
        if (files.read(file, bytes.data() + at, count, read) != error_code::success || read == 0) return std::nullopt;
        at += read;
    }
    return bytes;
}

// Who this start is, to tell its own journals from other users' and other
// computers'.
struct Self {
    JournalOwner owner;
    WideString own_folder;  // the user's local journal folder
};

Self self_of(Editor& editor) {
    Self self;
    if (InstancePort* instance = editor.recovery.instance()) {
        self.owner = {instance->user_sid(), instance->computer_name()};
    }
    self.own_folder = own_journal_folder(editor.platform.files);
    return self;
}

// A journal that names its writer is this user's on this computer only when
// both match; one from an older version, which names none, only when it
// lies in the user's own folder, which other users cannot write.
bool is_own(const Self& self, const JournalHeader& header, const WideString& folder) {
    if (!header.owner) return !self.own_folder.empty() && same_path(folder, self.own_folder);
    return !self.owner.user_sid.empty() && same_path(header.owner->user_sid, self.owner.user_sid) &&
           same_path(header.owner->computer, self.owner.computer);
}

// A journal that could not be deleted is left with this note beside it.
WideString note_path(const WideString& journal) { return journal + u".declined"; }

// The journal of one program's files, if it is an orphan of this user's: no
// running program holds any of them and no note says it was declined.
std::optional<Orphan> orphan_of(Files& files, const Self& self, const WideString& folder,
                                std::vector<std::pair<WideString, WideString>> numbered) {
    std::sort(numbered.rbegin(), numbered.rend());
    Orphan orphan;
    bool live = false;
    bool own = false;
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
        own = is_own(self, contents->header, folder);
        orphan.journal = path;
        orphan.last_time = contents->last_time;
        orphan.document_path = contents->header.path;
    }
    if (live || !own || orphan.journal.empty() || files.find_first(note_path(orphan.journal))) return std::nullopt;
    return orphan;
}

// The files in a folder by the id of the program that wrote them.
std::map<WideString, std::vector<std::pair<WideString, WideString>>> journals_by_id(Files& files,
                                                                                    const WideString& folder) {
    std::map<WideString, std::vector<std::pair<WideString, WideString>>> by_id;
    for (const WideString& name : files.list(folder + journal_pattern)) {
        if (const auto parsed = parse_name(name)) by_id[parsed->first].push_back({parsed->second, folder + name});
    }
    return by_id;
}

// This user's journals in the folders that no running program holds, newest
// first.
std::vector<Orphan> find_orphans(Editor& editor, const Self& self) {
    Files& files = editor.platform.files;
    std::vector<Orphan> orphans;
    for (const WideString& folder : journal_folders(files, editor.settings.portable == 1)) {
        for (auto& [id, numbered] : journals_by_id(files, folder)) {
            if (auto orphan = orphan_of(files, self, folder, std::move(numbered)))
                orphans.push_back(std::move(*orphan));
        }
    }
    std::sort(orphans.begin(), orphans.end(),
              [](const Orphan& a, const Orphan& b) { return a.last_time > b.last_time; });
    return orphans;
}

MessageChoice ask(Editor& editor, const WideString& text, MessageButtons buttons, MessageIcon icon) {
    return editor.platform.messages.show_message(limit_text(text), u"Lumaret", buttons, icon,
                                                 MessageOwner::main_window);
}

WideString when_text(Editor& editor, std::uint64_t time) {
    const auto local = editor.platform.clock.local_time_and_date_of(time);
    return local ? local->date + u" " + local->time : u"the last save";
}

WideString file_name_of(const WideString& path) { return path.substr(path.find_last_of(u"\\/") + 1); }

// Keeps the journal under a name no later start looks for; the name it has
// now, the old one when it cannot be renamed.
WideString keep_journal(Files& files, const Orphan& orphan) {
    const WideString& journal = orphan.journal;
    WideString kept = journal.substr(0, journal.size() - 8) + u".kept";
    if (files.move_over(journal, kept, 0) != error_code::success) kept = journal;
    for (const WideString& path : orphan.paths) {
        if (path != journal) files.remove(path);
    }
    return kept;
}

void keep_unusable(Editor& editor, const Orphan& orphan, const WideString& name) {
    const WideString kept = keep_journal(editor.platform.files, orphan);
    ask(editor,
        name + u" was changed after Lumaret closed, so the unsaved changes cannot be applied to it. They are kept in " +
            kept + u".",
        MessageButtons::ok, MessageIcon::warning);
}

// A recovery that fails says why and keeps what it could not recover.
void report_failed(Editor& editor, const Orphan& orphan, const WideString& name, const WideString& reason) {
    const WideString kept = keep_journal(editor.platform.files, orphan);
    ask(editor,
        u"The unsaved changes to " + name + u" could not be recovered: " + reason + u". They are kept in " + kept +
            u".",
        MessageButtons::ok, MessageIcon::warning);
}

// No: the journal's files go. One that cannot be deleted, as a read-only
// file, is renamed, or else left with a note, so that no later start asks
// about it again.
void discard(Editor& editor, const Orphan& orphan) {
    Files& files = editor.platform.files;
    bool removed = true;
    for (const WideString& path : orphan.paths) {
        if (files.remove(path) != error_code::success && path == orphan.journal) removed = false;
    }
    if (removed) return;
    if (const WideString kept = keep_journal(files, orphan); kept != orphan.journal) {
        ask(editor, u"The recovery data could not be deleted. It is kept in " + kept + u".", MessageButtons::ok,
            MessageIcon::warning);
        return;
    }
    const OpenResult note = files.create_for_writing(note_path(orphan.journal));
    if (note.error == error_code::success) files.close(note.handle);
    ask(editor,
        u"The recovery data in " + orphan.journal + u" could not be deleted" +
            (note.error == error_code::success ? u"; Lumaret will not ask about it again." : u"; delete it by hand."),
        MessageButtons::ok, MessageIcon::warning);
}

// An orphan held open from its question until the answer, so that no other
// start offers it meanwhile, and what it holds.
struct HeldJournal {
    FileHandle handle = 0;
    std::vector<std::uint8_t> bytes;
    JournalContents contents;  // points into `bytes`
};

// How the file a journal names stands now against the journal.
enum class FileState { as_journalled, touched, changed, unusable };

struct FileCheck {
    FileState state = FileState::as_journalled;
    std::optional<FileStamp> now;  // the file's stamp when it was only touched or changed
};

bool same_bytes(Files& files, const WideString& path, std::span<const std::uint8_t> expected) {
    const OpenResult opened = files.open_for_reading(path);
    if (opened.error != error_code::success) return false;
    const auto bytes = read_all(files, opened.handle);
    files.close(opened.handle);
    return bytes && std::equal(bytes->begin(), bytes->end(), expected.begin(), expected.end());
}

// A file whose time moved on with the same bytes was only touched, which
// the journal's own bytes of it show; a journal of a large file holds none,
// so any new stamp makes it unusable.
FileCheck check_file(Files& files, const JournalHeader& header) {
    if (!header.path || !header.stamp) return {};
    FileStamp now;
    const bool found = files.stamp_of(*header.path, now) == error_code::success;
    if (header.base == JournalBase::file) {
        return {found && now == *header.stamp ? FileState::as_journalled : FileState::unusable, std::nullopt};
    }
    if (!found || now == *header.stamp) return {};
    if (now.size == header.bytes.size() && same_bytes(files, *header.path, header.bytes)) {
        return {FileState::touched, now};
    }
    return {FileState::changed, now};
}

// Makes the document what the journal began with; false when it cannot.
bool install_base(Editor& editor, const JournalContents& contents, const FileCheck& check) {
    const JournalHeader& header = contents.header;
    if (header.base == JournalBase::file) {
        load_file(editor, *header.path);
        return editor.document.file_path() && same_path(*editor.document.file_path(), *header.path) &&
               editor.document.file_stamp() == header.stamp;
    }
    reset_document(editor);
    if (!install_bytes(editor.document, editor.platform.heap, header.bytes, editor.settings.tab_size)) {
        build_empty_document(editor);
        return false;
    }
    editor.document.set_file_path(header.path);
    // The user was told of the file's new state before recovering, so a
    // save need not ask again.
    editor.document.set_file_stamp(check.now ? check.now : header.stamp);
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

bool recover(Editor& editor, const Orphan& orphan, const WideString& name, std::unique_ptr<HeldJournal> held,
             const FileCheck& check) {
    Files& files = editor.platform.files;
    const JournalContents& contents = held->contents;
    if (!install_base(editor, contents, check)) {
        files.close(held->handle);
        // Only memory stops a document built from the journal's own bytes.
        const bool from_bytes = contents.header.base == JournalBase::bytes;
        if (!from_bytes) new_document(editor, false);
        report_failed(editor, orphan, name,
                      from_bytes ? u"there is not enough memory" : u"the file cannot be opened as it was");
        return false;
    }
    editor.recovery.pause();
    ReplayOutcome outcome;
    {
        JournalStatus progress(editor, u"Recovering... ");
        outcome = replay_steps(editor.document, contents.steps, &progress);
    }
    if (outcome != ReplayOutcome::done) {
        files.close(held->handle);
        new_document(editor, false);
        report_failed(editor, orphan, name,
                      outcome == ReplayOutcome::out_of_memory ? u"there is not enough memory"
                                                              : u"the recovery data does not match the file");
        return false;
    }
    editor.document.set_modified(true);
    editor.recovery.adopt(held->handle, orphan.journal, contents);
    for (const WideString& path : orphan.paths) {
        if (path != orphan.journal) files.remove(path);
    }
    show_new_document(editor);
    resume_where_left(editor, contents.place);
    return true;
}

// Opens the orphan for this start alone and reads it again; nothing when
// another start took it meanwhile. A journal that no longer reads back is
// kept and said so.
std::unique_ptr<HeldJournal> hold(Editor& editor, const Orphan& orphan, const WideString& name) {
    Files& files = editor.platform.files;
    const OpenResult opened = files.open_exclusive(orphan.journal);
    if (opened.error != error_code::success) return nullptr;
    auto held = std::make_unique<HeldJournal>();
    held->handle = opened.handle;
    auto bytes = read_all(files, opened.handle);
    const auto contents = bytes ? read_journal(*bytes) : std::nullopt;
    if (!contents) {
        files.close(opened.handle);
        report_failed(editor, orphan, name, u"the recovery data cannot be read");
        return nullptr;
    }
    // The contents point into the bytes, which a move of the vector keeps.
    held->bytes = std::move(*bytes);
    held->contents = *contents;
    return held;
}

enum class Asking { every_journal, changed_only };

// Asks about one orphan and acts on the answer; true when the document now
// holds it. With `recovered_here`, a Yes opens it in another window.
bool offer_one(Editor& editor, const Orphan& orphan, Asking asking, bool recovered_here) {
    const WideString name = orphan.document_path.value_or(u"Untitled");
    std::unique_ptr<HeldJournal> held = hold(editor, orphan, name);
    if (!held) return false;
    Files& files = editor.platform.files;
    const FileCheck check = check_file(files, held->contents.header);
    if (check.state == FileState::unusable) {
        files.close(held->handle);
        keep_unusable(editor, orphan, name);
        return false;
    }
    const WideString question =
        check.state == FileState::changed
            ? u"Lumaret closed before " + name +
                  u" was saved, and the file has been changed since. Recover its earlier text with the changes made "
                  u"up to " +
                  when_text(editor, orphan.last_time) + u"?"
            : u"Lumaret closed before " + name + u" was saved. Recover the changes made up to " +
                  when_text(editor, orphan.last_time) + (recovered_here ? u" in a new window?" : u"?");
    const MessageChoice choice = asking == Asking::changed_only && check.state != FileState::changed
                                     ? MessageChoice::yes
                                     : ask(editor, question, MessageButtons::yes_no, MessageIcon::question);
    if (choice != MessageChoice::yes) {
        files.close(held->handle);
        if (choice == MessageChoice::no) discard(editor, orphan);
        return false;
    }
    if (!recovered_here) return recover(editor, orphan, name, std::move(held), check);
    files.close(held->handle);
    InstancePort* instance = editor.recovery.instance();
    if (instance == nullptr || !instance->start_program(recover_arguments(file_name_of(orphan.journal)))) {
        ask(editor, u"Lumaret could not open a new window for " + name + u". It is offered again at the next start.",
            MessageButtons::ok, MessageIcon::warning);
    }
    return false;
}

}  // namespace

bool offer_recovery(Editor& editor, const std::optional<WideString>& named_file) {
    const Self self = self_of(editor);
    const std::vector<Orphan> orphans = find_orphans(editor, self);
    Files& files = editor.platform.files;
    const std::optional<WideString> named = named_file ? std::optional(files.full_path(*named_file)) : std::nullopt;
    bool recovered = false;
    for (const Orphan& orphan : orphans) {
        if (named && !(orphan.document_path && same_path(*orphan.document_path, *named))) continue;
        // A second journal of the named file would replace the first.
        if (named && recovered) break;
        if (offer_one(editor, orphan, Asking::every_journal, recovered)) recovered = true;
    }
    return recovered;
}

bool recover_named_journal(Editor& editor, const WideString& journal_name) {
    const auto parsed = parse_name(journal_name);
    if (!parsed || journal_name.find_first_of(u"\\/:") != WideString::npos) return false;
    const Self self = self_of(editor);
    Files& files = editor.platform.files;
    for (const WideString& folder : journal_folders(files, editor.settings.portable == 1)) {
        auto by_id = journals_by_id(files, folder);
        const auto group = by_id.find(parsed->first);
        if (group == by_id.end()) continue;
        const bool named_here = std::any_of(group->second.begin(), group->second.end(), [&](const auto& numbered) {
            return numbered.second == folder + journal_name;
        });
        if (!named_here) continue;
        const auto orphan = orphan_of(files, self, folder, std::move(group->second));
        return orphan && offer_one(editor, *orphan, Asking::changed_only, false);
    }
    return false;
}

}  // namespace lumaret
