// The lines of a document in order.
#pragma once

#include <cstdint>

#include "document/line.h"

namespace lumaret {

class FileBytes;
class LinePool;

// Entries of a line table beyond its lines that a table of `count` lines
// keeps free: enough that a run of Enters never copies the whole table, few
// enough that 50 M lines cost at most 8 MiB more.
std::int32_t spare_line_entries(std::int32_t count);

// Free bytes inside one line's own buffer at the place where that long line
// is being edited: its bytes before `at`, then `size` free bytes, then the
// rest. A document has at most one.
struct LineGap {
    std::int32_t line = -1;
    std::int32_t at = 0;
    std::int32_t size = 0;
};

// The table keeps its free entries as a gap at the place of the last edit, so
// that lines come and go there by moving only the entries between the last
// edit and this one: a run of edits at one place costs the same in 50 M lines
// as in 50. Indexes count lines and never see the gap. The table also holds
// the document's line gap, which it closes before lines come, go or move.
//
// An entry is one word. A line as loaded and not edited is packed into it
// (where its bytes start in the loaded file, and how many there are), so a
// file of 17 M lines costs 8 bytes a line; a line gets a record from the
// pool when it is edited, or when a caller asks for its record (it then
// keeps it, as the caller may hold it). Readers that go over many lines use
// bytes() and length(), which never make a record.
class LineTable {
public:
    // The longest line an entry holds packed; a longer one has a record from
    // the load on, which costs 32 bytes in every 512 KiB at most.
    static constexpr std::int64_t packed_length_limit = (std::int64_t{1} << 19) - 1;
    // Where a packed line may start: 16 TiB into the file.
    static constexpr std::uint64_t packed_offset_limit = std::uint64_t{1} << 44;

    LineTable() = default;
    // Takes the `count` lines at the start of `entries`, an array of
    // `capacity` entries; the rest are the gap.
    LineTable(Line** entries, std::int32_t count, std::int32_t capacity)
        : entries_(entries), count_(count), capacity_(capacity), gap_start_(count) {}

    // The loaded file that packed entries point into, and the pool their
    // records come from.
    void set_file(const std::uint8_t* file, LinePool* pool) {
        file_ = file;
        pool_ = pool;
    }
    // The same for a file read on demand: packed entries read through it,
    // and a record made for one holds a copy of its bytes.
    void set_file_bytes(const FileBytes* source) { source_ = source; }
    // An entry for the `length` bytes at `offset` of the loaded file, which
    // must fit (fits_packed).
    static Line* packed_entry(std::uint64_t offset, std::int64_t length) {
        return reinterpret_cast<Line*>(
            static_cast<std::uintptr_t>((offset << 20) | (static_cast<std::uint64_t>(length) << 1) | 1u));
    }
    static bool fits_packed(std::uint64_t offset, std::int64_t length) {
        return offset < packed_offset_limit && length <= packed_length_limit;
    }

    std::int32_t count() const { return count_; }
    std::int32_t free_entries() const { return capacity_ - count_; }

    // A line's record as it lies, made first for a packed line. Its bytes
    // are in one piece at `data` on any line but the one holding the line
    // gap, whose `data` holds only the bytes before the gap: that line is
    // read where it lies through bytes() (a const read never moves bytes)
    // or made whole by the non-const call. Only when the pool cannot give a
    // record (the document's edits hold their lines first) is the answer a
    // scratch copy, good until the next call.
    Line* operator[](std::int32_t index) const { return record(entry(index)); }
    // The same for the document's own edits, closing the line gap first when
    // it lies in this line.
    Line* operator[](std::int32_t index) {
        if (index == line_gap_.line) close_line_gap();
        return record(entry(index));
    }
    bool has_entry(std::int32_t index) const { return entries_[entry(index)] != nullptr; }
    // Whether the line is still packed in its entry: as loaded, unedited.
    bool packed(std::int32_t index) const { return is_packed(entries_[entry(index)]); }
    // Where a packed line starts in its file.
    std::uint64_t packed_offset(std::int32_t index) const { return packed_offset(entries_[entry(index)]); }
    // The file packed entries are read from on demand; null when they lie in
    // memory.
    const FileBytes* file_bytes() const { return source_; }
    // What the line's record holds or would hold, without making one.
    Line peek(std::int32_t index) const;
    // Gives a packed line its record; false when the pool has none.
    bool hold(std::int32_t index) const;
    // A line's bytes where they lie, which leaves a line gap where it is: a
    // key in the middle of a long line, and what the screen shows after it,
    // read through this.
    LineBytes bytes(std::int32_t index) const;
    std::int32_t length(std::int32_t index) const {
        const Line* line = entries_[entry(index)];
        return is_packed(line) ? packed_length(line) : line->length;
    }
    void set(std::int32_t index, Line* line) {
        close_line_gap();
        entries_[entry(index)] = line;
    }
    // Gives back line `index`'s record, if it has one, to `pool`; the entry
    // is the caller's to close or set.
    void release(std::int32_t index, LinePool& pool) const;
    // Calls run(line) for every line that has a record.
    template <typename Run>
    void for_each_record(Run run) const {
        for (std::int32_t i = 0; i < count_; ++i) {
            Line* line = entries_[entry(i)];
            if (!is_packed(line)) run(line);
        }
    }

    // For the document's edits inside a line: the line as it lies, its
    // `data` the bytes before the line gap when it has one.
    Line* with_gap(std::int32_t index) const { return record(entry(index)); }
    const LineGap& line_gap() const { return line_gap_; }
    void set_line_gap(const LineGap& gap) { line_gap_ = gap; }
    // Moves the bytes on the line gap's shorter side over it; the line's
    // bytes stay the same.
    void close_line_gap();
    // The same when the line gap lies in line `index`.
    void close_line_gap_in(std::int32_t index) {
        if (index == line_gap_.line) close_line_gap();
    }

    // Makes `n` entries at `index` for the caller to set, moving the lines
    // from `index` on down; there must be `n` free entries.
    void open(std::int32_t index, std::int32_t n);
    // Removes the `n` entries from `index` on; the lines stay the caller's.
    void close(std::int32_t index, std::int32_t n);
    // Moves the lines into `entries`, an array of `capacity` entries, and
    // returns the old array for the caller to release.
    Line** move_to(Line** entries, std::int32_t capacity);

    // The array, for the owner to release.
    Line** entries() const { return entries_; }

private:
    static bool is_packed(const Line* line) { return (reinterpret_cast<std::uintptr_t>(line) & 1u) != 0; }
    static std::int32_t packed_length(const Line* line) {
        return static_cast<std::int32_t>((reinterpret_cast<std::uintptr_t>(line) >> 1) & packed_length_limit);
    }
    static std::uint64_t packed_offset(const Line* line) { return reinterpret_cast<std::uintptr_t>(line) >> 20; }
    std::int32_t entry(std::int32_t index) const { return index < gap_start_ ? index : index + capacity_ - count_; }
    Line* record(std::int32_t at) const;
    void move_gap(std::int32_t index);

    Line** entries_ = nullptr;
    const std::uint8_t* packed_data(const Line* line) const;
    const std::uint8_t* file_ = nullptr;
    const FileBytes* source_ = nullptr;
    LinePool* pool_ = nullptr;
    // What a packed line's record reads as when the pool has none to give.
    mutable Line scratch_{};
    std::int32_t count_ = 0;
    std::int32_t capacity_ = 0;
    std::int32_t gap_start_ = 0;
    LineGap line_gap_;
};

}  // namespace lumaret
