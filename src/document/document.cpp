/*
 * Gathers the lines of a new document apart from the current one, hands them over in one step, and
 * keeps the observers and extent of the document that takes them. Entries collect in chained
 * blocks, which build_table joins into one array; install then takes that table with the pool,
 * buffer and file its entries refer to. An entry is either packed, naming a stretch of the file
 * and owning nothing, or a pointer to a pool record that may own a buffer, so freeing must tell
 * the two apart.
 */
#include "document/document.h"

#include <algorithm>
#include <cstring>

namespace lumaret {

DocumentObserver::DocumentObserver(Document& document) : document_(&document) { document.add_observer(*this); }

// A null document_ means the document died first and its observer list is gone.
DocumentObserver::~DocumentObserver() {
    if (document_ != nullptr) document_->remove_observer(*this);
}

// The first blocks take 16 KiB, so a short file takes little; later ones
// 8 MiB, so a big index comes in few blocks, each of which the heap gives
// back to the system when it is freed (small blocks it would keep, and the
// index would be held twice at its peak).
struct DocumentParts::EntryBlock {
    static constexpr int small_blocks = 8;
    static constexpr std::size_t small_bytes = 16384;
    static constexpr std::size_t large_bytes = std::size_t{8} << 20;
    EntryBlock* next;
    std::int32_t used;
    std::int32_t capacity;

