// The document's edit that puts many lines in place of old ones at once.
#include <algorithm>

#include "document/document.h"
#include "document/long_line_buffer.h"
#include "document/positions.h"

namespace lumaret {

Line* Document::take_line(std::int64_t length) {
    if (length > long_line_buffer::max_length) return nullptr;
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

Line* Document::Rewrite::take(std::int32_t index, std::int64_t length) {
    // The entry comes first, so that a list that cannot grow holds no slot.
    if (!try_allocate([&] { lines_.push_back({index, nullptr}); })) return nullptr;
    Line* slot = document_.take_line(length);
    if (slot == nullptr) {
        lines_.pop_back();
        return nullptr;
    }
    lines_.back().slot = slot;
    return slot;
}

bool Document::Rewrite::make_room() const {
    ChangeRoom room;
    for (const RewrittenLine& line : lines_) room.add(document_.lines_.length(line.index), line.slot->length);
    return document_.observers_make_room(room);
}

void Document::Rewrite::release() {
    for (const RewrittenLine& line : lines_) document_.pool_.release_line_slot(line.slot);
    lines_.clear();
}

// Tells of each line before it goes, puts the new one in and returns the
// widest new line's width.
std::int64_t Document::put_rewritten_lines(Rewrite& batch, std::int32_t tab_size) {
    std::int64_t widest = 0;
    for (const RewrittenLine& line : batch.lines_) {
        widest = std::max(widest, visual_width(line.slot->data, text_length(*line.slot), tab_size));
        tell_changing(
            TextChange{{0, line.index}, {lines_.length(line.index), line.index}, line.slot->data, line.slot->length});
        lines_.release(line.index, pool_);
        lines_.set(line.index, line.slot);
    }
    batch.lines_.clear();
    return widest;
}

void Document::lines_rewritten(Rewrite& batch, std::int64_t widest) {
    const std::int32_t extent_before = column_extent_;
    raise_column_extent(std::max(widest, batch.widest_on_the_way_));
    tell([](DocumentObserver& observer) { observer.all_lines_changed(); });
    tell_extent(lines_.count(), extent_before);
    columns_.clear();
    set_modified(true);
}

}  // namespace lumaret
