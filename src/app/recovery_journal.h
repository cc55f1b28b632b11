// The journal of the edits since the last save, on the disk, so that a crash,
// a power cut or a forced restart loses at most the last two seconds' work.
// The window records edits in memory; a background writer puts them on the
// disk and owns the journal's file.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "app/busy_status.h"
#include "platform/background_work.h"
#include "platform/platform.h"
#include "recovery/journal_recorder.h"
#include "view/document_view.h"

namespace lumaret {

// How often pending edits reach the disk.
inline constexpr unsigned journal_flush_interval_ms = 2000;

// The folders a journal may live in, the first that can be written taking it:
// "recovery" beside the program, else the user's local program data.
std::vector<WideString> journal_folders(Files& files);

// The journal's file names: a running program's id and a count that grows
// with each snapshot, so the newest of one program's files is the last.
WideString journal_file_name(const WideString& id, std::uint32_t sequence);
inline constexpr char16_t journal_pattern[] = u"lumaret-*.journal";

class Editor;

class RecoveryJournal {
public:
    // The view tells where the user is at each flush.
    explicit RecoveryJournal(DocumentView& view);
    ~RecoveryJournal();
    RecoveryJournal(const RecoveryJournal&) = delete;
    RecoveryJournal& operator=(const RecoveryJournal&) = delete;

    // Journals the document's changes from now on, in files named after `id`
    // in the first of `folders` that can be written; `writer` does the I/O.
    // Tests give a small `bytes_limit` to reach snapshots and journals of a
    // file's edits alone with small documents.
    void start(BackgroundWork& writer, std::vector<WideString> folders, WideString id,
               std::uint64_t bytes_limit = journal_bytes_limit);
    bool active() const { return recorder_.has_value(); }
    // Whether every change reaches the disk by the next flush: the journal
    // runs and neither a failure nor a replay stopped it. A failure the writer
    // met since the window last looked counts, so asking waits for nothing.
    bool holds_changes() const;

    // Hands the edits recorded since the last call to the writer; the timer
    // calls it, so that they reach the disk soon after they happen. A
    // snapshot's copy tells `progress` how far it has come.
    void write_pending(JournalProgress* progress = nullptr);
    // Writes the pending edits and waits until they are on the disk.
    void flush(JournalProgress* progress = nullptr);
    // The journal is no longer needed, as after a save or when the document
    // is replaced: its file goes, and the next edit begins a new one.
    void end();
    // The session ends: the pending edits are flushed and the file closed and
    // kept for the next start; nothing more is journalled.
    void keep();
    // Takes over a journal read back at start-up, open in `file` and whole up
    // to `contents.whole_size`, whose edits the document now holds.
    void adopt(FileHandle file, const WideString& path, const JournalContents& contents);
    // Records nothing until the next end or adoption, as while a journal is
    // replayed.
    void pause();

    // The file the writer holds now, after a wait; empty when none.
    WideString held_path();

    struct WriterState;

private:
    void stop_after_failure();
    JournalPlace place() const;

    DocumentView& view_;
    Document& document_;
    Platform& platform_;
    BackgroundWork* writer_ = nullptr;
    std::optional<JournalRecorder> recorder_;
    std::shared_ptr<WriterState> state_;
    std::uint32_t failures_seen_ = 0;
};

// How far a snapshot's copy or a replay has come, in the status bar.
class JournalStatus final : public JournalProgress {
public:
    JournalStatus(Editor& editor, WideString label);
    void advanced(std::uint64_t done, std::uint64_t total) override;

private:
    BusyStatus status_;
};

// The program's hand-over and flush of its journal, a snapshot showing its
// progress in the status bar as a long load does.
void write_recovery_journal(Editor& editor);
void flush_recovery_journal(Editor& editor);

}  // namespace lumaret
