#include "document/document.h"

#include <algorithm>

namespace lumaret {

DocumentObserver::DocumentObserver(Document& document) : document_(&document) { document.add_observer(*this); }

DocumentObserver::~DocumentObserver() {
    if (document_ != nullptr) document_->remove_observer(*this);
}

DocumentParts::~DocumentParts() {
    heap_.release(table.entries());
    heap_.release_block(buffer, buffer_size);
}

Line* DocumentParts::append_line(std::uint8_t* data, std::int32_t length) {
    Line* line = pool.alloc_line_slot();
    if (line == nullptr) return nullptr;
    *line = Line{data, nullptr, nullptr, 0, length};
    ++count;
    return line;
}

bool DocumentParts::build_table() {
    const std::int32_t capacity = count + spare_line_entries(count);
    auto** lines = static_cast<Line**>(heap_.allocate(sizeof(Line*) * static_cast<std::size_t>(capacity)));
    if (lines == nullptr) return false;
    pool.list_slots_in_order(lines, count);
    table = LineTable{lines, count, capacity};
    return true;
}

Document::~Document() {
    clear();
    // An observer outliving the document has nothing left to leave.
    for (DocumentObserver* observer = observers_; observer != nullptr; observer = observer->next_) {
        observer->document_ = nullptr;
    }
}

void Document::clear() {
    for (std::int32_t i = 0; i < lines_.count(); ++i) heap_->release(lines_.with_gap(i)->own_buffer);
    heap_->release(lines_.entries());
    heap_->release_block(loaded_file_buffer_, loaded_file_size_);
    pool_.release_all();
    free_history(*heap_, history_);
    lines_ = LineTable{};
    loaded_file_buffer_ = nullptr;
    loaded_file_size_ = 0;
    column_extent_ = 0;
    extent_untold_ = false;
    modified_ = false;
    columns_.clear();
}

void Document::install(DocumentParts& parts) {
    clear();
    pool_.swap(parts.pool);
    lines_ = parts.table;
    loaded_file_buffer_ = parts.buffer;
    loaded_file_size_ = parts.buffer_size;
    column_extent_ = parts.column_extent;
    parts.table = LineTable{};
    parts.buffer = nullptr;
    parts.buffer_size = 0;
    parts.count = 0;
}

void Document::add_observer(DocumentObserver& observer) {
    observer.next_ = observers_;
    observers_ = &observer;
}

void Document::remove_observer(DocumentObserver& observer) {
    for (DocumentObserver** link = &observers_; *link != nullptr; link = &(*link)->next_) {
        if (*link == &observer) {
            *link = observer.next_;
            return;
        }
    }
}

void Document::raise_column_extent(std::int64_t widest) {
    if (widest + 1 > column_extent_)
        column_extent_ = static_cast<std::int32_t>(std::min<std::int64_t>(widest + 1, INT32_MAX));
}

void Document::tell_extent(std::int32_t lines_before, std::int32_t extent_before) {
    if (!extent_untold_ && lines_.count() == lines_before && column_extent_ == extent_before) return;
    extent_untold_ = false;
    tell([](DocumentObserver& observer) { observer.extent_changed(); });
}

void Document::set_modified(bool now_modified) {
    if (modified_ == now_modified) return;
    modified_ = now_modified;
    tell([](DocumentObserver& observer) { observer.modified_changed(); });
}

}  // namespace lumaret
