// The document's edit calls: every change of its bytes is made here.
#include <algorithm>
#include <cstring>

#include "document/document.h"
#include "document/positions.h"

namespace lumaret {
namespace {

constexpr std::int64_t max_length = INT32_MAX;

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
    removes_ = inserts_ = false;
    breaks_ = 0;
}

bool Document::prepare_remove(BytePos from, BytePos to, Replacement& replacement) {
    replacement.release();
    replacement.document_ = this;
    replacement.from_ = from;
    replacement.to_ = to;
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
    if (!(from == to) && !plan_removal(replacement)) return false;
    return plan_insertion(replacement);
}

bool Document::plan_removal(Replacement& r) {
    r.removes_ = true;
    const std::int64_t length = std::int64_t{r.from_.offset} + lines_[r.to_.line]->length - r.to_.offset;
    if (length > max_length) return false;
    r.new_length_ = static_cast<std::int32_t>(length);
    r.capacity_ = rounded_capacity(length);
    if (lines_[r.from_.line]->capacity < r.capacity_) {
        r.buffer_ = static_cast<std::uint8_t*>(heap_->allocate(static_cast<std::size_t>(r.capacity_)));
        if (r.buffer_ == nullptr) return false;
    }
    return true;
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
    bool reserved = true;
    Line* last = nullptr;
    for (std::int32_t i = 0; reserved && i <= r.breaks_; ++i) {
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
    if (r.removes_) remove(r, tab_size);
    const BytePos end = r.inserts_ ? insert(r, tab_size) : r.from_;
    r.release();
    return end;
}

void Document::remove(Replacement& r, std::int32_t tab_size) {
    const std::int32_t S = r.from_.line;
    const std::int32_t E = r.to_.line;
    const std::int32_t j = r.from_.offset;
    const std::int32_t l = r.to_.offset;
    Line& start = *lines_[S];
    const Line& end = *lines_[E];
    const std::int32_t tail = end.length - l;
    if (r.buffer_ != nullptr) {
        if (j > 0) std::memcpy(r.buffer_, start.data, static_cast<std::size_t>(j));
        if (tail > 0) std::memcpy(r.buffer_ + j, end.data + l, static_cast<std::size_t>(tail));
        heap_->release(start.own_buffer);
        start.own_buffer = start.data = r.buffer_;
        start.capacity = r.capacity_;
        r.buffer_ = nullptr;
    } else if (tail > 0) {
        std::memmove(start.data + j, end.data + l, static_cast<std::size_t>(tail));
    }
    start.length = r.new_length_;
    widen_for(start, tab_size);
    if (E > S) {
        for (std::int32_t i = S + 1; i <= E; ++i) pool_.release_line_slot(lines_[i]);
        lines_.close(S + 1, E - S);
        tell([S](DocumentObserver& observer) { observer.lines_moved(S); });
    }
    const std::int32_t column = column_of_offset(lines_, tab_size, j, S);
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
    for (std::int32_t index = 0; index <= r.breaks_; ++index) {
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
            if (old_line->length > k) {
                std::memcpy(line->data + filled, old_line->data + k, static_cast<std::size_t>(old_line->length - k));
            }
        }
        lines_.set(L + index, line);
        widen_for(*line, tab_size);
        Line* next = line->next;
        line->next = nullptr;
        line = next;
    }
    r.first_ = nullptr;
    pool_.release_line_slot(old_line);
    if (r.breaks_ > 0) tell([L](DocumentObserver& observer) { observer.lines_moved(L); });
    const std::int32_t column = column_of_offset(lines_, tab_size, k, L);
    tell([L, column](DocumentObserver& observer) { observer.line_changed(L, column); });
    tell([](DocumentObserver& observer) { observer.extent_changed(); });
    return {end_offset, L + r.breaks_};
}

void Document::widen_for(const Line& line, std::int32_t tab_size) {
    raise_column_extent(visual_width(line.data, text_length(line), tab_size));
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
