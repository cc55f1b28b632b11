// Turns every change of a document's bytes into journal records, kept in
// memory until the journal's writer takes them at a flush point.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "document/document_observer.h"
#include "recovery/journal_format.h"

namespace lumaret {

// A change or a journal larger than this is written as a snapshot of the
// document's bytes, and a loaded file up to this size goes into the header.
inline constexpr std::uint64_t journal_bytes_limit = 64ull << 20;

class JournalRecorder final : public DocumentObserver {
public:
    // `now` gives the time that header and flush marks carry; tests give a
    // small `bytes_limit` to reach the snapshots with small documents.
    // `full_path` turns the document's path into one that names its file
    // from any folder, as a restarted program may start in another.
    using FullPath = std::function<WideString(const WideString&)>;
    JournalRecorder(Document& document, std::function<std::uint64_t()> now,
                    std::uint64_t bytes_limit = journal_bytes_limit, FullPath full_path = {});

    // What the writer appends next, or writes as a new file that takes the
    // old one's place once it is on the disk, so that no moment leaves only
    // a torn journal.
    struct Write {
        std::vector<std::uint8_t> bytes;
        bool rewrite = false;
        // A snapshot's header and the document's bytes it holds, left out of
        // `bytes` until finish() puts them ahead of the records.
        std::optional<JournalHeader> snapshot_header;
        std::vector<std::uint8_t> snapshot;

        // Makes `bytes` whole. Taking leaves this to the writer's thread, as
        // a snapshot's CRC over a large document takes a while.
        void finish();
    };
    // The records since the last take, ended by a flush mark; no bytes when
    // nothing changed. The first take after the journal began is the whole
    // file: magic, header and records. A change too large to record, or a
    // journal grown past twice the document, gives a whole file too, a
    // snapshot: its header holds the document's bytes as they are now, and
    // `progress` hears how far their copy has come.
    // The flush mark carries `place`; a user who only moved since the last
    // take gets a write of a flush mark alone, so a recovery puts them back.
    Write take(JournalProgress* progress = nullptr, const JournalPlace& place = {});
    bool has_pending() const { return !pending_.empty() || snapshot_due_; }
    // A paused recorder has nothing for the writer, a moved caret included.
    bool has_pending(const JournalPlace& place) const {
        return has_pending() || (header_taken_ && !paused_ && place != place_);
    }
    // Forgets the journal, as after a save: the next change begins a new
    // one against the document as it then is.
    void restart();
    // Who writes the journals from now on, named in each new header.
    void set_owner(JournalOwner owner) { owner_ = std::move(owner); }

    // Whether a journal began since the last restart.
    bool started() const { return started_; }
    // Records nothing until the next restart, as when the journal cannot be
    // written.
    void pause();
    bool paused() const { return paused_; }
    // Goes on with a journal read back: its header, without the base's bytes,
    // and its whole size, the document as its records left it, and the
    // place its last flush mark holds.
    void resume(const JournalHeader& header, std::uint64_t journal_size, const JournalPlace& place = {});

    // Begins the journal at the first change and makes room for the records
    // of the edit planned, so that hearing of its changes allocates nothing.
    bool make_room(const Document& document, const ChangeRoom& room) noexcept override;
    void text_changing(const Document& document, const TextChange& change) noexcept override;
    void line_changed(std::int32_t, std::int32_t) noexcept override {}
    void lines_moved(std::int32_t) noexcept override {}
    void all_lines_changed() noexcept override {}
    void extent_changed() noexcept override {}
    void modified_changed() noexcept override {}

private:
    void begin(const Document& document);
    void drop_pending() noexcept;
    void drop_room() noexcept;

    const Document& document_;
    std::function<std::uint64_t()> now_;
    FullPath full_path_;
    std::uint64_t bytes_limit_;
    JournalBytes pending_;
    JournalBytes removed_;
    JournalHeader header_;  // without the base's bytes
    std::optional<JournalOwner> owner_;
    bool started_ = false;
    bool header_taken_ = false;
    bool snapshot_due_ = false;
    bool paused_ = false;
    std::uint64_t journal_size_ = 0;  // bytes of the file the writer holds
    std::uint64_t size_ = 0;          // the document's bytes, kept up to date by each change
    JournalPlace place_;              // the last flush mark's
};

// The document's bytes, terminators included; `progress`, when given, hears
// of every few MiB copied out of the `total`.
std::vector<std::uint8_t> document_bytes(const Document& document, JournalProgress* progress = nullptr,
                                         std::uint64_t total = 0);

}  // namespace lumaret
