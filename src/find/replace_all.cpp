#include "find/replace_all.h"

#include <algorithm>
#include <cstring>

#include "app/editor.h"
#include "document/document.h"
#include "document/positions.h"
#include "editing/undo.h"
#include "find/search.h"
#include "view/caret.h"
#include "view/caret_motion.h"
#include "view/layout.h"
#include "view/selection.h"

namespace lumaret {
namespace {

constexpr std::int64_t max_length = INT32_MAX;

struct Occurrence {
    std::int32_t line;
    std::int32_t offset;  // in the line as it was before this pass
};

bool contains(const std::vector<std::uint8_t>& bytes, std::uint8_t byte) {
    return std::find(bytes.begin(), bytes.end(), byte) != bytes.end();
}

// The occurrences the loop would replace, in its order: the selected one,
// those after it to the end of the document, then from the top up to the
// search origin. Positions after a replacement are the old ones shifted, so
// the walk runs over the unchanged document. False when an occurrence
// straddles the origin, which moves the origin into it.
bool plan_occurrences(const Editor& editor, std::vector<Occurrence>& found) {
    const EditorState& s = editor.state;
    const auto find_length = static_cast<std::int32_t>(s.search_texts.find_string->size());
    const std::int32_t origin_line = s.search.search_origin_line;
    const std::int32_t origin_offset = s.search.search_origin_offset;
    std::int32_t line = s.sel_start_line;
    const std::int32_t first = offset_of_column(editor, s.sel_start_col, line);
    found.push_back({line, first});
    std::int32_t from = first + find_length;
    if (line == origin_line && first < origin_offset && origin_offset < from) return false;
    for (;;) {
        const bool origin_here = line == origin_line && origin_offset >= from;
        const std::int32_t to = origin_here ? origin_offset : s.lines[line]->length + 1;
        for (std::int32_t at = find_in_line(editor, line, from, to); at >= 0; at = find_in_line(editor, line, from, to)) {
            if (origin_here && at + find_length > origin_offset) return false;
            found.push_back({line, at});
            from = at + find_length;
        }
        if (origin_here) return true;
        line = line == s.line_count - 1 ? 0 : line + 1;
        from = 0;
    }
}

// A rewritten line taken in advance, with the occurrences it replaces.
struct LineRewrite {
    std::int32_t line;
    std::size_t first;  // into the occurrences sorted by position
    std::size_t count;
    Line* slot;
};

// Everything the pass needs from the heap, taken before anything changes so
// that running out of memory leaves the document as it was.
struct Reservation {
    std::vector<LineRewrite> lines;
    std::vector<UndoRecord*> records;

    void release(Editor& editor) {
        for (const LineRewrite& rewrite : lines) {
            if (rewrite.slot != nullptr) editor.pool.release_line_slot(rewrite.slot);
        }
        for (UndoRecord* record : records) {
            editor.platform.heap.release(record->removed_bytes);
            editor.platform.heap.release(record);
        }
        lines.clear();
        records.clear();
    }
};

bool reserve(Editor& editor, const std::vector<Occurrence>& sorted, std::int64_t growth, Reservation& taken) {
    Heap& heap = editor.platform.heap;
    const auto find_length = editor.state.search_texts.find_string->size();
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j].line == sorted[i].line) ++j;
        const Line& old = *editor.state.lines[sorted[i].line];
        const std::int64_t length = old.length + growth * static_cast<std::int64_t>(j - i);
        // Widths equal byte counts only without TAB; such lines take the loop.
        if (length > max_length || std::memchr(old.data, byte_tab, static_cast<std::size_t>(old.length)) != nullptr) {
            return false;
        }
        Line* slot = editor.pool.alloc_line_slot();
        if (slot == nullptr) return false;
        *slot = Line{nullptr, nullptr, nullptr, 0, 0};
        taken.lines.push_back({sorted[i].line, i, j - i, slot});
        i = j;
        // A line emptied by the replacements holds no buffer, as after an edit.
        if (length == 0) continue;
        slot->own_buffer = static_cast<std::uint8_t*>(heap.allocate(static_cast<std::size_t>(length)));
        if (slot->own_buffer == nullptr) return false;
        slot->data = slot->own_buffer;
        slot->capacity = slot->length = static_cast<std::int32_t>(length);
    }
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        auto* record = static_cast<UndoRecord*>(heap.allocate(sizeof(UndoRecord)));
        if (record == nullptr) return false;
        record->removed_bytes = static_cast<std::uint8_t*>(heap.allocate(find_length + 1));
        taken.records.push_back(record);
        if (record->removed_bytes == nullptr) return false;
    }
    return true;
}

std::uint8_t* put(std::uint8_t* out, const std::uint8_t* bytes, std::int64_t count) {
    if (count == 0) return out;
    std::memcpy(out, bytes, static_cast<std::size_t>(count));
    return out + count;
}

// The widest the loop makes a line without TAB on its way: after the first
// replacement when the text shrinks, at the end when it grows.
std::int64_t widest_state(std::int64_t text, std::int64_t count, std::int64_t find_length, std::int64_t growth) {
    return std::max(text - find_length + (find_length + growth), text + count * growth);
}

}  // namespace

