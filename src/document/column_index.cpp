#include "document/column_index.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "document/document.h"

namespace lumaret {
namespace {

ColumnPiece summarise(const LineBytes& line, std::int32_t from, std::int32_t to, std::int32_t tab_size) {
    std::int32_t first = -1;
    line.for_each_stretch(from, to, [&](const std::uint8_t* bytes, std::int32_t count, std::int32_t offset) {
        const void* tab = first < 0 ? std::memchr(bytes, byte_tab, static_cast<std::size_t>(count)) : nullptr;
        if (tab != nullptr) first = offset + static_cast<std::int32_t>(static_cast<const std::uint8_t*>(tab) - bytes);
    });
    if (first < 0) return {to - from, -1, 0};
    // After its first TAB a piece stands on a tab stop, where it moves every
    // column alike, wherever the piece is.
    return {to - from, first - from, advance_column(0, line, first + 1, to, tab_size)};
}

std::int64_t advance_piece(std::int64_t column, const ColumnPiece& piece, std::int32_t tab_size) {
    if (piece.first_tab < 0) return column + piece.bytes;
    return next_tab_stop(column + piece.first_tab, tab_size) + piece.after_tab;
}

// The piece whose bytes or cells hold `at`; the last one past the end.
std::size_t piece_at(const HeapVector<std::int64_t>& starts, std::int64_t at) {
    const auto after = std::upper_bound(starts.begin(), starts.end() - 1, at);
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(after - starts.begin() - 1, 0));
}

// An offset at the end of a line ending with LF is the start of the next line.
BytePos past_break(const LineTable& lines, BytePos at) {
    const LineBytes line = lines.bytes(at.line);
    const bool after_lf = line.length > 0 && at.offset >= line.length && line[line.length - 1] == byte_lf;
    return after_lf && at.line + 1 < lines.count() ? BytePos{0, at.line + 1} : at;
}

}  // namespace

const ColumnIndex::Entry* ColumnIndex::entry(std::int32_t tab_size, std::int32_t line) {
    if (tab_size != tab_size_) {
        lines_.clear();
        tab_size_ = tab_size;
    }
    const LineBytes text = document_.lines().bytes(line);
    if (text_length(text) < long_line_bytes_) {
        lines_.erase(line);
        return nullptr;
    }
    Entry* found = nullptr;
    if (try_allocate([&] {
            found = &lines_.try_emplace(line, heap_).first->second;
            if (!found->mended) mend(*found, text);
        })) {
        return found;
    }
    // Without room for the pieces the line is walked from its start.
    lines_.erase(line);
    return nullptr;
}

// Cuts the bytes between the pieces kept before and after the last edit into
// new pieces; a short stretch takes in the piece after it, so that deletions
// leave no ever smaller pieces behind.
void ColumnIndex::mend(Entry& e, const LineBytes& line) {
    const std::int64_t length = text_length(line);
    if (e.head_bytes > length || e.tail_bytes > length - e.head_bytes) {
        e.pieces.clear();
        e.tail.clear();
        e.head_bytes = e.tail_bytes = 0;
    }
    const std::int64_t begin = e.head_bytes;
    std::int64_t end = length - e.tail_bytes;
    std::size_t taken = 0;
    while (end - begin < piece_bytes_ / 2 && taken < e.tail.size()) end += e.tail[taken++].bytes;
    const std::int64_t count = std::max<std::int64_t>((end - begin) / piece_bytes_, 1);
    for (std::int64_t k = 0; end > begin && k < count; ++k) {
        const std::int64_t from = begin + (end - begin) * k / count;
        const std::int64_t to = begin + (end - begin) * (k + 1) / count;
        e.pieces.push_back(summarise(line, static_cast<std::int32_t>(from), static_cast<std::int32_t>(to), tab_size_));
    }
    e.pieces.insert(e.pieces.end(), e.tail.begin() + static_cast<std::ptrdiff_t>(taken), e.tail.end());
    HeapVector<ColumnPiece>(e.tail.get_allocator()).swap(e.tail);
    e.piece_offsets.resize(e.pieces.size() + 1);
    e.piece_columns.resize(e.pieces.size() + 1);
    e.piece_offsets[0] = e.piece_columns[0] = 0;
    for (std::size_t k = 0; k < e.pieces.size(); ++k) {
        e.piece_offsets[k + 1] = e.piece_offsets[k] + e.pieces[k].bytes;
        e.piece_columns[k + 1] = advance_piece(e.piece_columns[k], e.pieces[k], tab_size_);
    }
    e.mended = true;
}

