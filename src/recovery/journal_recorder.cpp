#include "recovery/journal_recorder.h"

#include <algorithm>

#include "common/heap_allocator.h"
#include "document/document.h"
#include "document/positions.h"

namespace lumaret {
namespace {

// What the records' room may keep between takes.
constexpr std::size_t kept_room = std::size_t{1} << 20;

// Room for `wanted` bytes, grown by doubling so that a key at a time does not
// copy the records each time, and never past `ceiling`.
void make_room_in(JournalBytes& bytes, std::size_t wanted, std::size_t ceiling) {
    if (wanted <= bytes.capacity()) return;
    bytes.reserve(std::max(wanted, std::min(2 * bytes.capacity(), ceiling)));
}

// Appends the bytes from one position to a later one.
void append_range(const LineTable& lines, BytePos from, BytePos to, JournalBytes& out) {
    for (std::int32_t index = from.line; index <= to.line; ++index) {
        const LineBytes line = lines.bytes(index);
        const std::int32_t begin = index == from.line ? from.offset : 0;
        const std::int32_t end = index == to.line ? to.offset : line.length;
        line.for_each_stretch(begin, end, [&](const std::uint8_t* bytes, std::int32_t count, std::int32_t) {
            out.insert(out.end(), bytes, bytes + count);
        });
    }
}

std::uint64_t document_size(const Document& document) {
    std::uint64_t size = 0;
    for (std::int32_t i = 0; i < document.lines().count(); ++i) size += document.lines().length(i);
    return size;
}

}  // namespace

std::vector<std::uint8_t> document_bytes(const Document& document, JournalProgress* progress, std::uint64_t total) {
    constexpr std::size_t report_every = std::size_t{4} << 20;
    const LineTable& lines = document.lines();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(total != 0 ? total : document_size(document));
    std::size_t next_report = report_every;
    for (std::int32_t i = 0; i < lines.count(); ++i) {
        const LineBytes line = lines.bytes(i);
        line.for_each_stretch(0, line.length, [&](const std::uint8_t* stretch, std::int32_t count, std::int32_t) {
            bytes.insert(bytes.end(), stretch, stretch + count);
        });
        if (progress != nullptr && bytes.size() >= next_report) {
            progress->advanced(bytes.size(), total);
            next_report = bytes.size() + report_every;
        }
    }
    return bytes;
}

void JournalRecorder::Write::finish() {
    // Plain appends have no snapshot header, and a second call finds it reset, so both leave
    // `bytes` alone.
    if (!snapshot_header) return;
    // The header only points at the snapshot, which therefore must live until append_journal_start
    // has copied it.
    snapshot_header->bytes = snapshot;
    std::vector<std::uint8_t> whole;
    whole.reserve(snapshot.size() + bytes.size() + 4096);
    append_journal_start(whole, *snapshot_header);
    whole.insert(whole.end(), bytes.begin(), bytes.end());
    bytes.swap(whole);
    snapshot_header.reset();
    snapshot = {};
}

JournalRecorder::JournalRecorder(Document& document, std::function<std::uint64_t()> now, std::uint64_t bytes_limit,
                                 FullPath full_path)
    : DocumentObserver(document),
      document_(document),
      now_(std::move(now)),
      full_path_(std::move(full_path)),
      bytes_limit_(bytes_limit),
      pending_(HeapAllocator<std::uint8_t>(document.heap())),
      removed_(HeapAllocator<std::uint8_t>(document.heap())) {}

void JournalRecorder::begin(const Document& document) {
    JournalHeader header;
    header.time = now_();
    header.path = document.file_path();
    if (header.path && full_path_) header.path = full_path_(*header.path);
    header.stamp = document.file_stamp();
    header.owner = owner_;
    // A titled document is its file's bytes when its journal begins, at the
    // first change after a load or a save, so the stamp tells its size
    // without a walk over every line.
    size_ = header.stamp && header.path ? header.stamp->size : document_size(document);
    std::vector<std::uint8_t> base;
    if (!header.path || size_ <= bytes_limit_) {
        base = document_bytes(document);
        header.base = JournalBase::bytes;
        header.bytes = base;
    } else {
        header.base = JournalBase::file;
    }
    pending_.clear();
    append_journal_start(pending_, header);
    header_ = header;
    header_.bytes = {};
    started_ = true;
    header_taken_ = false;
    snapshot_due_ = false;
    journal_size_ = 0;
}

// A journal that cannot begin leaves the edit unmade, so that no change is
// ever missing from one. Past the limit a change is left to a snapshot, so
// the room kept for the records stops there.
bool JournalRecorder::make_room(const Document& document, const ChangeRoom& room) noexcept {
    if (paused_) return true;
    if (!started_ && !try_allocate([&] { begin(document); })) {
        started_ = false;
        return false;
    }
    if (snapshot_due_ || (room.changes == 1 && static_cast<std::uint64_t>(room.largest) > bytes_limit_)) return true;
    const auto limit = static_cast<std::size_t>(bytes_limit_);
    const std::size_t largest = std::min(static_cast<std::size_t>(room.largest), limit);
    const std::size_t records = change_record_size(0, 0) * static_cast<std::size_t>(room.changes) +
                                std::min(static_cast<std::size_t>(room.bytes), 2 * limit);
    // The records go past the limit by one change at most before they are
    // dropped for a snapshot.
    const std::size_t ceiling = limit + change_record_size(largest, 0);
    return try_allocate([&] {
        make_room_in(removed_, largest, limit);
        make_room_in(pending_, std::min(pending_.size() + records, ceiling), ceiling);
    });
}

// Writes into the room make_room kept; a change that finds none (no plan
// asked for it) is left to a snapshot at the next take, which needs no room
// now.
void JournalRecorder::text_changing(const Document& document, const TextChange& change) noexcept {
    if (paused_) return;
    if (!started_) {
        drop_pending();
        paused_ = true;
        return;
    }
    const std::uint64_t removed = static_cast<std::uint64_t>(byte_count(document.lines(), change.from, change.to));
    const auto inserted = static_cast<std::uint64_t>(change.inserted_length);
    size_ = size_ - removed + inserted;
    if (snapshot_due_) return;
    const std::size_t record = change_record_size(removed, inserted);
    if (removed + inserted > bytes_limit_ || removed > removed_.capacity() ||
        pending_.size() + record > pending_.capacity()) {
        snapshot_due_ = true;
        pending_.clear();
        return;
    }
    removed_.clear();
    append_range(document.lines(), change.from, change.to, removed_);
    append_change(pending_, change.from, removed_, {change.inserted, static_cast<std::size_t>(change.inserted_length)});
    // Many changes at once, as a one-pass command over a large file makes,
    // would hold more in memory than the document itself: a snapshot at the
    // next take holds them all.
    if (pending_.size() > bytes_limit_) {
        snapshot_due_ = true;
        pending_.clear();
    }
}

JournalRecorder::Write JournalRecorder::take(JournalProgress* progress, const JournalPlace& place) {
    if (!has_pending(place)) return {};
    Write write;
    const std::uint64_t limit = std::max(bytes_limit_, 2 * size_);
    if (snapshot_due_ || journal_size_ + pending_.size() > limit) {
        // The snapshot is the new file's base, so that a file torn before its
        // first flush mark still gives the document as it was at the snapshot.
        write.snapshot = document_bytes(document_, progress, size_);
        write.snapshot_header = header_;
        write.snapshot_header->base = JournalBase::bytes;
        pending_.clear();
        snapshot_due_ = false;
        write.rewrite = true;
        journal_size_ = write.snapshot.size();
    } else {
        write.bytes.assign(pending_.begin(), pending_.end());
        pending_.clear();
        write.rewrite = !header_taken_;
    }
    // The room stays for the next records, unless a large edit left much.
    if (pending_.capacity() > kept_room) drop_pending();
    append_flush_mark(write.bytes, now_(), place);
    place_ = place;
    header_taken_ = true;
    journal_size_ += write.bytes.size();
    return write;
}

void JournalRecorder::drop_pending() noexcept {
    JournalBytes none(pending_.get_allocator());
    pending_.swap(none);
}

// A journal that ends, or stops, gives its room back to the heap.
void JournalRecorder::drop_room() noexcept {
    drop_pending();
    JournalBytes none(removed_.get_allocator());
    removed_.swap(none);
}

void JournalRecorder::pause() {
    drop_room();
    snapshot_due_ = false;
    paused_ = true;
}

void JournalRecorder::resume(const JournalHeader& header, std::uint64_t journal_size, const JournalPlace& place) {
    restart();
    place_ = place;
    size_ = document_size(document_);
    header_ = header;
    header_.bytes = {};
    started_ = true;
    header_taken_ = true;
    journal_size_ = journal_size;
}

void JournalRecorder::restart() {
    drop_room();
    paused_ = false;
    started_ = false;
    header_taken_ = false;
    snapshot_due_ = false;
    journal_size_ = 0;
}

}  // namespace lumaret
