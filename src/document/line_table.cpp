/*
 * Keeps the line pointers in one array, split by a gap of free entries. Each edit first brings the
 * gap to its index, then grows or shrinks it, so only the pointers between the old and new gap
 * positions are copied.
 */
#include "document/line_table.h"

#include <algorithm>
#include <cstring>

namespace lumaret {

std::int32_t spare_line_entries(std::int32_t count) {
    constexpr std::int32_t fewest = 16;
    constexpr std::int32_t most = 1 << 20;
    // Keeps count plus spare within 32 bits. 1600 lines get 100 spare entries, an empty table 16.
    const std::int32_t room = std::min(most, INT32_MAX - count);
    return std::clamp(count / 16, std::min(fewest, room), room);
}

void LineTable::move_gap(std::int32_t index) {
    const std::int32_t gap = capacity_ - count_;
    if (index < gap_start_) {
        std::memmove(entries_ + index + gap, entries_ + index,
                     sizeof(Line*) * static_cast<std::size_t>(gap_start_ - index));
    } else if (index > gap_start_) {
        std::memmove(entries_ + gap_start_, entries_ + gap_start_ + gap,
                     sizeof(Line*) * static_cast<std::size_t>(index - gap_start_));
    }
    gap_start_ = index;
}

void LineTable::open(std::int32_t index, std::int32_t n) {
    move_gap(index);
    // The new entries hold stale pointers until the caller sets them.
    gap_start_ += n;
    count_ += n;
}

void LineTable::close(std::int32_t index, std::int32_t n) {
    // With the gap just after the doomed entries, moving its start back to `index` absorbs them.
    move_gap(index + n);
    gap_start_ = index;
    count_ -= n;
}

Line** LineTable::move_to(Line** entries, std::int32_t capacity) {
    Line** old = entries_;
    const std::int32_t gap = capacity_ - count_;
    if (gap_start_ > 0) std::memcpy(entries, old, sizeof(Line*) * static_cast<std::size_t>(gap_start_));
    if (count_ > gap_start_) {
        std::memcpy(entries + gap_start_, old + gap_start_ + gap,
                    sizeof(Line*) * static_cast<std::size_t>(count_ - gap_start_));
    }
    entries_ = entries;
    capacity_ = capacity;
    // The lines are now contiguous, so the gap is everything behind them; `capacity` must be at
    // least the line count.
    gap_start_ = count_;
    return old;
}

}  // namespace lumaret