std::int32_t ColumnIndex::column_of_offset(std::int32_t tab_size, std::int32_t offset, std::int32_t line) {
    const Entry* e = entry(tab_size, line);
    if (e == nullptr) return lumaret::column_of_offset(document_.lines(), tab_size, offset, line);
    const LineBytes text = document_.lines().bytes(line);
    const std::int32_t at = std::clamp(offset, 0, text_length(text));
    const std::size_t k = piece_at(e->piece_offsets, at);
    const auto start = static_cast<std::int32_t>(e->piece_offsets[k]);
    return static_cast<std::int32_t>(advance_column(e->piece_columns[k], text, start, at, tab_size));
}

ColumnHit ColumnIndex::find_column(std::int32_t tab_size, std::int32_t column, std::int32_t line) {
    const Entry* e = entry(tab_size, line);
    const LineBytes text = document_.lines().bytes(line);
    if (e == nullptr) return lumaret::find_column(text, 0, text_length(text), 0, column, tab_size);
    const std::int64_t width = e->piece_columns.back();
    if (column < 0 || column >= width) return {text_length(text), static_cast<std::int32_t>(width)};
    const std::size_t k = piece_at(e->piece_columns, column);
    return lumaret::find_column(text, static_cast<std::int32_t>(e->piece_offsets[k]),
                                static_cast<std::int32_t>(e->piece_offsets[k + 1]), e->piece_columns[k], column,
                                tab_size);
}

std::int32_t ColumnIndex::line_width(std::int32_t tab_size, std::int32_t line) {
    const Entry* e = entry(tab_size, line);
    if (e == nullptr) return lumaret::line_width(document_.lines(), tab_size, line);
    return static_cast<std::int32_t>(e->piece_columns.back());
}

// The pieces of `line` that end at or before `offset`, into `out` as its
// head, as an edit from there leaves them.
void ColumnIndex::keep_head(std::int32_t line, std::int32_t offset, Entry& out) {
    const Entry* e = lines_.contains(line) ? entry(tab_size_, line) : nullptr;
    if (e == nullptr) return;
    std::size_t k = 0;
    while (k < e->pieces.size() && e->piece_offsets[k + 1] <= offset) ++k;
    out.pieces.assign(e->pieces.begin(), e->pieces.begin() + static_cast<std::ptrdiff_t>(k));
    out.head_bytes = e->piece_offsets[k];
}

// The pieces of `line` that start at or after `offset`, into `out` as its
// tail, as an edit up to there leaves them.
void ColumnIndex::keep_tail(std::int32_t line, std::int32_t offset, Entry& out) {
    const Entry* e = lines_.contains(line) ? entry(tab_size_, line) : nullptr;
    if (e == nullptr) return;
    const std::size_t pieces = e->pieces.size();
    std::size_t k = pieces;
    while (k > 0 && e->piece_offsets[k - 1] >= offset) --k;
    out.tail.assign(e->pieces.begin() + static_cast<std::ptrdiff_t>(k), e->pieces.end());
    out.tail_bytes = e->piece_offsets[pieces] - e->piece_offsets[k];
}

// Before the change: the pieces of the lines it touches that it leaves alone
// are kept for the lines they will be part of, and the lines below move with
// the line breaks that come and go.
void ColumnIndex::text_changing(const TextChange& change) noexcept {
    if (lines_.empty()) return;
    const bool kept = try_allocate([&] {
        const BytePos from = past_break(document_.lines(), change.from);
        const BytePos to = past_break(document_.lines(), change.to);
        std::int32_t breaks = 0;
        const std::uint8_t* rest = change.inserted;
        const std::uint8_t* const end = change.inserted + change.inserted_length;
        while (rest != end) {
            const void* lf = std::memchr(rest, byte_lf, static_cast<std::size_t>(end - rest));
            if (lf == nullptr) break;
            rest = static_cast<const std::uint8_t*>(lf) + 1;
            ++breaks;
        }
        Entry head(heap_);
        Entry tail(heap_);
        keep_head(from.line, from.offset, head);
        keep_tail(to.line, to.offset, tail);
        if (breaks == 0) {
            head.tail = std::move(tail.tail);
            head.tail_bytes = tail.tail_bytes;
        }
        lines_.erase(lines_.lower_bound(from.line), lines_.upper_bound(to.line));
        const std::int32_t moved = breaks - (to.line - from.line);
        if (moved != 0) {
            HeapVector<Lines::node_type> below{HeapAllocator<Lines::node_type>(heap_)};
            while (!lines_.empty() && lines_.rbegin()->first > to.line) {
                below.push_back(lines_.extract(std::prev(lines_.end())));
                below.back().key() += moved;
            }
            for (auto& node : below) lines_.insert(std::move(node));
        }
        if (!head.pieces.empty() || !head.tail.empty()) lines_.insert_or_assign(from.line, std::move(head));
        if (breaks > 0 && !tail.tail.empty()) lines_.insert_or_assign(from.line + breaks, std::move(tail));
    });
    if (!kept) lines_.clear();
}

}  // namespace lumaret
