// What makes byte <-> column cheap on long lines: a caret move, the status
// bar, a hit test or a paint there walks only the bytes near its place
// instead of the line from its start, and an edit mends only what it changed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "common/heap_allocator.h"
#include "document/document_observer.h"
#include "document/positions.h"

namespace lumaret {

// A line's text cut into pieces of about 64 KiB, each summed up by how it
// moves a column. A piece's summary does not depend on where the piece stands,
// so the pieces an edit leaves alone are kept as they are, however far the
// edit moves them.
struct ColumnPiece {
    std::int32_t bytes;      // at least 1
    std::int32_t first_tab;  // bytes before the piece's first TAB; -1 without a TAB
    std::int64_t after_tab;  // the width of the bytes after that TAB, from column 0
};

// The document keeps one and tells it of each change, after its observers.
class ColumnIndex {
public:
    // Its pieces come from `heap`; when it gives out, the index forgets
    // what it cannot keep and those lines are walked from their start.
    ColumnIndex(const Document& document, Heap& heap)
        : document_(document), heap_(heap), lines_(HeapAllocator<std::pair<const std::int32_t, Entry>>(heap)) {}
    ColumnIndex(const ColumnIndex&) = delete;
    ColumnIndex& operator=(const ColumnIndex&) = delete;

    // Lines whose text is at least `long_line_bytes` long are indexed, in
    // pieces of about `piece_bytes` (64 KiB both unless changed); shorter
    // lines are walked from their start, which costs less than keeping pieces
    // for them. Tests make the pieces small, or index no line at all.
    void set_sizes(std::int32_t long_line_bytes, std::int32_t piece_bytes) {
        clear();
        long_line_bytes_ = long_line_bytes;
        piece_bytes_ = piece_bytes;
    }

    // The same answers as column_of_offset, find_column and line_width in
    // positions.h, for the document's lines.
    std::int32_t column_of_offset(std::int32_t tab_size, std::int32_t offset, std::int32_t line);
    ColumnHit find_column(std::int32_t tab_size, std::int32_t column, std::int32_t line);
    std::int32_t line_width(std::int32_t tab_size, std::int32_t line);

    // Forgets every line, as when the document gets new lines.
    void clear() { lines_.clear(); }

    // Before the change, the lines it touches still as they were.
    void text_changing(const TextChange& change) noexcept;

private:
    // The pieces of one line. After an edit the line keeps, until it is next
    // asked about, the pieces before the edit (`pieces`, `head_bytes` long)
    // and those after it (`tail`, the last `tail_bytes` of its text); the
    // bytes between are cut into pieces then, when they are in place.
    struct Entry {
        explicit Entry(Heap& heap)
            : pieces(HeapAllocator<ColumnPiece>(heap)),
              tail(HeapAllocator<ColumnPiece>(heap)),
              piece_offsets(HeapAllocator<std::int64_t>(heap)),
              piece_columns(HeapAllocator<std::int64_t>(heap)) {}
        HeapVector<ColumnPiece> pieces;
        HeapVector<ColumnPiece> tail;
        std::int64_t head_bytes = 0;
        std::int64_t tail_bytes = 0;
        bool mended = false;
        // Where each piece starts, and one more entry for the text's end.
        HeapVector<std::int64_t> piece_offsets;
        HeapVector<std::int64_t> piece_columns;
    };
    using Lines = std::map<std::int32_t, Entry, std::less<>, HeapAllocator<std::pair<const std::int32_t, Entry>>>;

    // The entry of a long line, its pieces whole; null for a short line or
    // when memory for the pieces ran out.
    const Entry* entry(std::int32_t tab_size, std::int32_t line);
    void mend(Entry& entry, const LineBytes& line);
    void keep_head(std::int32_t line, std::int32_t offset, Entry& out);
    void keep_tail(std::int32_t line, std::int32_t offset, Entry& out);

    const Document& document_;
    Heap& heap_;
    std::int32_t long_line_bytes_ = 65536;
    // A key walks at most two pieces' bytes, about 10 us at -O2 with a TAB
    // every 64 bytes, while a 300 MiB line's 4800 pieces take 77 KiB.
    std::int32_t piece_bytes_ = 65536;
    std::int32_t tab_size_ = 0;
    Lines lines_;
};

}  // namespace lumaret
