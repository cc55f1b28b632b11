#include "app/recovery_journal.h"

#include <span>

#include "app/editor.h"
#include "app/session_end.h"
#include "app/transient_errors.h"
#include "common/heap_allocator.h"
#include "document/document.h"
#include "view/editor_positions.h"
#include "view/scroll.h"

namespace lumaret {

// Touched only by the writer's work, one piece at a time, and by the window
// once a wait has let all of it finish.
struct RecoveryJournal::WriterState {
    WriterState(Files& files, Clock& clock) : files(files), clock(clock) {}
    Files& files;
    Clock& clock;
    std::vector<WideString> folders;
    WideString id;
    std::uint32_t sequence = 0;
    FileHandle handle = 0;
    WideString path;
    // The system starts the program again with the journal it holds; the
    // name it was last given, empty when none.
    InstancePort* instance = nullptr;
    WideString restart_name;
    // Set at a failure, so that nothing more is written until the journal
    // ends; the window hears of it through the count.
    bool broken = false;
    std::atomic<std::uint32_t> failures{0};
};

namespace {

using WriterState = RecoveryJournal::WriterState;

// The width is fixed at eight digits, so names sort as text in the order of their numbers: 26
// gives "0000001a".
WideString hex_text(std::uint32_t value) {
    static constexpr char16_t digits[] = u"0123456789abcdef";
    WideString text(8, u'0');
    for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = digits[value & 15];
    return text;
}

// The folder above one that ends in a separator, with its own separator.
WideString parent_folder(const WideString& folder) {
    // The search begins just before the closing separator, so "C:\a\recovery\" gives "C:\a\" and
    // not itself.
    const std::size_t end = folder.find_last_of(u"\\/", folder.size() >= 2 ? folder.size() - 2 : 0);
    return end == WideString::npos ? WideString() : folder.substr(0, end + 1);
}

// Tells the system which journal to start the program with after an
// update's restart or a crash, whenever the file held changes; with none, the
// program is not started again. Without memory for the name it is told at
// the next change.
void tell_restart(WriterState& state) {
    const WideString name = state.handle == 0 ? WideString() : state.path.substr(state.path.find_last_of(u"\\/") + 1);
    if (name == state.restart_name) return;
    if (name.empty()) {
        state.instance->unregister_restart();
    } else {
        state.instance->register_restart(recover_arguments(name));
    }
    state.restart_name = name;
}

void update_restart(WriterState& state) {
    if (state.instance != nullptr) try_allocate([&] { tell_restart(state); });
}

// A handle of 0 means no file is held, so a repeated call does nothing. The path is cleared last
// because the removal still reads it.
void release(WriterState& state, bool remove) {
    if (state.handle == 0) return;
    state.files.close(state.handle);
    if (remove) retry_transient(state.clock, [&] { return state.files.remove(state.path); });
    state.handle = 0;
    state.path.clear();
}

// A new file of the next number, in the first folder that takes it.
bool open_next(WriterState& state) {
    // The number grows even when no folder takes the file, so a failed attempt's number is not
    // used again.
    const WideString name = journal_file_name(state.id, ++state.sequence);
    for (const WideString& folder : state.folders) {
        state.files.create_folder(parent_folder(folder));
        if (state.files.create_folder(folder) != error_code::success) continue;
        const OpenResult created = state.files.create_for_writing(folder + name);
        if (created.error != error_code::success) continue;
        state.handle = created.handle;
        state.path = folder + name;
        return true;
    }
    return false;
}

void fail(WriterState& state) {
    state.broken = true;
    // The release order pairs with the acquire loads in write_pending and flush.
    state.failures.fetch_add(1, std::memory_order_release);
}

// A whole new file takes the old one's place only once it is on the disk; a
// new file that fails leaves the old one, which still holds an earlier
// state, as the journal.
void write_journal_file(WriterState& state, JournalRecorder::Write& write) {
    if (state.broken) return;
    write.finish();
    if (!write.rewrite) {
        if (state.handle == 0 ||
            write_all(state.files, state.handle, write.bytes.data(), write.bytes.size()) != error_code::success ||
            state.files.flush(state.handle) != error_code::success) {
            fail(state);
        }
        return;
    }
    const FileHandle old_handle = state.handle;
    const WideString old_path = state.path;
    if (!open_next(state)) {
        state.handle = old_handle;
        state.path = old_path;
        fail(state);
        return;
    }
    if (write_all(state.files, state.handle, write.bytes.data(), write.bytes.size()) != error_code::success ||
        state.files.flush(state.handle) != error_code::success) {
        release(state, true);
        state.handle = old_handle;
        state.path = old_path;
        fail(state);
        return;
    }
    if (old_handle != 0) {
        state.files.close(old_handle);
        retry_transient(state.clock, [&] { return state.files.remove(old_path); });
    }
}

// The writer's thread has no window to tell: memory that runs out here
// fails the journal, which the window then reports.
void write_journal(WriterState& state, JournalRecorder::Write& write) {
    if (!try_allocate([&] { write_journal_file(state, write); })) fail(state);
    update_restart(state);
}

}  // namespace

JournalStatus::JournalStatus(Editor& editor, WideString label) : status_(editor, std::move(label)) {}

void JournalStatus::advanced(std::uint64_t done, std::uint64_t total) {
    if (status_.due()) status_.show(done, total);
}

void write_recovery_journal(Editor& editor) {
    JournalStatus progress(editor, u"Saving recovery data... ");
    editor.recovery.write_pending(&progress);
    refresh_unsaved_state(editor);
}

void flush_recovery_journal(Editor& editor) {
    JournalStatus progress(editor, u"Saving recovery data... ");
    editor.recovery.flush(&progress);
    refresh_unsaved_state(editor);
}

std::vector<WideString> journal_folders(Files& files, bool portable) {
    std::vector<WideString> folders;
    if (const WideString program = files.executable_directory(); portable && !program.empty()) {
        folders.push_back(program + u"recovery\\");
    }
    if (const WideString own = own_journal_folder(files); !own.empty()) folders.push_back(own);
    return folders;
}

WideString own_journal_folder(Files& files) {
    const WideString local = files.local_app_data_directory();
    return local.empty() ? WideString() : local + u"Lumaret\\recovery\\";
}

WideString recover_arguments(const WideString& journal_name) { return u"/recover \"" + journal_name + u"\""; }

WideString journal_file_name(const WideString& id, std::uint32_t sequence) {
    // The id "ab12" with number 3 gives "lumaret-ab12-00000003.journal"; parse_name in the
    // recovery offer takes this form apart again.
    return u"lumaret-" + id + u"-" + hex_text(sequence) + u".journal";
}

RecoveryJournal::RecoveryJournal(DocumentView& view)
    : view_(view), document_(view.document), platform_(view.platform) {}

RecoveryJournal::~RecoveryJournal() = default;

void RecoveryJournal::start(BackgroundWork& writer, std::vector<WideString> folders, WideString id,
                            std::uint64_t bytes_limit) {
    writer_ = &writer;
    state_ = std::make_shared<WriterState>(platform_.files, platform_.clock);
    state_->folders = std::move(folders);
    state_->id = std::move(id);
    state_->instance = instance_;
    Clock& clock = platform_.clock;
    Files& files = platform_.files;
    recorder_.emplace(
        document_, [&clock] { return clock.file_time(); }, bytes_limit,
        [&files](const WideString& path) { return files.full_path(path); });
    if (instance_ != nullptr) recorder_->set_owner({instance_->user_sid(), instance_->computer_name()});
}

bool RecoveryJournal::holds_changes() const {
    return recorder_ && !recorder_->paused() && state_->failures.load(std::memory_order_acquire) == failures_seen_;
}

JournalPlace RecoveryJournal::place() const {
    return {{caret_offset(view_), view_.selection.caret.line}, get_vscroll_pos(view_), get_hscroll_pos(view_)};
}

void RecoveryJournal::stop_after_failure() {
    // Remembering the count means each failure is handled once. Recording then rests until end or
    // adopt starts it again.
    failures_seen_ = state_->failures.load(std::memory_order_acquire);
    recorder_->pause();
}

void RecoveryJournal::write_pending(JournalProgress* progress) {
    if (!recorder_) return;
    if (state_->failures.load(std::memory_order_acquire) != failures_seen_) stop_after_failure();
    // Edits undone back to the saved state leave nothing to recover.
    if (!document_.modified()) {
        if (recorder_->started()) end();
        return;
    }
    const JournalPlace where = place();
    if (!recorder_->has_pending(where)) return;
    JournalRecorder::Write write;
    if (!try_allocate([&] { write = recorder_->take(progress, where); })) {
        recorder_->pause();
        return;
    }
    writer_->post([state = state_, write = std::move(write)]() mutable { write_journal(*state, write); });
}

void RecoveryJournal::flush(JournalProgress* progress) {
    if (!recorder_) return;
    write_pending(progress);
    writer_->wait();
    // Catches a failure in the work just waited for, which would otherwise go unnoticed until the
    // next hand-over.
    if (state_->failures.load(std::memory_order_acquire) != failures_seen_) stop_after_failure();
}

void RecoveryJournal::end() {
    if (!recorder_) return;
    recorder_->restart();
    writer_->post([state = state_] {
        release(*state, true);
        state->broken = false;
        update_restart(*state);
    });
}

void RecoveryJournal::keep() {
    if (!recorder_) return;
    flush();
    // The file is closed but not removed, and the wait makes sure of that before this returns.
    // Dropping the recorder afterwards turns later calls into no-ops.
    writer_->post([state = state_] { release(*state, false); });
    writer_->wait();
    recorder_.reset();
}

void RecoveryJournal::adopt(FileHandle file, const WideString& path, const JournalContents& contents) {
    if (!recorder_) {
        platform_.files.close(file);
        return;
    }
    recorder_->resume(contents.header, contents.whole_size, contents.place.value_or(JournalPlace{}));
    writer_->post([state = state_, file, path, size = contents.whole_size] {
        release(*state, true);
        state->handle = file;
        state->path = path;
        state->broken = false;
        // What follows the last whole flush mark is torn: records appended
        // after it would never be read.
        if (state->files.truncate(file, size) != error_code::success) fail(*state);
        update_restart(*state);
    });
}

void RecoveryJournal::pause() {
    if (recorder_) recorder_->pause();
}

WideString RecoveryJournal::held_path() {
    // The writer and the state are set together in start, so this test covers both.
    if (writer_ == nullptr) return {};
    writer_->wait();
    return state_->path;
}

}  // namespace lumaret
