// The document's edit calls: every change of its bytes is made here.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "document/document.h"
#include "document/long_line_buffer.h"
#include "document/positions.h"

namespace lumaret {

using namespace long_line_buffer;

namespace {

// The smallest power of two not below n (0 for 0); n itself when that power
// would not fit a line's 32-bit capacity.
std::int32_t rounded_capacity(std::int64_t n) {
    if (n <= 0) return 0;
    std::int64_t p = 1;
    while (p < n) p <<= 1;
    return static_cast<std::int32_t>(p > max_length ? n : p);
}

// Where the segment of the bytes that starts at `from` ends: after its LF,
// or at the end of the bytes when no LF follows.
std::int32_t segment_end(const std::uint8_t* bytes, std::int32_t count, std::int32_t from) {
    const void* lf =
        from < count ? std::memchr(bytes + from, byte_lf, static_cast<std::size_t>(count - from)) : nullptr;
    return lf == nullptr ? count : static_cast<std::int32_t>(static_cast<const std::uint8_t*>(lf) - bytes) + 1;
}

// The length of each LF-ended segment of the bytes and of what follows the
// last LF: `breaks` + 1 of them.
void segment_lengths(const std::uint8_t* bytes, std::int32_t count, std::int32_t breaks, std::int64_t* lengths) {
    std::int32_t start = 0;
    for (std::int32_t segment = 0; segment <= breaks; ++segment) {
        const std::int32_t end = segment_end(bytes, count, start);
        lengths[segment] = end - start;
        start = end;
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
    if (!hold_ends(replacement)) return false;
    const bool planned = stays_in_line(replacement) ? plan_in_line(replacement) : plan_removal(replacement);
    return planned && make_room_for(replacement);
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
    if (!hold_ends(replacement)) return false;
    if (stays_in_line(replacement)) return plan_in_line(replacement) && make_room_for(replacement);
    if (!(from == to) && !plan_removal(replacement)) return false;
    // Without bytes to put in it is a removal, which can keep a long line in
    // place. An empty replacement still rewrites its line, widening the
    // extent for it as indenting a line at a time does.
    if (!(count == 0 && !(from == to)) && !plan_insertion(replacement)) return false;
    return make_room_for(replacement);
}

// The observers' part of the plan; a replacement they find no room for is
// given back.
bool Document::make_room_for(Replacement& r) {
    ChangeRoom room;
    room.add(byte_count(lines_, r.from_, r.to_), r.count_);
    if (observers_make_room(room)) return true;
    r.release();
    return false;
}

bool Document::observers_make_room(const ChangeRoom& room) const {
    for (DocumentObserver* observer = observers_; observer != nullptr; observer = observer->next_) {
        if (!observer->make_room(*this, room)) return false;
    }
    return true;
}

// The lines at both ends of an edit keep bytes of theirs, so they need
// records before anything that cannot fail begins; the lines between only go.
bool Document::hold_ends(const Replacement& r) const { return lines_.hold(r.from_.line) && lines_.hold(r.to_.line); }

bool Document::stays_in_line(const Replacement& r) const {
    if (r.from_.line != r.to_.line || lines_.length(r.from_.line) < long_line_bytes) return false;
    return r.count_ == 0 || std::memchr(r.bytes_, byte_lf, static_cast<std::size_t>(r.count_)) == nullptr;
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
    segment_lengths(r.bytes_, r.count_, r.breaks_, lengths);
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

// Only a replacement tells of the extent; a removal leaves that to the next.
BytePos Document::replace(Replacement& r) {
    const std::int32_t tab_size = *tab_size_;
    const std::int32_t lines_before = lines_.count();
    const std::int32_t extent_before = column_extent_;
    const auto told = [&] {
        if (r.replaces_) {
            tell_extent(lines_before, extent_before);
        } else if (lines_.count() != lines_before || column_extent_ != extent_before) {
            extent_untold_ = true;
        }
    };
    tell_changing(TextChange{r.from_, r.to_, r.bytes_, r.count_});
    if (r.in_line_) {
        edit_in_line(r, tab_size);
        told();
        const BytePos end{r.from_.offset + r.count_, r.from_.line};
        r.release();
        return end;
    }
    if (r.removes_) remove(r, tab_size);
    // The removal asked the columns of the line as it left it; to them the
    // insertion is a change of its own.
    if (r.removes_ && r.inserts_) columns_.text_changing(TextChange{r.from_, r.from_, r.bytes_, r.count_});
    const BytePos end = r.inserts_ ? insert(r, tab_size) : r.from_;
    told();
    r.release();
    return end;
}

void Document::remove(Replacement& r, std::int32_t tab_size) {
    const std::int32_t first_line = r.from_.line;
    const std::int32_t last_line = r.to_.line;
    const std::int32_t head = r.from_.offset;
    const std::int32_t tail_start = r.to_.offset;
    Line* start = lines_[first_line];
    Line* end = lines_[last_line];
    const std::int32_t tail = end->length - tail_start;
    Line* kept = start;
    if (r.keeps_end_) {
        end->data += tail_start - head;
        if (head > 0) std::memcpy(end->data, start->data, static_cast<std::size_t>(head));
        kept = end;
        lines_.set(first_line, end);
        lines_.set(last_line, start);
    } else if (r.buffer_ != nullptr) {
        std::uint8_t* data = r.buffer_ + (r.new_length_ >= long_line_bytes ? (r.capacity_ - r.new_length_) / 2 : 0);
        if (head > 0) std::memcpy(data, start->data, static_cast<std::size_t>(head));
        if (tail > 0) std::memcpy(data + head, end->data + tail_start, static_cast<std::size_t>(tail));
        heap_->release(start->own_buffer);
        start->own_buffer = r.buffer_;
        start->data = data;
        start->capacity = r.capacity_;
        r.buffer_ = nullptr;
    } else if (tail > 0) {
        std::memmove(start->data + head, end->data + tail_start, static_cast<std::size_t>(tail));
    }
    kept->length = r.new_length_;
    widen_for(first_line, tab_size);
    if (last_line > first_line) {
        for (std::int32_t i = first_line + 1; i <= last_line; ++i) lines_.release(i, pool_);
        lines_.close(first_line + 1, last_line - first_line);
        tell([first_line](DocumentObserver& observer) { observer.lines_moved(first_line); });
    }
    const std::int32_t column = columns_.column_of_offset(tab_size, head, first_line);
    tell([first_line, column](DocumentObserver& observer) { observer.line_changed(first_line, column); });
}

// Puts the bytes at `from`: the first new line gets the old line's head and
// the first segment, the last one the last segment and the old line's tail,
// each line between a segment; the line kept_line chose keeps its slot and
// bytes. Returns the position after the bytes.
BytePos Document::insert(Replacement& r, std::int32_t tab_size) {
    const std::int32_t first_line = r.from_.line;
    const std::int32_t head = r.from_.offset;
    Line* old_line = lines_[first_line];
    if (r.grown_lines_ != nullptr) {
        heap_->release(lines_.move_to(r.grown_lines_, r.grown_capacity_));
        r.grown_lines_ = nullptr;
    }
    lines_.open(first_line + 1, r.breaks_);
    if (r.kept_ == 0) put_tail_first(r, *old_line);
    std::int32_t end_offset = 0;
    std::int32_t segment_start = 0;
    Line* line = r.first_;
    for (std::int32_t index = 0; index <= r.breaks_; ++index) {
        const std::int32_t segment_stop = segment_end(r.bytes_, r.count_, segment_start);
        if (index == r.kept_) {
            fill_kept_line(r, *old_line, index, segment_stop, tab_size);
        } else {
            const std::int32_t filled = fill_new_line(r, *old_line, *line, index, segment_start, segment_stop);
            if (index == r.breaks_) end_offset = filled;
            lines_.set(first_line + index, line);
            widen_for(first_line + index, tab_size);
            Line* next = line->next;
            line->next = nullptr;
            line = next;
        }
        segment_start = segment_stop;
    }
    r.first_ = nullptr;
    if (r.kept_ < 0) pool_.release_line_slot(old_line);
    if (r.breaks_ > 0) tell([first_line](DocumentObserver& observer) { observer.lines_moved(first_line); });
    const std::int32_t column = columns_.column_of_offset(tab_size, head, first_line);
    tell([first_line, column](DocumentObserver& observer) { observer.line_changed(first_line, column); });
    return {end_offset, first_line + r.breaks_};
}

// The old line's buffer keeps its head, so its tail goes to the last new
// line before anything is written over it.
void Document::put_tail_first(const Replacement& r, const Line& old_line) {
    const std::int32_t tail = old_line.length - r.from_.offset;
    if (tail <= 0) return;
    Line* last = r.first_;
    while (last->next != nullptr) last = last->next;
    std::memcpy(last->data + last->length - tail, old_line.data + r.from_.offset, static_cast<std::size_t>(tail));
}

// The old line stays in place as new line `index`: the first, followed by
// the first segment, or the last, its tail after the break.
void Document::fill_kept_line(const Replacement& r, Line& old_line, std::int32_t index, std::int32_t segment_stop,
                              std::int32_t tab_size) {
    const std::int32_t head = r.from_.offset;
    if (index == 0) {
        std::memcpy(old_line.data + head, r.bytes_, static_cast<std::size_t>(segment_stop));
        old_line.length = head + segment_stop;
        // The head only widens when text comes before the break.
        if (segment_stop > 2 || (segment_stop == 2 && r.bytes_[0] != byte_cr)) widen_for(r.from_.line, tab_size);
    } else {
        // After the break the old bytes start at column 0 instead of
        // further right, so they are no wider than the old line.
        const std::int32_t tail = old_line.length - head;
        old_line.data += head;
        old_line.length = tail;
    }
    lines_.set(r.from_.line + index, &old_line);
}

// Writes new line `index`: the old line's head on the first, the segment,
// and the old line's tail on the last unless the old line kept its head and
// put it there already. Returns the bytes before that tail.
std::int32_t Document::fill_new_line(const Replacement& r, const Line& old_line, Line& line, std::int32_t index,
                                     std::int32_t segment_start, std::int32_t segment_stop) {
    const std::int32_t head = r.from_.offset;
    std::int32_t filled = 0;
    if (index == 0 && head > 0) {
        std::memcpy(line.data, old_line.data, static_cast<std::size_t>(head));
        filled = head;
    }
    if (segment_stop > segment_start) {
        std::memcpy(line.data + filled, r.bytes_ + segment_start,
                    static_cast<std::size_t>(segment_stop - segment_start));
    }
    filled += segment_stop - segment_start;
    if (index == r.breaks_ && r.kept_ != 0 && old_line.length > head) {
        std::memcpy(line.data + filled, old_line.data + head, static_cast<std::size_t>(old_line.length - head));
    }
    return filled;
}

void Document::widen_for(std::int32_t line, std::int32_t tab_size) {
    raise_column_extent(columns_.line_width(tab_size, line));
}

}  // namespace lumaret
