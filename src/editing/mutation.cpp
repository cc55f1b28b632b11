#include "editing/mutation.h"

#include <algorithm>
#include <cstring>

#include "editing/edit_session.h"
#include "editing/rewritten_lines.h"
#include "editing/undo.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/memory.h"
#include "view/selection.h"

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

Line& line_at(EditSession& editor, std::int32_t index) { return *editor.state.lines[index]; }

// Tells the document's observer that line `line` changed from `column` on
// and, when lines came or went, that every line below it moved.
void report_change(EditSession& editor, std::int32_t line, std::int32_t column, bool lines_moved) {
    DocumentObserver& observer = *editor.state.observer;
    if (lines_moved) observer.lines_moved(line);
    observer.line_changed(line, column);
}

void widen_for(EditSession& editor, const Line& line) {
    raise_column_extent(editor, visual_width(line.data, text_length(line), editor.settings.tab_size));
}

// What a deletion of the selection will do, with the one buffer it may need
// taken in advance.
struct DeletePlan {
    bool active = false;
    std::int32_t start_line = 0;    // S
    std::int32_t start_offset = 0;  // j
    std::int32_t end_line = 0;      // E
    std::int32_t end_offset = 0;    // l
    std::int32_t new_length = 0;
    std::int32_t capacity = 0;
    std::uint8_t* buffer = nullptr;  // set when line S must move to a bigger buffer
};

bool plan_delete_range(EditSession& editor, BytePos from, BytePos to, DeletePlan& plan) {
    plan.active = true;
    plan.start_line = from.line;
    plan.end_line = to.line;
    plan.start_offset = from.offset;
    plan.end_offset = to.offset;
    const std::int64_t length =
        std::int64_t{plan.start_offset} + line_at(editor, plan.end_line).length - plan.end_offset;
    if (length > max_length) {
        report_out_of_memory(editor);
        return false;
    }
    plan.new_length = static_cast<std::int32_t>(length);
    plan.capacity = rounded_capacity(length);
    if (line_at(editor, plan.start_line).capacity < plan.capacity) {
        plan.buffer = static_cast<std::uint8_t*>(allocate_or_report(editor, static_cast<std::size_t>(plan.capacity)));
        if (plan.buffer == nullptr) return false;
    }
    return true;
}

bool plan_delete(EditSession& editor, DeletePlan& plan) {
    const EditorState& s = editor.state;
    if (!has_selection(editor)) return true;
    return plan_delete_range(editor, {offset_of_column(editor, s.sel_start_col, s.sel_start_line), s.sel_start_line},
                             {offset_of_column(editor, s.sel_end_col, s.sel_end_line), s.sel_end_line}, plan);
}

// Moves a search origin for the removal of the bytes from (S, j) to (E, l).
void move_origin_for_removal(SearchState& search, const DeletePlan& plan) {
    const BytePos origin{search.search_origin_offset, search.search_origin_line};
    const auto after = [](BytePos a, std::int32_t line, std::int32_t offset) {
        return a.line != line ? a.line > line : a.offset > offset;
    };
    if (after(origin, plan.start_line, plan.start_offset) && !after(origin, plan.end_line, plan.end_offset)) {
        search.search_origin_line = plan.start_line;
        search.search_origin_offset = plan.start_offset;
    } else if (origin.line == plan.end_line && origin.offset > plan.end_offset) {
        search.search_origin_line = plan.start_line;
        search.search_origin_offset = plan.start_offset + (origin.offset - plan.end_offset);
    } else if (origin.line > plan.end_line) {
        search.search_origin_line -= plan.end_line - plan.start_line;
    }
}

void apply_delete(EditSession& editor, DeletePlan& plan, bool keep_search_origin) {
    EditorState& s = editor.state;
    const std::int32_t S = plan.start_line;
    const std::int32_t E = plan.end_line;
    const std::int32_t j = plan.start_offset;
    const std::int32_t l = plan.end_offset;
    if (keep_search_origin && s.search.has_origin()) move_origin_for_removal(s.search, plan);
    hide_caret_for_edit(editor);
    // The caret goes to where the bytes are removed: a start column inside a
    // tab snaps to the tab, so what follows is inserted where the tab was.
    const std::int32_t start_column = column_of_offset(editor, j, S);
    place_caret(editor, start_column, S);
    if (!keep_search_origin) forget_search_origin(editor);
    s.sel_anchor_col = s.caret_col;
    s.sel_anchor_line = s.caret_line;
    clear_selection(editor);

    Line& start = line_at(editor, S);
    const Line& end = line_at(editor, E);
    const std::int32_t tail = end.length - l;
    if (plan.buffer != nullptr) {
        if (j > 0) std::memcpy(plan.buffer, start.data, static_cast<std::size_t>(j));
        if (tail > 0) std::memcpy(plan.buffer + j, end.data + l, static_cast<std::size_t>(tail));
        editor.platform.heap.release(start.own_buffer);
        start.own_buffer = start.data = plan.buffer;
        start.capacity = plan.capacity;
        plan.buffer = nullptr;
    } else if (tail > 0) {
        std::memmove(start.data + j, end.data + l, static_cast<std::size_t>(tail));
    }
    start.length = plan.new_length;
    widen_for(editor, start);

    if (E > S) {
        for (std::int32_t i = S + 1; i <= E; ++i) editor.state.pool.release_line_slot(s.lines[i]);
        s.lines.close(S + 1, E - S);
    }
    report_change(editor, S, start_column, E > S);
}

