/*
 * Keeps a document's lines as an array of one-word entries with a gap of free slots, each entry
 * either a packed file range or a pointer to a record. Reads turn an index into a slot past the
 * gap, then take the bytes from memory, from the on-demand file or from the record. Edits shift
 * the gap to their place and widen or narrow it there. A second gap, inside one line's buffer, is
 * closed before entries shift, since it is tied to a line index.
 */
#include "document/line_table.h"

#include <algorithm>
#include <cstring>

#include "document/file_bytes.h"
#include "document/line_pool.h"

namespace lumaret {

// A sixteenth of the count, held between 16 and 1048576: 100 lines get 16, 1000 get 62. Near
// INT32_MAX the remaining room caps both bounds, so count plus spare cannot overflow.
std::int32_t spare_line_entries(std::int32_t count) {
    constexpr std::int32_t fewest = 16;
    constexpr std::int32_t most = 1 << 20;
    const std::int32_t room = std::min(most, INT32_MAX - count);
    return std::clamp(count / 16, std::min(fewest, room), room);
}

const std::uint8_t* LineTable::packed_data(const Line* line) const {
    const std::int32_t length = packed_length(line);
    if (length == 0) return nullptr;
    if (source_ != nullptr) return source_->bytes_at(packed_offset(line), length);
    return file_ + packed_offset(line);
}

LineBytes LineTable::bytes(std::int32_t index) const {
    const Line* entry_line = entries_[entry(index)];
    if (is_packed(entry_line)) {
        const std::int32_t length = packed_length(entry_line);
        const std::uint8_t* data = packed_data(entry_line);
        return {data, data, length, length};
    }
    const Line& line = *entry_line;
    if (index != line_gap_.line) return {line.data, line.data, line.length, line.length};
    // Offsets stay those of the text: with the gap at 5 and 100 bytes wide, byte 5 is read from
    // data[105].
    return {line.data, line.data + line_gap_.size, line_gap_.at, line.length};
}

Line LineTable::peek(std::int32_t index) const {
    const Line* line = entries_[entry(index)];
    if (!is_packed(line)) return *line;
    return Line{const_cast<std::uint8_t*>(packed_data(line)), nullptr, nullptr, 0, packed_length(line)};
}

// A record of a line read from the file on demand owns a copy of its bytes,
// as the cache may let the piece they lie in go.
Line* LineTable::record(std::int32_t at) const {
    Line* line = entries_[at];
    if (!is_packed(line)) return line;
    const std::int32_t length = packed_length(line);
    Line filled{const_cast<std::uint8_t*>(packed_data(line)), nullptr, nullptr, 0, length};
    Line* slot = pool_ != nullptr ? pool_->alloc_line_slot() : nullptr;
    if (slot != nullptr && source_ != nullptr && length > 0) {
        auto* copy = static_cast<std::uint8_t*>(pool_->heap().allocate(static_cast<std::size_t>(length)));
        if (copy == nullptr) {
            // The slot arrives uninitialised and its release frees own_buffer, so the pointer must
            // be null first.
            slot->own_buffer = nullptr;
            pool_->release_line_slot(slot);
            slot = nullptr;
        } else {
            std::memcpy(copy, filled.data, static_cast<std::size_t>(length));
            filled = Line{copy, copy, nullptr, length, length};
        }
    }
    if (slot == nullptr) {
        // The entry stays packed, so a later call can still make a real record.
        scratch_ = filled;
        return &scratch_;
    }
    *slot = filled;
    entries_[at] = slot;
    return slot;
}

bool LineTable::hold(std::int32_t index) const {
    const std::int32_t at = entry(index);
    return !is_packed(entries_[at]) || record(at) != &scratch_;
}

void LineTable::release(std::int32_t index, LinePool& pool) const {
    Line* line = entries_[entry(index)];
    if (!is_packed(line)) pool.release_line_slot(line);
}

void LineTable::close_line_gap() {
    if (line_gap_.line < 0) return;
    Line& line = *entries_[entry(line_gap_.line)];
    const std::int32_t at = line_gap_.at;
    const std::int32_t tail = line.length - at;
    if (at <= tail) {
        if (at > 0) std::memmove(line.data + line_gap_.size, line.data, static_cast<std::size_t>(at));
        // With 3 bytes before the gap and 7 after, the 3 move up and data then starts past
        // own_buffer, which remains the block to free.
        line.data += line_gap_.size;
    } else {
        std::memmove(line.data + at, line.data + at + line_gap_.size, static_cast<std::size_t>(tail));
    }
    line_gap_ = {};
}

// With 10 lines in 14 slots and the gap at 6, moving it to 4 carries slots 4 and 5 to 8 and 9.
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
    close_line_gap();
    move_gap(index);
    gap_start_ += n;
    count_ += n;
}

// Only the gap's bounds swallow the removed entries, so their records must be released beforehand.
void LineTable::close(std::int32_t index, std::int32_t n) {
    close_line_gap();
    move_gap(index + n);
    gap_start_ = index;
    count_ -= n;
}

Line** LineTable::move_to(Line** entries, std::int32_t capacity) {
    close_line_gap();
    Line** old = entries_;
    const std::int32_t gap = capacity_ - count_;
    if (gap_start_ > 0) std::memcpy(entries, old, sizeof(Line*) * static_cast<std::size_t>(gap_start_));
    if (count_ > gap_start_) {
        std::memcpy(entries + gap_start_, old + gap_start_ + gap,
                    sizeof(Line*) * static_cast<std::size_t>(count_ - gap_start_));
    }
    entries_ = entries;
    capacity_ = capacity;
    // The gap now follows the last line, so `capacity` must be at least the line count.
    gap_start_ = count_;
    return old;
}

}  // namespace lumaret
