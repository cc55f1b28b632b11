#include "find/replace_all.h"

#include <algorithm>
#include <cstring>

#include "common/heap_allocator.h"
#include "editing/mutation.h"
#include "editing/undo.h"
#include "find/search_texts.h"
#include "view/document_view.h"
#include "find/replace_all_plan.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"

namespace lumaret {
namespace {

constexpr std::int64_t max_length = INT32_MAX;

bool contains(const std::vector<std::uint8_t>& bytes, std::uint8_t byte) {
    return std::find(bytes.begin(), bytes.end(), byte) != bytes.end();
}

// How a run of text moves a column: `before` columns up to its first TAB
// (all of it without one), then to the next tab stop and `after` more. Tab
// stops are multiples of the tab size, so what follows a TAB moves every
// column alike and runs compose without looking at their bytes again.
struct TabSpan {
    bool tab = false;
    std::int64_t before = 0;
    std::int64_t after = 0;
};

TabSpan span_of(const std::uint8_t* bytes, std::int64_t count, std::int32_t tab_size) {
    const void* tab = count > 0 ? std::memchr(bytes, byte_tab, static_cast<std::size_t>(count)) : nullptr;
    if (tab == nullptr) return {false, count, 0};
    const std::int64_t before = static_cast<const std::uint8_t*>(tab) - bytes;
    return {true, before, advance_column(0, bytes + before + 1, count - before - 1, tab_size)};
}

std::int64_t apply(const TabSpan& span, std::int64_t column, std::int32_t tab_size) {
    return span.tab ? next_tab_stop(column + span.before, tab_size) + span.after : column + span.before;
}

// The span of `a` followed by `b`.
TabSpan then(const TabSpan& a, const TabSpan& b, std::int32_t tab_size) {
    if (!b.tab) return a.tab ? TabSpan{true, a.before, a.after + b.before} : TabSpan{false, a.before + b.before, 0};
    if (!a.tab) return {true, a.before + b.before, b.after};
    return {true, a.before, next_tab_stop(a.after + b.before, tab_size) + b.after};
}

// The occurrences a rewritten line replaces.
struct Run {
    std::size_t first;  // into the occurrences sorted by position
    std::size_t count;
};

// Everything the pass needs from the heap, taken before anything changes so
// that running out of memory leaves the document as it was.
struct Reservation {
    explicit Reservation(Document& document)
        : lines(document),
          runs(HeapAllocator<Run>(document.heap())),
          records(HeapAllocator<UndoRecord*>(document.heap())) {}
    Document::Rewrite lines;
    HeapVector<Run> runs;  // one for each of the lines taken
    HeapVector<UndoRecord*> records;

    void release(DocumentView& editor) {
        lines.release();
        for (UndoRecord* record : records) free_record(editor.platform.heap, record);
        records.clear();
    }
};

bool reserve(DocumentView& editor, SearchTexts& texts, const std::vector<Occurrence>& sorted, std::int64_t growth,
             Reservation& taken) {
    Heap& heap = editor.platform.heap;
    const auto find_length = texts.find_string->size();
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j].line == sorted[i].line) ++j;
        const std::int64_t length =
            editor.document.lines().length(sorted[i].line) + growth * static_cast<std::int64_t>(j - i);
        Line* slot = taken.lines.take(sorted[i].line, length);
        if (slot == nullptr || !try_allocate([&] { taken.runs.push_back({i, j - i}); })) return false;
        i = j;
    }
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        auto* record = static_cast<UndoRecord*>(heap.allocate(sizeof(UndoRecord)));
        if (record == nullptr) return false;
        record->removed_bytes = static_cast<std::uint8_t*>(heap.allocate(find_length + 1));
        if (!try_allocate([&] { taken.records.push_back(record); })) {
            heap.release(record->removed_bytes);
            heap.release(record);
            return false;
        }
        if (record->removed_bytes == nullptr) return false;
    }
    return taken.lines.make_room();
}

std::uint8_t* put(std::uint8_t* out, const std::uint8_t* bytes, std::int64_t count) {
    if (count == 0) return out;
    std::memcpy(out, bytes, static_cast<std::size_t>(count));
    return out + count;
}

struct Texts {
    const std::vector<std::uint8_t>& find;
    const std::vector<std::uint8_t>& replacement;
    std::int32_t tab_size;
};

