#include "editing/undo_batch.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "app/editor.h"
#include "document/positions.h"
#include "editing/gap_text.h"
#include "editing/rewritten_lines.h"
#include "view/caret_motion.h"
#include "view/selection.h"

namespace lumaret {
namespace {

constexpr std::int64_t max_length = INT32_MAX;

bool without_line_breaks(const std::uint8_t* bytes, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        if (bytes[i] == byte_cr || bytes[i] == byte_lf) return false;
    }
    return true;
}

struct Selection {
    TextPos anchor;
    TextPos caret;
    TextPos start;
    TextPos end;
};

// What the pass takes from the heap, given back when it cannot finish.
struct Taken {
    std::vector<UndoRecord*> mirrors;
    std::vector<RewrittenLine> lines;

    void release(Editor& editor) {
        for (UndoRecord* mirror : mirrors) {
            editor.platform.heap.release(mirror->removed_bytes);
            editor.platform.heap.release(mirror);
        }
        release_rewritten_lines(editor, lines);
    }
};

// The gap texts of the lines a group touches, in the order it touches them.
// Groups mostly walk the document one way, a line at a time (indenting) or
// along a line (Replace All), so a line is found by looking at the last one
// touched and at the range touched so far; an index by line is built only
// when a group comes back to a line it left. A hash of gap texts made undoing
// an indent of a million lines take 2.7 s.
class TouchedLines {
public:
    GapText* find(std::int32_t line) {
        if (texts_.empty() || line < low_ || line > high_) return nullptr;
        if (texts_.back().first == line) return &texts_.back().second;
        if (!indexed_) {
            index_.reserve(texts_.size());
            for (std::size_t i = 0; i < texts_.size(); ++i) index_.emplace(texts_[i].first, i);
            indexed_ = true;
        }
        const auto found = index_.find(line);
        return found != index_.end() ? &texts_[found->second].second : nullptr;
    }

    GapText& add(std::int32_t line, const Line& text, std::int32_t tab_size) {
        low_ = texts_.empty() ? line : std::min(low_, line);
        high_ = texts_.empty() ? line : std::max(high_, line);
        if (indexed_) index_.emplace(line, texts_.size());
        texts_.emplace_back(line, GapText(text, tab_size));
        return texts_.back().second;
    }

    std::vector<std::pair<std::int32_t, GapText>>& all() { return texts_; }

private:
    std::vector<std::pair<std::int32_t, GapText>> texts_;
    std::unordered_map<std::int32_t, std::size_t> index_;
    bool indexed_ = false;
    std::int32_t low_ = 0;
    std::int32_t high_ = 0;
};

}  // namespace