std::int32_t replace_remaining_at_once(Editor& editor, const std::vector<std::uint8_t>& replacement) {
    EditorState& s = editor.state;
    const SearchTexts& texts = s.search_texts;
    const std::vector<std::uint8_t>& find = *texts.find_string;
    // Line bytes would change the line structure or the terminators, and a
    // whole-word test would see the text already put in.
    if (texts.match_whole_word || contains(find, byte_cr) || contains(find, byte_lf) ||
        contains(replacement, byte_cr) || contains(replacement, byte_lf) || contains(replacement, byte_tab) ||
        !s.search.has_origin()) {
        return 0;
    }
    std::vector<Occurrence> order;
    if (!plan_occurrences(editor, order) || order.size() > static_cast<std::size_t>(max_length)) return 0;
    const auto find_length = static_cast<std::int32_t>(find.size());
    const auto replace_length = static_cast<std::int32_t>(replacement.size());
    const std::int64_t growth = replace_length - find_length;

    // Each record is filled from the lines as the loop would see them, so
    // before any line changes.
    std::vector<Occurrence> sorted = order;
    std::sort(sorted.begin(), sorted.end(), [](const Occurrence& a, const Occurrence& b) {
        return a.line != b.line ? a.line < b.line : a.offset < b.offset;
    });
    Reservation taken;
    if (!reserve(editor, sorted, growth, taken)) {
        taken.release(editor);
        return 0;
    }

    const std::int32_t tab_size = editor.settings.tab_size;
    const TextPos origin{s.search.search_origin_offset, s.search.search_origin_line};
    std::int32_t previous_line = -1;
    std::int32_t previous_end = 0;    // old offset after the previous occurrence of its run
    std::int64_t column_after = 0;    // column after the text that replaced it
    std::int32_t shifted = 0;         // replacements before this one in its run
    std::int32_t last_offset = 0;     // the last occurrence's offset once its run is replaced
    std::int64_t last_start_column = 0;
    std::int32_t origin_shift = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Occurrence at = order[k];
        const std::uint8_t* data = s.lines[at.line]->data;
        // A run is a stretch of occurrences on one line in increasing order;
        // after wrapping, the origin's line starts a second run before the first.
        std::int64_t start_column;
        if (at.line != previous_line || at.offset < previous_end) {
            start_column = column_of_offset(editor, at.offset, at.line);
            shifted = 0;
        } else {
            start_column = advance_column(column_after, data + previous_end, at.offset - previous_end, tab_size);
        }
        const std::int64_t end_column = advance_column(start_column, data + at.offset, find_length, tab_size);
        column_after = advance_column(start_column, replacement.data(), replace_length, tab_size);
        UndoRecord* record = taken.records[k];
        std::memcpy(record->removed_bytes, data + at.offset, static_cast<std::size_t>(find_length));
        record->removed_bytes[find_length] = 0;
        record->removed_length = find_length;
        if (k == 0) {
            record->restore_pos = {offset_of_column(editor, s.sel_start().col, s.sel_start().line), s.sel_start().line};
            record->anchor_before = {s.sel_anchor_col, s.sel_anchor_line};
            record->caret_before = s.caret();
            record->sel_start_before = s.sel_start();
            record->sel_end_before = s.sel_end();
        } else {
            const TextPos start{static_cast<std::int32_t>(start_column), at.line};
            const TextPos end{static_cast<std::int32_t>(end_column), at.line};
            record->restore_pos = {at.offset + static_cast<std::int32_t>(shifted * growth), at.line};
            record->anchor_before = record->sel_start_before = start;
            record->caret_before = record->sel_end_before = end;
        }
        record->inserted_length = replace_length;
        record->insert_pos = record->restore_pos;
        record->group_with_next = k + 1 < order.size();
        record->typing = record->ring_paste = record->saved_mark = false;
        last_offset = at.offset + static_cast<std::int32_t>(shifted * growth);
        last_start_column = start_column;
        if (at.line == origin.line && at.offset < origin.col) ++origin_shift;
        previous_line = at.line;
        previous_end = at.offset + find_length;
        ++shifted;
    }

    if (s.caret_visible) {
        s.caret_visible = false;
        editor.platform.window.invalidate(get_caret_rect(editor));
    }
    for (UndoRecord* record : taken.records) append_undo_record(editor, record);
    for (const LineRewrite& rewrite : taken.lines) {
        Line* old = s.lines[rewrite.line];
        std::uint8_t* out = rewrite.slot->data;
        std::int32_t copied = 0;
        for (std::size_t i = rewrite.first; i < rewrite.first + rewrite.count; ++i) {
            const std::int32_t offset = sorted[i].offset;
            out = put(out, old->data + copied, offset - copied);
            out = put(out, replacement.data(), replace_length);
            copied = offset + find_length;
        }
        put(out, old->data + copied, old->length - copied);
        const std::int64_t widest =
            widest_state(text_length(*old), static_cast<std::int64_t>(rewrite.count), find_length, growth) + 1;
        if (widest > s.column_extent) s.column_extent = static_cast<std::int32_t>(std::min(widest, max_length));
        s.lines[rewrite.line] = rewrite.slot;
        editor.pool.release_line_slot(old);
    }

    const Occurrence last = order.back();
    s.search.search_origin_offset += static_cast<std::int32_t>(origin_shift * growth);
    // The selected occurrence was already counted; each later one was found.
    if (order.size() > 1) {
        s.search.last_match_offset = last_offset;
        s.search.last_match_line = last.line;
        s.search.match_count += static_cast<std::int32_t>(order.size() - 1);
    }
    place_caret(editor, static_cast<std::int32_t>(last_start_column), last.line);
    s.sel_anchor_col = s.caret_col;
    s.sel_anchor_line = s.caret_line;
    move_caret(editor, static_cast<std::int32_t>(column_after), last.line,
               {.reset_anchor = false, .forget_search_origin = false, .notify = false});
    editor.platform.window.invalidate_all();
    layout_main_window(editor);
    if (!s.modified) {
        s.modified = true;
        update_title(editor);
    }
    return static_cast<std::int32_t>(order.size());
}

}  // namespace lumaret