// The widest a line gets on the loop's way. Each replacement leaves the line
// as its text up to the replacement's end, at column `reach`, followed by
// what then stands after it: the occurrences still to come and, when the
// loop has wrapped round to this line, those of the first run replaced. The
// removal before it leaves the line no wider. Runs from the line's end, so
// each byte is looked at once.
std::int64_t widest_on_the_way(const Line& old, const Occurrence* occurrences, std::size_t count,
                               const std::vector<std::int64_t>& reach, std::size_t first_run, const Texts& texts) {
    const std::int32_t tab_size = texts.tab_size;
    const auto find_length = static_cast<std::int64_t>(texts.find.size());
    const TabSpan find = span_of(texts.find.data(), find_length, tab_size);
    const TabSpan replacement =
        span_of(texts.replacement.data(), static_cast<std::int64_t>(texts.replacement.size()), tab_size);
    std::int64_t end = occurrences[count - 1].offset + find_length;
    TabSpan unchanged = span_of(old.data + end, text_length(old) - end, tab_size);
    TabSpan after_wrap = unchanged;
    std::int64_t widest = 0;
    for (std::size_t i = count; i-- > 0;) {
        const Occurrence& at = occurrences[i];
        const bool second_run = at.rank >= first_run;
        widest = std::max(widest, apply(second_run ? after_wrap : unchanged, reach[at.rank], tab_size));
        if (i == 0) break;
        end = occurrences[i - 1].offset + find_length;
        const TabSpan between = span_of(old.data + end, at.offset - end, tab_size);
        unchanged = then(between, then(find, unchanged, tab_size), tab_size);
        after_wrap = then(between, then(second_run ? find : replacement, after_wrap, tab_size), tab_size);
    }
    return widest;
}

// What walking the occurrences in the loop's order leaves for the commit.
struct Walk {
    std::vector<std::int64_t> reach;  // the column after each replacement, by rank
    std::int64_t column_after = 0;    // after the last replacement
    std::int64_t last_start_column = 0;
    std::int32_t last_offset = 0;   // the last occurrence's offset once its run is replaced
    std::int32_t origin_shift = 0;  // replacements before the search origin on its line
};

// The record the loop pushes for the occurrence it finds at `now`, whose end
// stands at column `end_column`: the first keeps the selection as it was,
// each later one holds the occurrence the search selected.
void fill_record(const DocumentView& editor, UndoRecord& record, const std::uint8_t* found, BytePos now,
                 std::int32_t end_column, bool first, const Texts& texts) {
    const auto find_length = static_cast<std::int32_t>(texts.find.size());
    const auto inserted = static_cast<std::int32_t>(texts.replacement.size());
    std::uint8_t* const removed = record.removed_bytes;
    if (first) {
        const Selection& s = editor.selection;
        record = UndoRecord::insertion(s.start, inserted, {s.anchor, s.caret, s.caret_column, s.start, s.end});
    } else {
        const BytePos end{now.offset + find_length, now.line};
        record = UndoRecord::insertion(now, inserted, {now, end, end_column, now, end});
    }
    std::memcpy(removed, found, static_cast<std::size_t>(find_length));
    removed[find_length] = 0;
    record.removed_bytes = removed;
    record.removed_length = find_length;
}

// Fills the records from the lines as the loop would see them, so before any
// line changes, and finds the columns each replacement reaches.
Walk walk_in_order(const DocumentView& editor, const std::vector<Occurrence>& order, const Texts& texts,
                   const HeapVector<UndoRecord*>& records) {
    const auto find_length = static_cast<std::int32_t>(texts.find.size());
    const auto replace_length = static_cast<std::int64_t>(texts.replacement.size());
    const std::int64_t growth = replace_length - find_length;
    const BytePos origin = *editor.search.origin;
    Walk walk;
    walk.reach.resize(order.size());
    std::int32_t previous_line = -1;
    std::int32_t previous_end = 0;  // old offset after the previous occurrence of its run
    std::int32_t shifted = 0;       // replacements before this one in its run
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Occurrence at = order[k];
        const std::uint8_t* data = editor.document.whole_line(at.line).data;
        // A run is a stretch of occurrences on one line in increasing order;
        // after wrapping, the origin's line starts a second run before the first.
        std::int64_t start_column;
        if (at.line != previous_line || at.offset < previous_end) {
            start_column = column_of_offset(editor, at.offset, at.line);
            shifted = 0;
        } else {
            start_column =
                advance_column(walk.column_after, data + previous_end, at.offset - previous_end, texts.tab_size);
        }
        const std::int64_t end_column = advance_column(start_column, data + at.offset, find_length, texts.tab_size);
        walk.column_after = advance_column(start_column, texts.replacement.data(), replace_length, texts.tab_size);
        walk.reach[k] = walk.column_after;
        const BytePos now{at.offset + static_cast<std::int32_t>(shifted * growth), at.line};
        fill_record(editor, *records[k], data + at.offset, now, static_cast<std::int32_t>(end_column), k == 0, texts);
        walk.last_offset = now.offset;
        walk.last_start_column = start_column;
        if (at.line == origin.line && at.offset < origin.offset) ++walk.origin_shift;
        previous_line = at.line;
        previous_end = at.offset + find_length;
        ++shifted;
    }
    return walk;
}