// The new lines of an insert, taken with their buffers before anything
// changes and chained through Line::next.
struct InsertPlan {
    std::int32_t breaks = 0;  // the LFs inserted, each starting a line
    Line* first = nullptr;
    Line** grown_lines = nullptr;  // a bigger lines array when the line count outgrows it
    std::int32_t grown_capacity = 0;
};

void release_insert_plan(EditSession& editor, InsertPlan& plan) {
    for (Line* line = plan.first; line != nullptr;) {
        Line* next = line->next;
        editor.state.pool.release_line_slot(line);
        line = next;
    }
    editor.platform.heap.release(plan.grown_lines);
    plan = InsertPlan{};
}

bool reserve_lines(EditSession& editor, const std::int64_t* lengths, std::int32_t count, InsertPlan& plan) {
    Line* last = nullptr;
    for (std::int32_t i = 0; i < count; ++i) {
        Line* line = take_rewritten_line(editor, lengths[i]);
        if (line == nullptr) return false;
        (last != nullptr ? last->next : plan.first) = line;
        last = line;
    }
    return true;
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

// Takes the lines that putting the bytes at `where` makes, in place of what
// `deletion` removes, and a bigger lines array when they outgrow it.
bool plan_insert(EditSession& editor, const DeletePlan& deletion, BytePos where, const std::uint8_t* bytes,
                 std::int32_t count, InsertPlan& plan) {
    const EditorState& s = editor.state;
    for (std::int32_t i = 0; i < count; ++i) plan.breaks += bytes[i] == byte_lf;
    // What of the old line stays before and after the bytes.
    const std::int64_t tail = deletion.active ? line_at(editor, deletion.end_line).length - deletion.end_offset
                                              : line_at(editor, where.line).length - where.offset;
    const std::int64_t new_count =
        std::int64_t{s.lines.count()} - (deletion.end_line - deletion.start_line) + plan.breaks;

    auto* lengths = static_cast<std::int64_t*>(
        allocate_or_report(editor, sizeof(std::int64_t) * (static_cast<std::size_t>(plan.breaks) + 1)));
    bool reserved = lengths != nullptr && new_count <= max_length;
    if (reserved) {
        segment_lengths(bytes, count, lengths);
        lengths[0] += where.offset;
        lengths[plan.breaks] += tail;
        reserved = reserve_lines(editor, lengths, plan.breaks + 1, plan);
        if (reserved && plan.breaks > s.lines.free_entries()) {
            const auto count = static_cast<std::int32_t>(new_count);
            plan.grown_capacity = count + spare_line_entries(count);
            plan.grown_lines = static_cast<Line**>(
                editor.platform.heap.allocate(sizeof(Line*) * static_cast<std::size_t>(plan.grown_capacity)));
            reserved = plan.grown_lines != nullptr;
        }
        if (!reserved) report_out_of_memory(editor);
    }
    editor.platform.heap.release(lengths);
    return reserved;
}

// Makes room in the line table for the lines after line L to move down by
// the breaks, in the bigger array when one was taken.
void open_lines(EditSession& editor, InsertPlan& plan, std::int32_t L) {
    EditorState& s = editor.state;
    if (plan.grown_lines != nullptr) {
        editor.platform.heap.release(s.lines.move_to(plan.grown_lines, plan.grown_capacity));
        plan.grown_lines = nullptr;
    }
    s.lines.open(L + 1, plan.breaks);
}

// Fills the new lines from line `at.line` on with the old line's head, the
// segments and the old line's tail; returns the offset after the bytes in the last.
std::int32_t fill_lines(EditSession& editor, const InsertPlan& plan, const Line& old_line, BytePos at,
                        const std::uint8_t* bytes, std::int32_t count) {
    const std::int32_t k = at.offset;
    std::int32_t end_offset = 0;
    std::int32_t from = 0;
    Line* line = plan.first;
    for (std::int32_t index = 0; index <= plan.breaks; ++index, line = line->next) {
        std::int32_t filled = 0;
        if (index == 0 && k > 0) {
            std::memcpy(line->data, old_line.data, static_cast<std::size_t>(k));
            filled = k;
        }
        std::int32_t stop = from;
        while (stop < count && bytes[stop] != byte_lf) ++stop;
        if (stop < count) ++stop;
        if (stop > from) std::memcpy(line->data + filled, bytes + from, static_cast<std::size_t>(stop - from));
        filled += stop - from;
        from = stop;
        if (index == plan.breaks) {
            end_offset = filled;
            if (old_line.length > k) {
                std::memcpy(line->data + filled, old_line.data + k, static_cast<std::size_t>(old_line.length - k));
            }
        }
        editor.state.lines.set(at.line + index, line);
        widen_for(editor, *line);
    }
    for (Line* l = plan.first; l != nullptr;) {
        Line* next = l->next;
        l->next = nullptr;
        l = next;
    }
    return end_offset;
}

// Moves a search origin after `at` for bytes put there that end at
// `end_offset` of the line `breaks` further down.
void move_origin_for_insert(SearchState& search, BytePos at, std::int32_t breaks, std::int32_t end_offset) {
    if (search.search_origin_line == at.line) {
        search.search_origin_line = at.line + breaks;
        search.search_origin_offset += end_offset - at.offset;
    } else {
        search.search_origin_line += breaks;
    }
}

}  // namespace

