/*
 * Edits one line in a buffer whose unused bytes, the gap, are moved to wherever the next edit
 * happens. Reading and replacing both go through move_gap first, which carries the bytes in
 * between across the gap and hands their TABs from one stack to the other. The two stacks give the
 * column at the gap and the width beyond it without a walk over the whole line. Offsets count text
 * bytes and skip the gap; positions in the buffer include it.
 */
#include "editing/gap_text.h"

#include <algorithm>
#include <cstring>

namespace lumaret {

GapText::GapText(const Line& line, std::int32_t tab_size)
    : bytes_(line.data, line.data + line.length), text_(lumaret::text_length(line)), tab_size_(tab_size) {
    // The gap starts empty at the end of the text, ahead of the terminator, so at first each TAB
    // lies before it.
    gap_start_ = gap_end_ = static_cast<std::size_t>(text_);
    note_tabs_before(0, text_);
}

// The pointer goes into the buffer, so a later replace or gap move makes it stale.
const std::uint8_t* GapText::at(std::int32_t offset) {
    move_gap(offset);
    return bytes_.data() + gap_end_;
}

void GapText::replace(std::int32_t offset, std::int32_t removed, const std::uint8_t* bytes, std::int32_t count) {
    move_gap(offset);
    while (!tabs_after_.empty() && offset_of(tabs_after_.back()) < offset + removed) tabs_after_.pop_back();
    // Removal only widens the gap: with the gap at 10 to 14, removing 3 bytes makes it 10 to 17.
    gap_end_ += static_cast<std::size_t>(removed);
    if (gap_end_ - gap_start_ < static_cast<std::size_t>(count)) {
        // Growing by at least a quarter keeps reallocation rare: a 1000-byte buffer that needs 5
        // bytes grows by 314. The room goes in at the gap's end, so distances from the buffer's
        // end still hold.
        const std::size_t grow = std::max<std::size_t>(static_cast<std::size_t>(count), bytes_.size() / 4 + 64);
        bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(gap_end_), grow, 0);
        gap_end_ += grow;
    }
    if (count > 0) std::memcpy(bytes_.data() + gap_start_, bytes, static_cast<std::size_t>(count));
    note_tabs_before(offset, offset + count);
    gap_start_ += static_cast<std::size_t>(count);
    text_ += count - removed;
}

// The caller provides room for length() bytes; the gap is left out.
void GapText::copy_to(std::uint8_t* out) const {
    std::memcpy(out, bytes_.data(), gap_start_);
    std::memcpy(out + gap_start_, bytes_.data() + gap_end_, bytes_.size() - gap_end_);
}

std::int64_t GapText::gap_column() const { return column_at(static_cast<std::int32_t>(gap_start_)); }

std::int64_t GapText::width() const {
    const std::int64_t column = gap_column();
    const auto gap = static_cast<std::int32_t>(gap_start_);
    if (tabs_after_.empty()) return column + (text_ - gap);
    // Past a TAB the column is a tab stop, so the rest is as wide as if it began at column 0. With
    // tab size 4, a gap at column 3 followed by "ab", TAB, "cd" gives 5, then 8, then a width of
    // 10.
    const TabAfter& next = tabs_after_.back();
    return next_tab_stop(column + (offset_of(next) - gap), tab_size_) + next.width_after;
}

void GapText::move_gap(std::int32_t offset) {
    std::uint8_t* data = bytes_.data();
    const auto target = static_cast<std::size_t>(offset);
    if (target < gap_start_) {
        const std::size_t n = gap_start_ - target;
        // Moving the gap from 10 to 14 back to 7 puts bytes 7 to 9 at 11 to 13 and leaves the gap
        // at 7 to 11. The ranges can overlap, hence memmove.
        std::memmove(data + gap_end_ - n, data + target, n);
        gap_start_ -= n;
        gap_end_ -= n;
        // Popping takes the nearest TAB first, the order note_tab_after needs. A TAB at the offset
        // itself belongs after the gap, here and in the other direction.
        while (!tabs_before_.empty() && tabs_before_.back().offset >= offset) {
            const std::int32_t tab = tabs_before_.back().offset;
            tabs_before_.pop_back();
            note_tab_after(tab);
        }
    } else if (target > gap_start_) {
        while (!tabs_after_.empty() && offset_of(tabs_after_.back()) < offset) {
            const std::int32_t tab = offset_of(tabs_after_.back());
            tabs_after_.pop_back();
            tabs_before_.push_back({tab, next_tab_stop(column_at(tab), tab_size_)});
        }
        const std::size_t n = target - gap_start_;
        std::memmove(data + gap_start_, data + gap_end_, n);
        gap_start_ += n;
        gap_end_ += n;
    }
}

std::int32_t GapText::offset_of(const TabAfter& tab) const {
    // With 100 bytes, the gap at 10 to 14 and from_end 80, the TAB is at position 20, 6 past the
    // gap, so its offset is 16.
    return static_cast<std::int32_t>(gap_start_ + (bytes_.size() - tab.from_end - gap_end_));
}

// The column of an offset at or after the last TAB before the gap.
std::int64_t GapText::column_at(std::int32_t offset) const {
    if (tabs_before_.empty()) return offset;
    const TabBefore& last = tabs_before_.back();
    // A TAB at offset 2 that ends at column 4 puts offset 5 at column 4 + (5 - 2 - 1) = 6.
    return last.column_after + (offset - last.offset - 1);
}

// Notes the TABs of the bytes at [from, to), which stand just before the gap
// (or are about to).
void GapText::note_tabs_before(std::int32_t from, std::int32_t to) {
    const std::uint8_t* data = bytes_.data();
    for (std::int32_t at = from; at < to;) {
        const void* tab = std::memchr(data + at, byte_tab, static_cast<std::size_t>(to - at));
        if (tab == nullptr) break;
        const auto offset = static_cast<std::int32_t>(static_cast<const std::uint8_t*>(tab) - data);
        // Each TAB is pushed before the next is sought, since column_at builds on the last one
        // noted.
        tabs_before_.push_back({offset, next_tab_stop(column_at(offset), tab_size_)});
        at = offset + 1;
    }
}

// Notes a TAB at an offset after the gap and before every TAB noted there.
void GapText::note_tab_after(std::int32_t offset) {
    // For "a", TAB, "b", TAB, "cd" at tab size 4, the second TAB has 2 columns after it, and the
    // first has 4 + 2 = 6.
    const std::int64_t width_after =
        tabs_after_.empty()
            ? text_ - offset - 1
            : next_tab_stop(offset_of(tabs_after_.back()) - offset - 1, tab_size_) + tabs_after_.back().width_after;
    const std::size_t physical = gap_end_ + static_cast<std::size_t>(offset - static_cast<std::int32_t>(gap_start_));
    tabs_after_.push_back({bytes_.size() - physical, width_after});
}

}  // namespace lumaret
