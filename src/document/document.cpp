#include "document/document.h"

#include <algorithm>
#include <cstring>

namespace lumaret {

DocumentObserver::DocumentObserver(Document& document) : document_(&document) { document.add_observer(*this); }

DocumentObserver::~DocumentObserver() {
    if (document_ != nullptr) document_->remove_observer(*this);
}

// 16 KiB a block: few enough for 17 M lines, small enough that a short
// file takes little.
struct DocumentParts::EntryBlock {
    static constexpr std::int32_t capacity = 2046;
    EntryBlock* next;
    std::int32_t used;
    Line* entries[capacity];
};

DocumentParts::~DocumentParts() {
    release_entry_blocks();
    table.for_each_record([this](Line* line) { heap_.release(line->own_buffer); });
    heap_.release(table.entries());
    heap_.release_block(buffer, buffer_size);
}

void DocumentParts::release_entry_blocks() {
    for (EntryBlock* block = first_block_; block != nullptr;) {
        EntryBlock* next = block->next;
        heap_.release(block);
        block = next;
    }
    first_block_ = last_block_ = nullptr;
}

bool DocumentParts::append_line(std::uint8_t* data, std::int32_t length) {
    static_assert(sizeof(EntryBlock) == 16384);
    if (last_block_ == nullptr || last_block_->used == EntryBlock::capacity) {
        auto* block = static_cast<EntryBlock*>(heap_.allocate(sizeof(EntryBlock)));
        if (block == nullptr) return false;
        block->next = nullptr;
        block->used = 0;
        (last_block_ != nullptr ? last_block_->next : first_block_) = block;
        last_block_ = block;
    }
    const std::uint64_t offset = data != nullptr ? static_cast<std::uint64_t>(data - buffer) : 0;
    Line* entry = nullptr;
    // Packed entries point into the loaded file; without one (an empty file,
    // a new document) the line has a record.
    if (buffer != nullptr && LineTable::fits_packed(offset, length)) {
        entry = LineTable::packed_entry(offset, length);
    } else {
        entry = pool.alloc_line_slot();
        if (entry == nullptr) return false;
        *entry = Line{data, nullptr, nullptr, 0, length};
    }
    last_block_->entries[last_block_->used++] = entry;
    ++count;
    return true;
}

bool DocumentParts::build_table() {
    const std::int32_t capacity = count + spare_line_entries(count);
    auto** lines = static_cast<Line**>(heap_.allocate(sizeof(Line*) * static_cast<std::size_t>(capacity)));
    if (lines == nullptr) return false;
    Line** out = lines;
    while (first_block_ != nullptr) {
        EntryBlock* block = first_block_;
        std::memcpy(out, block->entries, sizeof(Line*) * static_cast<std::size_t>(block->used));
        out += block->used;
        first_block_ = block->next;
        heap_.release(block);
    }
    last_block_ = nullptr;
    table = LineTable{lines, count, capacity};
    table.set_file(buffer, &pool);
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
    lines_.for_each_record([this](Line* line) { heap_->release(line->own_buffer); });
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
    lines_.set_file(parts.buffer, &pool_);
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
