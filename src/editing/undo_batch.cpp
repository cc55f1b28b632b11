#include "editing/undo_batch.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "app/editor.h"
#include "common/memory.h"
#include "document/document.h"
#include "document/positions.h"
#include "editing/gap_text.h"
#include "view/caret.h"
#include "view/caret_motion.h"
#include "view/layout.h"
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
    std::vector<std::pair<std::int32_t, Line*>> lines;

    void release(Editor& editor) {
        for (UndoRecord* mirror : mirrors) {
            editor.platform.heap.release(mirror->removed_bytes);
            editor.platform.heap.release(mirror);
        }
        for (const auto& [index, slot] : lines) editor.pool.release_line_slot(slot);
    }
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

    std::unordered_map<std::int32_t, GapText> texts;
    const auto width = [&](std::int32_t line) {
        const auto found = texts.find(line);
        return found != texts.end() ? static_cast<std::int32_t>(found->second.width()) : line_width(editor, line);
    };
    const auto clamp = [&](TextPos p) {
        p.line = std::clamp(p.line, 0, s.line_count - 1);
        p.col = p.col < 0 ? 0 : std::min(p.col, width(p.line));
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
        auto found = texts.find(at.line);
        if (found == texts.end()) {
            const Line& line = *s.lines[at.line];
            // A CR in the text could join the terminator.
            if (!without_line_breaks(line.data, text_length(line))) return give_up();
            found = texts.emplace(at.line, GapText(line, editor.settings.tab_size)).first;
        }
        GapText& text = found->second;
        const std::int64_t end = std::int64_t{at.offset} + record->inserted_length;
        if (at.offset < 0 || record->inserted_length < 0 || end > text.text_length() ||
            text.length() - record->inserted_length + record->removed_length > max_length) {
            return give_up();
        }
        auto* mirror = static_cast<UndoRecord*>(heap.allocate(sizeof(UndoRecord)));
        if (mirror == nullptr) return give_up();
        *mirror = UndoRecord{nullptr, 0, at, state.anchor, state.caret, state.start, state.end,
                             record->removed_length, at, false, false, false, record->saved_mark, nullptr, nullptr};
        taken.mirrors.push_back(mirror);
        if (record->inserted_length > 0) {
            mirror->removed_bytes = static_cast<std::uint8_t*>(heap.allocate(static_cast<std::size_t>(end - at.offset) + 1));
            if (mirror->removed_bytes == nullptr) return give_up();
            std::memcpy(mirror->removed_bytes, text.at(at.offset), static_cast<std::size_t>(record->inserted_length));
            mirror->removed_bytes[record->inserted_length] = 0;
            mirror->removed_length = record->inserted_length;
        }
        text.replace(at.offset, record->inserted_length, nullptr, 0);
        if (record->inserted_length > 0) widest = std::max(widest, text.width());
        text.replace(at.offset, 0, record->removed_bytes, record->removed_length);
        widest = std::max(widest, text.width());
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
            state.caret = state.anchor = {static_cast<std::int32_t>(text.gap_column()), at.line};
            state.start = state.end = TextPos{};
        }
    }
    for (auto& [index, text] : texts) {
        Line* slot = editor.pool.alloc_line_slot();
        if (slot == nullptr) return give_up();
        *slot = Line{nullptr, nullptr, nullptr, 0, 0};
        taken.lines.emplace_back(index, slot);
        if (text.length() > 0) {
            slot->own_buffer = static_cast<std::uint8_t*>(heap.allocate(static_cast<std::size_t>(text.length())));
            if (slot->own_buffer == nullptr) return give_up();
            text.copy_to(slot->own_buffer);
            slot->data = slot->own_buffer;
            slot->capacity = slot->length = static_cast<std::int32_t>(text.length());
        }
    }

    // Nothing can fail from here on.
    if (s.caret_visible) {
        s.caret_visible = false;
        editor.platform.window.invalidate(get_caret_rect(editor));
    }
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
    for (const auto& [index, slot] : taken.lines) {
        editor.pool.release_line_slot(s.lines[index]);
        s.lines[index] = slot;
    }
    if (widest + 1 > s.column_extent) s.column_extent = static_cast<std::int32_t>(std::min(widest + 1, max_length));
    place_caret(editor, state.caret.col, state.caret.line);
    forget_search_origin(editor);
    s.sel_anchor_col = state.anchor.col;
    s.sel_anchor_line = state.anchor.line;
    set_selection(editor, state.start.col, state.start.line, state.end.col, state.end.line);
    editor.platform.window.invalidate_all();
    layout_main_window(editor);
    if (!s.modified) {
        s.modified = true;
        update_title(editor);
    }
    return true;
}

}  // namespace lumaret