    // The entries follow the header.
    Line** entries() { return reinterpret_cast<Line**>(this + 1); }
    // With 8-byte pointers the header takes 16 bytes, so a 16 KiB block holds (16384 - 16) / 8 =
    // 2046 entries.
    static std::int32_t capacity_of(std::size_t bytes) {
        return static_cast<std::int32_t>((bytes - sizeof(EntryBlock)) / sizeof(Line*));
    }
};

// Runs before the pool member is destroyed, so the records walked here still exist. Lines sit in
// the blocks until build_table succeeds and in the table afterwards, so no buffer is met twice.
DocumentParts::~DocumentParts() {
    release_entry_blocks();
    table.for_each_record([this](Line* line) { heap_.release(line->own_buffer); });
    heap_.release(table.entries());
    heap_.release_block(buffer, buffer_size);
}

void DocumentParts::release_entry_blocks() {
    for (EntryBlock* block = first_block_; block != nullptr;) {
        EntryBlock* next = block->next;
        for (std::int32_t i = 0; i < block->used; ++i) {
            // A packed entry has its low bit set and is no address, so it must not be
            // dereferenced.
            if (!is_packed_entry(block->entries()[i])) heap_.release(block->entries()[i]->own_buffer);
        }
        heap_.release(block);
        block = next;
    }
    first_block_ = last_block_ = nullptr;
    block_count_ = 0;
}

// Changes nothing when the allocation fails; `count` goes up only once the entry is stored.
bool DocumentParts::append_packed(Line* entry) {
    if (last_block_ == nullptr || last_block_->used == last_block_->capacity) {
        const std::size_t bytes =
            block_count_ < EntryBlock::small_blocks ? EntryBlock::small_bytes : EntryBlock::large_bytes;
        auto* block = static_cast<EntryBlock*>(heap_.allocate(bytes));
        if (block == nullptr) return false;
        ++block_count_;
        block->next = nullptr;
        block->used = 0;
        block->capacity = EntryBlock::capacity_of(bytes);
        (last_block_ != nullptr ? last_block_->next : first_block_) = block;
        last_block_ = block;
    }
    last_block_->entries()[last_block_->used++] = entry;
    ++count;
    return true;
}

bool DocumentParts::append_line(std::uint8_t* data, std::int32_t length) {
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
    if (append_packed(entry)) return true;
    // The record never reached a block, so the destructor would not find its slot to give back.
    if (!is_packed_entry(entry)) pool.release_line_slot(entry);
    return false;
}

bool DocumentParts::append_file_line(std::uint64_t offset, std::int32_t length, ErrorCode& error) {
    // Set first, so that each false return for lack of memory leaves it at success; only a failed
    // read changes it.
    error = error_code::success;
    const bool packs = LineTable::fits_packed(offset, length);
    if (!file_bytes->line_starts(offset, length, packs)) return false;
    if (packs) return append_packed(LineTable::packed_entry(offset, length));
    Line* line = pool.alloc_line_slot();
    if (line == nullptr) return false;
    *line = Line{nullptr, nullptr, nullptr, 0, 0};
    line->own_buffer = static_cast<std::uint8_t*>(heap_.allocate(static_cast<std::size_t>(length)));
    if (line->own_buffer == nullptr) {
        pool.release_line_slot(line);
        return false;
    }
    line->data = line->own_buffer;
    line->capacity = line->length = length;
    // Read before the line is appended, so a failed read adds no entry.
    error = file_bytes->read_into(offset, line->own_buffer, static_cast<std::uint32_t>(length));
    if (error != error_code::success || !append_packed(line)) {
        pool.release_line_slot(line);
        return false;
    }
    return true;
}

bool DocumentParts::build_table() {
    // The array is taken before any block is touched: on failure the blocks still own every line
    // and the destructor frees them.
    const std::int32_t capacity = count + spare_line_entries(count);
    auto** lines = static_cast<Line**>(heap_.allocate(sizeof(Line*) * static_cast<std::size_t>(capacity)));
    if (lines == nullptr) return false;
    Line** out = lines;
    while (first_block_ != nullptr) {
        EntryBlock* block = first_block_;
        std::memcpy(out, block->entries(), sizeof(Line*) * static_cast<std::size_t>(block->used));
        out += block->used;
        first_block_ = block->next;
        heap_.release(block);
    }
    last_block_ = nullptr;
    table = LineTable{lines, count, capacity};
    table.set_file(buffer, &pool);
    table.set_file_bytes(file_bytes.get());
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
    // The record buffers go first, since finding them needs both the entries array and the pool's
    // records, which are freed next.
    lines_.for_each_record([this](Line* line) { heap_->release(line->own_buffer); });
    heap_->release(lines_.entries());
    heap_->release_block(loaded_file_buffer_, loaded_file_size_);
    pool_.release_all();
    free_history(*heap_, history_);
    lines_ = LineTable{};
    file_bytes_.reset();
    loaded_file_buffer_ = nullptr;
    loaded_file_size_ = 0;
    column_extent_ = 0;
    extent_untold_ = false;
    modified_ = false;
    // The index keeps its pieces by line number, so old ones would answer for the next document's
    // lines.
    columns_.clear();
}

void Document::install(DocumentParts& parts) {
    clear();
    pool_.swap(parts.pool);
    lines_ = parts.table;
    // The copied table still points at the pool inside `parts`, whose records have just been
    // swapped into pool_.
    lines_.set_file(parts.buffer, &pool_);
    lines_.set_file_bytes(parts.file_bytes.get());
    file_bytes_ = std::move(parts.file_bytes);
    loaded_file_buffer_ = parts.buffer;
    loaded_file_size_ = parts.buffer_size;
    column_extent_ = parts.column_extent;
    // Emptied so that the destructor of `parts` does not free what the document now owns.
    parts.table = LineTable{};
    parts.buffer = nullptr;
    parts.buffer_size = 0;
    parts.count = 0;
}

// The first pass does all that can fail, before any line changes. Lines lie end to end in the
// file: lengths 5, 3 and 7 start at offsets 0, 5 and 8.
bool Document::read_from(std::unique_ptr<FileBytes> file) {
    std::uint64_t offset = 0;
    for (std::int32_t i = 0; i < lines_.count(); ++i) {
        const std::int32_t length = lines_.length(i);
        if (!file->line_starts(offset, length, LineTable::fits_packed(offset, length))) return false;
        offset += static_cast<std::uint64_t>(length);
    }
    lines_.close_line_gap();
    offset = 0;
    for (std::int32_t i = 0; i < lines_.count(); ++i) {
        const std::int32_t length = lines_.length(i);
        // A line too long to pack keeps its record and buffer.
        if (LineTable::fits_packed(offset, length)) {
            lines_.release(i, pool_);
            lines_.set(i, LineTable::packed_entry(offset, length));
        }
        offset += static_cast<std::uint64_t>(length);
    }
    file_bytes_ = std::move(file);
    // Packed entries now hold offsets into the new file, so the table must stop resolving them
    // against the loaded buffer.
    lines_.set_file(nullptr, &pool_);
    lines_.set_file_bytes(file_bytes_.get());
    return true;
}

void Document::add_observer(DocumentObserver& observer) {
    observer.next_ = observers_;
    observers_ = &observer;
}

// Walks the links rather than the observers, so the head needs no case of its own; an observer not
// in the list changes nothing.
void Document::remove_observer(DocumentObserver& observer) {
    for (DocumentObserver** link = &observers_; *link != nullptr; link = &(*link)->next_) {
        if (*link == &observer) {
            *link = observer.next_;
            return;
        }
    }
}

// Never shrinks the extent. With an extent of 80, a width of 99 makes it 100 and a width of 50
// leaves it; the sum is 64-bit, so a huge width stops at INT32_MAX instead of wrapping.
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
    // Stored before telling, so an observer that asks the document sees the new state.
    modified_ = now_modified;
    tell([](DocumentObserver& observer) { observer.modified_changed(); });
}

}  // namespace lumaret
