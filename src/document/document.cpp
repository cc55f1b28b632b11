#include "document/document.h"

namespace lumaret {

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

void Document::clear() {
    for (std::int32_t i = 0; i < lines.count(); ++i) heap_->release(lines[i]->own_buffer);
    heap_->release(lines.entries());
    heap_->release_block(loaded_file_buffer, loaded_file_size);
    pool.release_all();
    free_history(*heap_, history);
    lines = LineTable{};
    loaded_file_buffer = nullptr;
    loaded_file_size = 0;
    column_extent = 0;
    modified = false;
}

void Document::install(DocumentParts& parts) {
    clear();
    pool.swap(parts.pool);
    lines = parts.table;
    loaded_file_buffer = parts.buffer;
    loaded_file_size = parts.buffer_size;
    column_extent = parts.column_extent;
    parts.table = LineTable{};
    parts.buffer = nullptr;
    parts.buffer_size = 0;
    parts.count = 0;
}

}  // namespace lumaret
