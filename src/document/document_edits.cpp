// The document's edit calls: every change of its bytes is made here.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "document/document.h"
#include "document/positions.h"

namespace lumaret {
namespace {

constexpr std::int64_t max_length = INT32_MAX;

constexpr std::int64_t long_line_bytes = Document::long_line_bytes;
// The room a long line's new buffer keeps: an eighth of its length, at most
// 64 MiB, so its memory stays within a small factor of its bytes.
constexpr std::int64_t max_room = std::int64_t{64} << 20;

std::int64_t room_for(std::int64_t length) { return std::min(length / 8, max_room); }

// An edit this far from both ends of its line leaves a line gap behind: the
// next keys there then move no bytes, while nearer an end moving the shorter
// side costs as little and leaves the line in one piece for its readers.
constexpr std::int64_t gap_worth = 65536;
// A gap takes at most this much of the room a side moves into: enough for a
// long run of typing, while every byte of it is memory touched for the first
// time, which costs page faults (a 6 MiB gap made the first key 20 ms).
constexpr std::int64_t gap_most = std::int64_t{1} << 20;

// The room before and after a line's bytes inside its own buffer.
std::int64_t room_before(const Line& line) { return line.own_buffer != nullptr ? line.data - line.own_buffer : 0; }
std::int64_t room_after(const Line& line) {
    return line.own_buffer != nullptr ? line.capacity - room_before(line) - line.length : 0;
}

// The smallest power of two not below n (0 for 0); n itself when that power
// would not fit a line's 32-bit capacity.
std::int32_t rounded_capacity(std::int64_t n) {
    if (n <= 0) return 0;
    std::int64_t p = 1;
    while (p < n) p <<= 1;
    return static_cast<std::int32_t>(p > max_length ? n : p);
}

// The length of each LF-ended segment of the bytes and of what follows the last LF.
void segment_lengths(const std::uint8_t* bytes, std::int32_t count, std::int64_t* lengths) {
    std::int32_t segment = 0;
    std::int64_t segment_start = 0;
    for (std::int32_t i = 0; i <= count; ++i) {
        if (i == count || bytes[i] == byte_lf) {
            lengths[segment++] = (i < count ? i + 1 : i) - segment_start;
            segment_start = i + 1;
        }
    }
}

}  // namespace

void Document::Replacement::release() {
    if (document_ == nullptr) return;
    for (Line* line = first_; line != nullptr;) {
        Line* next = line->next;
        document_->pool_.release_line_slot(line);
        line = next;
    }
    document_->heap_->release(grown_lines_);
    document_->heap_->release(buffer_);
    first_ = nullptr;
    grown_lines_ = nullptr;
    buffer_ = nullptr;
    document_ = nullptr;
    removes_ = inserts_ = replaces_ = in_line_ = at_gap_ = keeps_end_ = false;
    breaks_ = 0;
    kept_ = -1;
}

bool Document::prepare_remove(BytePos from, BytePos to, Replacement& replacement) {
    replacement.release();
    replacement.document_ = this;
    replacement.from_ = from;
    replacement.to_ = to;
    if (stays_in_line(replacement)) return plan_in_line(replacement);
    return plan_removal(replacement);
}

bool Document::prepare_replace(BytePos from, BytePos to, const std::uint8_t* bytes, std::int32_t count,
                               Replacement& replacement) {
    replacement.release();
    replacement.document_ = this;
    replacement.from_ = from;
    replacement.to_ = to;
    replacement.bytes_ = bytes;
    replacement.count_ = count;
    replacement.replaces_ = true;
    if (stays_in_line(replacement)) return plan_in_line(replacement);
    if (!(from == to) && !plan_removal(replacement)) return false;
    // Without bytes to put in it is a removal, which can keep a long line in
    // place. An empty replacement still rewrites its line, widening the
    // extent for it as indenting a line at a time does.
    return (count == 0 && !(from == to)) || plan_insertion(replacement);
}

bool Document::stays_in_line(const Replacement& r) const {
    if (r.from_.line != r.to_.line || lines_.length(r.from_.line) < long_line_bytes) return false;
    return r.count_ == 0 || std::memchr(r.bytes_, byte_lf, static_cast<std::size_t>(r.count_)) == nullptr;
}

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
    if (r.replaces_) tell([](DocumentObserver& observer) { observer.extent_changed(); });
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

// A removal that joins lines keeps the last line's slot and bytes when its
// tail is long, its buffer has room before the tail for the head (a line
// inside the loaded file only for no head, as the file is never written), and
// it is the longer part or the first line cannot take it: undoing Enter in a
// long line then moves no long bytes. Otherwise the first line keeps its
// slot, changed in place when its buffer holds the new length past its
// bytes' start; a long result moves to a buffer with room around its bytes,
// a short one to one of the smallest power of two not below its length.
bool Document::plan_removal(Replacement& r) {
    r.removes_ = true;
    const Line& start = *lines_[r.from_.line];
    const Line& end = *lines_[r.to_.line];
    const std::int64_t head = r.from_.offset;
    const std::int64_t tail = end.length - r.to_.offset;
    const std::int64_t length = head + tail;
    if (length > max_length) return false;
    r.new_length_ = static_cast<std::int32_t>(length);
    const std::int64_t usable = start.own_buffer != nullptr ? start.capacity - room_before(start) : 0;
    const bool long_result = length >= long_line_bytes;
    r.capacity_ = long_result ? static_cast<std::int32_t>(std::min(length + room_for(length), max_length))
                              : rounded_capacity(length);
    const bool start_holds = usable >= length && (long_result || start.capacity >= r.capacity_);
    const bool end_holds = r.from_.line != r.to_.line && tail >= long_line_bytes &&
                           (end.own_buffer != nullptr ? room_before(end) + r.to_.offset >= head : head == 0);
    if (end_holds && (tail > head || !start_holds)) {
        r.keeps_end_ = true;
        return true;
    }
    if (start_holds) return true;
    r.buffer_ = static_cast<std::uint8_t*>(heap_->allocate(static_cast<std::size_t>(r.capacity_)));
    return r.buffer_ != nullptr;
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

// Takes the lines that putting the bytes at `from` makes, in place of what
// the removal takes, and a bigger lines array when they outgrow it.
bool Document::plan_insertion(Replacement& r) {
    r.inserts_ = true;
    for (std::int32_t i = 0; i < r.count_; ++i) r.breaks_ += r.bytes_[i] == byte_lf;
    // What of the old line stays before and after the bytes.
    const std::int64_t tail =
        r.removes_ ? lines_[r.to_.line]->length - r.to_.offset : lines_[r.from_.line]->length - r.from_.offset;
    const std::int64_t new_count = std::int64_t{lines_.count()} - (r.to_.line - r.from_.line) + r.breaks_;
    if (new_count > max_length) return false;
    auto* lengths =
        static_cast<std::int64_t*>(heap_->allocate(sizeof(std::int64_t) * (static_cast<std::size_t>(r.breaks_) + 1)));
    if (lengths == nullptr) return false;
    segment_lengths(r.bytes_, r.count_, lengths);
    lengths[0] += r.from_.offset;
    lengths[r.breaks_] += tail;
    r.kept_ = kept_line(r, lengths[0]);
    bool reserved = true;
    Line* last = nullptr;
    for (std::int32_t i = 0; reserved && i <= r.breaks_; ++i) {
        if (i == r.kept_) continue;
        Line* line = take_line(lengths[i]);
        reserved = line != nullptr;
        if (reserved) (last != nullptr ? last->next : r.first_) = line;
        last = line;
    }
    if (reserved && r.breaks_ > lines_.free_entries()) {
        const auto count = static_cast<std::int32_t>(new_count);
        r.grown_capacity_ = count + spare_line_entries(count);
        r.grown_lines_ =
            static_cast<Line**>(heap_->allocate(sizeof(Line*) * static_cast<std::size_t>(r.grown_capacity_)));
        reserved = r.grown_lines_ != nullptr;
    }
    heap_->release(lengths);
    return reserved;
}

BytePos Document::replace(Replacement& r, std::int32_t tab_size) {
    const TextChange change{r.from_, r.to_, r.bytes_, r.count_};
    tell([&](DocumentObserver& observer) { observer.text_changing(*this, change); });
    if (r.in_line_) {
        edit_in_line(r, tab_size);
        const BytePos end{r.from_.offset + r.count_, r.from_.line};
        r.release();
        return end;
    }
    if (r.removes_) remove(r, tab_size);
    // The removal asked the columns of the line as it left it; to them the
    // insertion is a change of its own.
    if (r.removes_ && r.inserts_) columns_.text_changing(*this, TextChange{r.from_, r.from_, r.bytes_, r.count_});
    const BytePos end = r.inserts_ ? insert(r, tab_size) : r.from_;
    if (r.replaces_ && !r.inserts_) tell([](DocumentObserver& observer) { observer.extent_changed(); });
    r.release();
    return end;
}

void Document::remove(Replacement& r, std::int32_t tab_size) {
    const std::int32_t S = r.from_.line;
    const std::int32_t E = r.to_.line;
    const std::int32_t j = r.from_.offset;
    const std::int32_t l = r.to_.offset;
    Line* start = lines_[S];
    Line* end = lines_[E];
    const std::int32_t tail = end->length - l;
    Line* kept = start;
    if (r.keeps_end_) {
        end->data += l - j;
        if (j > 0) std::memcpy(end->data, start->data, static_cast<std::size_t>(j));
        kept = end;
        lines_.set(S, end);
        lines_.set(E, start);
    } else if (r.buffer_ != nullptr) {
        std::uint8_t* data = r.buffer_ + (r.new_length_ >= long_line_bytes ? (r.capacity_ - r.new_length_) / 2 : 0);
        if (j > 0) std::memcpy(data, start->data, static_cast<std::size_t>(j));
        if (tail > 0) std::memcpy(data + j, end->data + l, static_cast<std::size_t>(tail));
        heap_->release(start->own_buffer);
        start->own_buffer = r.buffer_;
        start->data = data;
        start->capacity = r.capacity_;
        r.buffer_ = nullptr;
    } else if (tail > 0) {
        std::memmove(start->data + j, end->data + l, static_cast<std::size_t>(tail));
    }
    kept->length = r.new_length_;
    widen_for(S, tab_size);
    if (E > S) {
        for (std::int32_t i = S + 1; i <= E; ++i) pool_.release_line_slot(lines_[i]);
        lines_.close(S + 1, E - S);
        tell([S](DocumentObserver& observer) { observer.lines_moved(S); });
    }
    const std::int32_t column = columns_.column_of_offset(tab_size, j, S);
    tell([S, column](DocumentObserver& observer) { observer.line_changed(S, column); });
}

// Fills the new lines from the old line's head, the segments and the old
// line's tail, and puts them in its place; returns the position after the
// bytes.
BytePos Document::insert(Replacement& r, std::int32_t tab_size) {
    const std::int32_t L = r.from_.line;
    const std::int32_t k = r.from_.offset;
    Line* old_line = lines_[L];
    if (r.grown_lines_ != nullptr) {
        heap_->release(lines_.move_to(r.grown_lines_, r.grown_capacity_));
        r.grown_lines_ = nullptr;
    }
    lines_.open(L + 1, r.breaks_);
    std::int32_t end_offset = 0;
    std::int32_t from = 0;
    Line* line = r.first_;
    const std::int32_t tail = old_line->length - k;
    if (r.kept_ == 0 && tail > 0) {
        // The old line's buffer keeps its head, so its tail goes first.
        Line* last = line;
        while (last->next != nullptr) last = last->next;
        std::memcpy(last->data + last->length - tail, old_line->data + k, static_cast<std::size_t>(tail));
    }
    for (std::int32_t index = 0; index <= r.breaks_; ++index) {
        if (index == r.kept_) {
            std::int32_t stop = from;
            while (stop < r.count_ && r.bytes_[stop] != byte_lf) ++stop;
            if (stop < r.count_) ++stop;
            if (index == 0) {
                std::memcpy(old_line->data + k, r.bytes_, static_cast<std::size_t>(stop));
                old_line->length = k + stop;
                // The head only widens when text comes before the break.
                if (stop > 2 || (stop == 2 && r.bytes_[0] != byte_cr)) widen_for(L, tab_size);
            } else {
                // After the break the old bytes start at column 0 instead of
                // further right, so they are no wider than the old line.
                old_line->data += k;
                old_line->length = tail;
            }
            from = stop;
            lines_.set(L + index, old_line);
            continue;
        }
        std::int32_t filled = 0;
        if (index == 0 && k > 0) {
            std::memcpy(line->data, old_line->data, static_cast<std::size_t>(k));
            filled = k;
        }
        std::int32_t stop = from;
        while (stop < r.count_ && r.bytes_[stop] != byte_lf) ++stop;
        if (stop < r.count_) ++stop;
        if (stop > from) std::memcpy(line->data + filled, r.bytes_ + from, static_cast<std::size_t>(stop - from));
        filled += stop - from;
        from = stop;
        if (index == r.breaks_) {
            end_offset = filled;
            if (r.kept_ != 0 && old_line->length > k) {
                std::memcpy(line->data + filled, old_line->data + k, static_cast<std::size_t>(old_line->length - k));
            }
        }
        lines_.set(L + index, line);
        widen_for(L + index, tab_size);
        Line* next = line->next;
        line->next = nullptr;
        line = next;
    }
    r.first_ = nullptr;
    if (r.kept_ < 0) pool_.release_line_slot(old_line);
    if (r.breaks_ > 0) tell([L](DocumentObserver& observer) { observer.lines_moved(L); });
    const std::int32_t column = columns_.column_of_offset(tab_size, k, L);
    tell([L, column](DocumentObserver& observer) { observer.line_changed(L, column); });
    tell([](DocumentObserver& observer) { observer.extent_changed(); });
    return {end_offset, L + r.breaks_};
}

void Document::widen_for(std::int32_t line, std::int32_t tab_size) {
    raise_column_extent(columns_.line_width(tab_size, line));
}

Line* Document::take_line(std::int64_t length) {
    if (length > max_length) return nullptr;
    Line* slot = pool_.alloc_line_slot();
    if (slot == nullptr) return nullptr;
    *slot = Line{nullptr, nullptr, nullptr, 0, 0};
    // A line emptied by an edit holds no buffer.
    if (length == 0) return slot;
    slot->own_buffer = static_cast<std::uint8_t*>(heap_->allocate(static_cast<std::size_t>(length)));
    if (slot->own_buffer == nullptr) {
        pool_.release_line_slot(slot);
        return nullptr;
    }
    slot->data = slot->own_buffer;
    slot->capacity = slot->length = static_cast<std::int32_t>(length);
    return slot;
}

void Document::release_lines(std::vector<RewrittenLine>& lines) {
    for (const RewrittenLine& line : lines) pool_.release_line_slot(line.slot);
    lines.clear();
}

void Document::rewrite_lines(const std::vector<RewrittenLine>& lines) {
    for (const RewrittenLine& line : lines) {
        const Line& old = *lines_[line.index];
        const TextChange change{{0, line.index}, {old.length, line.index}, line.slot->data, line.slot->length};
        tell([&](DocumentObserver& observer) { observer.text_changing(*this, change); });
        pool_.release_line_slot(lines_[line.index]);
        lines_.set(line.index, line.slot);
    }
}

void Document::lines_rewritten(std::int64_t widest) {
    raise_column_extent(widest);
    tell([](DocumentObserver& observer) {
        observer.all_lines_changed();
        observer.extent_changed();
    });
    set_modified(true);
}

}  // namespace lumaret