bool reverse_group_at_once(Editor& editor, bool undoing) {
    EditorState& s = editor.state;
    Heap& heap = editor.platform.heap;
    RecordList& from = undoing ? s.history.undo_list : s.history.redo_list;
    RecordList& to = undoing ? s.history.redo_list : s.history.undo_list;
    std::vector<UndoRecord*> group;
    for (UndoRecord* record = from.last; record != nullptr; record = record->prev) {
        if (!group.empty() && !record->group_with_next) break;
        group.push_back(record);
    }
    // Single edits gain nothing from the pass.
    if (group.size() < 2) return false;

    TouchedLines texts;
    const auto width = [&](std::int32_t line) {
        const GapText* text = texts.find(line);
        return text != nullptr ? static_cast<std::int32_t>(text->width()) : line_width(editor, line);
    };
    const auto clamp = [&](TextPos p) {
        p.line = std::clamp(p.line, 0, s.line_count - 1);
        p.col = p.col <= 0 ? 0 : std::min(p.col, width(p.line));
        return p;
    };
    Selection state{{s.sel_anchor_col, s.sel_anchor_line}, s.caret(), s.sel_start(), s.sel_end()};
    std::int64_t widest = 0;
    Taken taken;
    const auto give_up = [&] {
        taken.release(editor);
        return false;
    };
    for (UndoRecord* record : group) {
        const BytePos at = record->insert_pos;
        if (!(at == record->restore_pos) || at.line < 0 || at.line >= s.line_count ||
            !without_line_breaks(record->removed_bytes, record->removed_length)) {
            return give_up();
        }
        // An edit that changes no bytes (a grouping record) leaves a line it
        // meets first as it is, so the group walks on from where it stood.
        const bool changes = record->inserted_length != 0 || record->removed_length != 0;
        GapText* text = texts.find(at.line);
        if (text == nullptr && changes) {
            const Line& line = *s.lines[at.line];
            // A CR in the text could join the terminator.
            if (!without_line_breaks(line.data, text_length(line))) return give_up();
            text = &texts.add(at.line, line, editor.settings.tab_size);
        }
        const std::int64_t length = text != nullptr ? text->length() : s.lines[at.line]->length;
        const std::int32_t text_end = text != nullptr ? text->text_length() : line_text_length(editor, at.line);
        const std::int64_t end = std::int64_t{at.offset} + record->inserted_length;
        if (at.offset < 0 || record->inserted_length < 0 || end > text_end ||
            length - record->inserted_length + record->removed_length > max_length) {
            return give_up();
        }
        auto* mirror = static_cast<UndoRecord*>(heap.allocate(sizeof(UndoRecord)));
        if (mirror == nullptr) return give_up();
        *mirror = UndoRecord{nullptr, 0, at, state.anchor, state.caret, state.start, state.end,
                             record->removed_length, at, false, false, false, record->saved_mark, nullptr, nullptr};
        taken.mirrors.push_back(mirror);
        std::int64_t gap_column = 0;
        if (text != nullptr) {
            if (record->inserted_length > 0) {
                mirror->removed_bytes =
                    static_cast<std::uint8_t*>(heap.allocate(static_cast<std::size_t>(end - at.offset) + 1));
                if (mirror->removed_bytes == nullptr) return give_up();
                std::memcpy(mirror->removed_bytes, text->at(at.offset), static_cast<std::size_t>(record->inserted_length));
                mirror->removed_bytes[record->inserted_length] = 0;
                mirror->removed_length = record->inserted_length;
            }
            text->replace(at.offset, record->inserted_length, nullptr, 0);
            if (record->inserted_length > 0) widest = std::max(widest, text->width());
            text->replace(at.offset, 0, record->removed_bytes, record->removed_length);
            widest = std::max(widest, text->width());
            gap_column = text->gap_column();
        } else {
            widest = std::max<std::int64_t>(widest, line_width(editor, at.line));
            gap_column = column_of_offset(editor, at.offset, at.line);
        }
        if (undoing) {
            state.caret = {record->caret_before.col, std::clamp(record->caret_before.line, 0, s.line_count - 1)};
            state.anchor = record->anchor_before;
            const TextPos a = clamp(record->sel_start_before);
            const TextPos b = record->sel_end_before.line >= s.line_count
                                  ? TextPos{width(s.line_count - 1), s.line_count - 1}
                                  : clamp(record->sel_end_before);
            state.start = a == b ? TextPos{} : (b < a ? b : a);
            state.end = a == b ? TextPos{} : (b < a ? a : b);
        } else {
            state.caret = state.anchor = {static_cast<std::int32_t>(gap_column), at.line};
            state.start = state.end = TextPos{};
        }
    }
    taken.lines.reserve(texts.all().size());
    for (auto& [index, text] : texts.all()) {
        Line* slot = take_rewritten_line(editor, text.length());
        if (slot == nullptr) return give_up();
        taken.lines.push_back({index, slot});
        if (text.length() > 0) text.copy_to(slot->own_buffer);
    }

    // Nothing can fail from here on.
    hide_caret_for_rewrite(editor);
    for (std::size_t i = 0; i < group.size(); ++i) {
        UndoRecord* mirror = taken.mirrors[i];
        mirror->group_with_next = i + 1 < group.size();
        mirror->prev = to.last;
        mirror->next = nullptr;
        (to.last != nullptr ? to.last->next : to.first) = mirror;
        to.last = mirror;
        UndoRecord* record = group[i];
        (record->prev != nullptr ? record->prev->next : from.first) = nullptr;
        from.last = record->prev;
        heap.release(record->removed_bytes);
        heap.release(record);
    }
    put_rewritten_lines(editor, taken.lines);
    place_caret(editor, state.caret.col, state.caret.line);
    forget_search_origin(editor);
    s.sel_anchor_col = state.anchor.col;
    s.sel_anchor_line = state.anchor.line;
    set_selection(editor, state.start.col, state.start.line, state.end.col, state.end.line);
    finish_rewrite(editor, widest);
    return true;
}

}  // namespace lumaret