bool next_char_position(const EditSession& editor, BytePos from, BytePos& next) {
    if (from.offset < line_text_length(editor, from.line)) {
        next = {from.offset + 1, from.line};
        return true;
    }
    if (from.line + 1 < editor.state.lines.count()) {
        next = {0, from.line + 1};
        return true;
    }
    return false;
}

bool delete_selection(EditSession& editor, bool keep_search_origin) {
    DeletePlan plan;
    if (!plan_delete(editor, plan)) return false;
    if (plan.active) apply_delete(editor, plan, keep_search_origin);
    return true;
}

namespace {

// Puts bytes at `where` in place of what `deletion` removes (which starts there
// when active); the caret ends right after them.
bool splice(EditSession& editor, DeletePlan& deletion, BytePos where, const std::uint8_t* bytes, std::int32_t count,
            InsertOptions options) {
    EditorState& s = editor.state;
    InsertPlan plan;
    if (!plan_insert(editor, deletion, where, bytes, count, plan) ||
        (options.record_undo && !push_undo_record(editor, count, UndoCapture::selection))) {
        release_insert_plan(editor, plan);
        editor.platform.heap.release(deletion.buffer);
        return false;
    }

    const std::int32_t L = where.line;
    const bool origin_moves = options.keep_search_origin && s.search.has_origin() &&
                              (L != s.search.search_origin_line ? L < s.search.search_origin_line
                                                                : where.offset < s.search.search_origin_offset);
    if (deletion.active) apply_delete(editor, deletion, options.keep_search_origin);
    hide_caret_for_edit(editor);
    s.sel_anchor_col = s.caret_col;
    s.sel_anchor_line = L;
    Line* old_line = s.lines[L];
    open_lines(editor, plan, L);
    const std::int32_t end_offset = fill_lines(editor, plan, *old_line, where, bytes, count);
    editor.state.pool.release_line_slot(old_line);

    report_change(editor, L, column_of_offset(editor, where.offset, L), plan.breaks > 0);
    editor.state.observer->extent_changed();
    if (origin_moves) move_origin_for_insert(s.search, where, plan.breaks, end_offset);
    move_caret(editor, column_of_offset(editor, end_offset, L + plan.breaks), L + plan.breaks,
               {.reset_anchor = !options.select_inserted,
                .forget_search_origin = !options.keep_search_origin,
                .notify = options.notify});
    mark_modified(editor);
    return true;
}

}  // namespace

bool insert_bytes(EditSession& editor, const std::uint8_t* bytes, std::int32_t count, InsertOptions options) {
    const EditorState& s = editor.state;
    DeletePlan deletion;
    if (!plan_delete(editor, deletion)) return false;
    const BytePos at = deletion.active ? BytePos{deletion.start_offset, deletion.start_line}
                                       : BytePos{offset_of_column(editor, s.caret_col, s.caret_line), s.caret_line};
    return splice(editor, deletion, at, bytes, count, options);
}

bool replace_bytes(EditSession& editor, BytePos from, BytePos to, const std::uint8_t* bytes, std::int32_t count) {
    DeletePlan deletion;
    if (!(from == to) && !plan_delete_range(editor, from, to, deletion)) return false;
    return splice(editor, deletion, from, bytes, count,
                  {.record_undo = false, .select_inserted = false, .notify = false, .keep_search_origin = false});
}

}  // namespace lumaret
