// The lines of a document in order.
#pragma once

#include <cstdint>

#include "document/line.h"

namespace lumaret {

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
class LineTable {
public:
    LineTable() = default;
    // Takes the `count` lines at the start of `entries`, an array of
    // `capacity` entries; the rest are the gap.
    LineTable(Line** entries, std::int32_t count, std::int32_t capacity)
        : entries_(entries), count_(count), capacity_(capacity), gap_start_(count) {}

    std::int32_t count() const { return count_; }
    std::int32_t free_entries() const { return capacity_ - count_; }

    // A line's slot as it lies. Its bytes are in one piece at `data` on any
    // line but the one holding the line gap, whose `data` holds only the
    // bytes before the gap: that line is read where it lies through bytes()
    // (a const read never moves bytes) or made whole by the non-const call.
    Line* operator[](std::int32_t index) const { return entries_[entry(index)]; }
    // The same for the document's own edits, closing the line gap first when
    // it lies in this line.
    Line* operator[](std::int32_t index) {
        if (index == line_gap_.line) close_line_gap();
        return entries_[entry(index)];
    }
    // A line's bytes where they lie, which leaves a line gap where it is: a
    // key in the middle of a long line, and what the screen shows after it,
    // read through this.
    LineBytes bytes(std::int32_t index) const;
    std::int32_t length(std::int32_t index) const { return entries_[entry(index)]->length; }
    void set(std::int32_t index, Line* line) {
        close_line_gap();
        entries_[entry(index)] = line;
    }

    // For the document's edits inside a line: the line as it lies, its
    // `data` the bytes before the line gap when it has one.
    Line* with_gap(std::int32_t index) const { return entries_[entry(index)]; }
    const LineGap& line_gap() const { return line_gap_; }
    void set_line_gap(const LineGap& gap) { line_gap_ = gap; }
    // Moves the bytes on the line gap's shorter side over it; the line's
    // bytes stay the same.
    void close_line_gap();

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
    std::int32_t entry(std::int32_t index) const { return index < gap_start_ ? index : index + capacity_ - count_; }
    void move_gap(std::int32_t index);

    Line** entries_ = nullptr;
    std::int32_t count_ = 0;
    std::int32_t capacity_ = 0;
    std::int32_t gap_start_ = 0;
    LineGap line_gap_;
};

}  // namespace lumaret