// Writes each taken line from the one it replaces; returns the widest any of
// them gets on the loop's way, which only the loop's order tells.
std::int64_t write_lines(const DocumentView& editor, const std::vector<Occurrence>& sorted, const Walk& walk,
                         std::size_t first_run, const Texts& texts, const Reservation& taken) {
    const auto find_length = static_cast<std::int32_t>(texts.find.size());
    std::int64_t widest = 0;
    const auto& lines = taken.lines.taken();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& old = editor.document.whole_line(lines[n].index);
        const Run run = taken.runs[n];
        std::uint8_t* out = lines[n].slot->data;
        std::int32_t copied = 0;
        for (std::size_t i = run.first; i < run.first + run.count; ++i) {
            const std::int32_t offset = sorted[i].offset;
            out = put(out, old.data + copied, offset - copied);
            out = put(out, texts.replacement.data(), static_cast<std::int64_t>(texts.replacement.size()));
            copied = offset + find_length;
        }
        put(out, old.data + copied, old.length - copied);
        widest = std::max(widest, widest_on_the_way(old, &sorted[run.first], run.count, walk.reach, first_run, texts));
    }
    return widest;
}

// Nothing can fail from here on: the records and lines go in, and the caret,
// the selection and the search end where the loop leaves them.
void commit(DocumentView& editor, const std::vector<Occurrence>& order, const Walk& walk, const Texts& texts,
            Reservation& taken) {
    const std::int64_t growth =
        static_cast<std::int64_t>(texts.replacement.size()) - static_cast<std::int64_t>(texts.find.size());
    hide_caret_for_edit(editor);
    for (UndoRecord* record : taken.records) append_undo_record(editor, record);
    // The lines are put in whole; where the loop would have left the origin,
    // the replacements before it on its line tell.
    const BytePos origin = *editor.search.origin;
    editor.document.rewrite(taken.lines, [&] {
        const Occurrence last = order.back();
        editor.search.origin =
            BytePos{origin.offset + static_cast<std::int32_t>(walk.origin_shift * growth), origin.line};
        // The selected occurrence was already counted; each later one was found.
        if (order.size() > 1) {
            editor.search.last_match = BytePos{walk.last_offset, last.line};
            editor.search.match_count += static_cast<std::int32_t>(order.size() - 1);
        }
        const BytePos start{walk.last_offset, last.line};
        const BytePos end{walk.last_offset + static_cast<std::int32_t>(texts.replacement.size()), last.line};
        place_caret_at(editor, start, static_cast<std::int32_t>(walk.last_start_column));
        editor.selection.anchor = editor.selection.caret;
        move_caret_at(editor, end, static_cast<std::int32_t>(walk.column_after),
                      {.reset_anchor = false, .forget_search_origin = false, .notify = false});
    });
}

}  // namespace

OnePassResult replace_remaining_at_once(DocumentView& editor, SearchTexts& texts,
                                        const std::vector<std::uint8_t>& replacement) {
    const std::vector<std::uint8_t>& find = *texts.find_string;
    // Line bytes would change the line structure or the terminators.
    if (contains(find, byte_cr) || contains(find, byte_lf) || contains(replacement, byte_cr) ||
        contains(replacement, byte_lf) || !editor.search.has_origin() ||
        editor.search.origin->line >= editor.document.lines().count()) {
        return {0, false};
    }
    // A search that ran backwards starts afresh from the replacement, which
    // the loop does for this occurrence.
    if (editor.search.search_direction != 1) return {0, true};
    ReplacePlan plan;
    bool planned = false;
    if (!try_allocate([&] { planned = plan_replacements(editor, texts, replacement, plan); })) return {0, false};
    if (!planned) return {0, true};
    const std::vector<Occurrence>& order = plan.order;
    if (order.size() > static_cast<std::size_t>(max_length)) return {0, false};
    const Texts pass_texts{find, replacement, editor.settings.tab_size};
    const std::int64_t growth = static_cast<std::int64_t>(replacement.size()) - static_cast<std::int64_t>(find.size());

    std::vector<Occurrence> sorted;
    if (!try_allocate([&] { sorted = order; })) return {0, false};
    std::sort(sorted.begin(), sorted.end(), [](const Occurrence& a, const Occurrence& b) {
        return a.line != b.line ? a.line < b.line : a.offset < b.offset;
    });
    Reservation taken(editor.document);
    Walk walk;
    if (!reserve(editor, texts, sorted, growth, taken) ||
        !try_allocate([&] { walk = walk_in_order(editor, order, pass_texts, taken.records); })) {
        taken.release(editor);
        return {0, false};
    }
    taken.lines.passed_width(write_lines(editor, sorted, walk, plan.first_run, pass_texts, taken));
    UndoGroup group(editor.document.history());
    commit(editor, order, walk, pass_texts, taken);
    return {static_cast<std::int32_t>(order.size()), true};
}

}  // namespace lumaret
