// The long-line buffer policy: an edit inside one long line is made in that
// line's own buffer, in its line gap or by moving the bytes on the shorter
// side into the room kept around them, and breaking a long line keeps the
// longer part where it lies.
#include <cstdlib>
#include <cstring>

#include "document/long_line_buffer.h"

namespace lumaret {

using namespace long_line_buffer;

// An edit inside a long line is made in its line gap when the gap can take it
// and moving the gap costs less than closing it and moving a side. Otherwise
// it is made in the line's buffer when the side it moves has room, or the
// line moves to a new buffer with room on both sides. A line still inside
// the loaded file always moves, as the file is never written.
bool Document::plan_in_line(Replacement& r) {
    r.in_line_ = true;
    const std::int32_t index = r.from_.line;
    const Line& line = *lines_.with_gap(index);
    const std::int64_t removed = r.to_.offset - r.from_.offset;
    const std::int64_t growth = std::int64_t{r.count_} - removed;
    const std::int64_t length = line.length + growth;
    if (length > max_length) return false;
    r.new_length_ = static_cast<std::int32_t>(length);
    const std::int64_t shorter_side = std::min<std::int64_t>(r.from_.offset, line.length - r.to_.offset);
    const LineGap gap = lines_.line_gap();
    if (gap.line == index) {
        const std::int64_t move = std::abs(std::int64_t{r.from_.offset} - gap.at);
        const std::int64_t closing = std::min(gap.at, line.length - gap.at);
        if (gap.size + removed >= r.count_ && move <= closing + shorter_side) {
            r.at_gap_ = true;
            return true;
        }
        lines_.close_line_gap();
    } else if (gap.line >= 0 && shorter_side >= gap_worth) {
        // This edit opens a gap of its own.
        lines_.close_line_gap();
    }
    if (line.own_buffer != nullptr) {
        const bool head_moves = r.from_.offset < line.length - r.to_.offset;
        if (growth <= 0 || (head_moves ? room_before(line) : room_after(line)) >= growth) return true;
        if ((head_moves ? room_after(line) : room_before(line)) >= growth) return true;
    }
    const std::int64_t capacity = std::min(length + room_for(length), max_length);
    r.buffer_ = static_cast<std::uint8_t*>(heap_->allocate(static_cast<std::size_t>(capacity)));
    if (r.buffer_ == nullptr) return false;
    r.capacity_ = static_cast<std::int32_t>(capacity);
    return true;
}

// Makes an edit planned by plan_in_line; the line keeps its slot.
void Document::edit_in_line(Replacement& r, std::int32_t tab_size) {
    const std::int32_t index = r.from_.line;
    Line& line = *lines_.with_gap(index);
    const std::int32_t head = r.from_.offset;
    if (r.at_gap_ && lines_.line_gap().line == index) {
        edit_at_gap(r);
    } else {
        // A gap planned on may have been closed by an observer reading the
        // line whole. Closing gave all of the gap to the room on one side,
        // and the gap could take the edit, so that side has room for it.
        if (lines_.line_gap().line == index) lines_.close_line_gap();
        const std::int32_t tail = line.length - r.to_.offset;
        const std::int64_t growth = std::int64_t{r.new_length_} - line.length;
        const bool opens_gap = std::min(head, tail) >= gap_worth && lines_.line_gap().line < 0;
        std::int64_t gap = 0;
        if (r.buffer_ != nullptr) {
            const std::int64_t spare = r.capacity_ - r.new_length_;
            gap = opens_gap ? std::min(spare / 2, gap_most) : 0;
            std::uint8_t* data = r.buffer_ + (spare - gap) / 2;
            if (head > 0) std::memcpy(data, line.data, static_cast<std::size_t>(head));
            if (tail > 0) {
                std::memcpy(data + head + r.count_ + gap, line.data + r.to_.offset, static_cast<std::size_t>(tail));
            }
            heap_->release(line.own_buffer);
            line.own_buffer = r.buffer_;
            line.data = data;
            line.capacity = r.capacity_;
            r.buffer_ = nullptr;
        } else {
            // The head moves when it is the shorter side and has room to, or
            // when the tail has none; a gap takes some of the rest of that room.
            const bool head_shorter = head < tail;
            const bool head_moves =
                growth <= 0 ? head_shorter : (head_shorter ? room_before(line) >= growth : room_after(line) < growth);
            if (head_moves) {
                gap = opens_gap ? std::min(room_before(line) - growth, gap_most) : 0;
                std::uint8_t* data = line.data - growth - gap;
                if (head > 0) std::memmove(data, line.data, static_cast<std::size_t>(head));
                line.data = data;
            } else {
                gap = opens_gap ? std::min(room_after(line) - growth, gap_most) : 0;
                if (tail > 0) {
                    std::memmove(line.data + head + r.count_ + gap, line.data + r.to_.offset,
                                 static_cast<std::size_t>(tail));
                }
            }
        }
        if (r.count_ > 0) std::memcpy(line.data + head, r.bytes_, static_cast<std::size_t>(r.count_));
        line.length = r.new_length_;
        if (gap > 0) lines_.set_line_gap({index, head + r.count_, static_cast<std::int32_t>(gap)});
    }
    // Taking bytes out never widens a line: every later byte keeps its
    // column or moves left. An empty replacement widens for its line as any
    // other line's does.
    if (r.count_ > 0 || r.from_ == r.to_) widen_for(index, tab_size);
    const std::int32_t column = columns_.column_of_offset(tab_size, head, index);
    tell([index, column](DocumentObserver& observer) { observer.line_changed(index, column); });
}

// Moves the gap to the edit, which costs the bytes between, takes the removed
// bytes into it and writes the inserted ones at its start.
void Document::edit_at_gap(Replacement& r) {
    const std::int32_t index = r.from_.line;
    Line& line = *lines_.with_gap(index);
    LineGap gap = lines_.line_gap();
    std::uint8_t* data = line.data;
    const std::int32_t from = r.from_.offset;
    if (from < gap.at) {
        std::memmove(data + from + gap.size, data + from, static_cast<std::size_t>(gap.at - from));
    } else if (from > gap.at) {
        std::memmove(data + gap.at, data + gap.at + gap.size, static_cast<std::size_t>(from - gap.at));
    }
    gap.size += r.to_.offset - from - r.count_;
    if (r.count_ > 0) std::memcpy(data + from, r.bytes_, static_cast<std::size_t>(r.count_));
    gap.at = from + r.count_;
    line.length = r.new_length_;
    lines_.set_line_gap(gap.size > 0 ? gap : LineGap{});
}

// Which of the lines that breaking a long line makes keeps the old line's
// slot and bytes, so that only the shorter side is copied: the part after
// the break when the bytes end with their LF, as it then starts with the old
// line's bytes (and a line inside the loaded file can go on pointing there),
// or else the part before it when the line's own buffer has room for what is
// put after it. -1 when every line is new.
std::int32_t Document::kept_line(const Replacement& r, std::int64_t first_length) const {
    const Line& line = *lines_[r.from_.line];
    if (r.removes_ || r.breaks_ == 0 || line.length < long_line_bytes) return -1;
    const std::int32_t head = r.from_.offset;
    const bool head_shorter = head <= line.length - head;
    if (r.bytes_[r.count_ - 1] == byte_lf && (head_shorter || line.own_buffer == nullptr)) return r.breaks_;
    if (line.own_buffer != nullptr && !head_shorter && line.capacity - room_before(line) >= first_length) return 0;
    return -1;
}

}  // namespace lumaret
