#include "editing/undo_batch.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "app/editor.h"
#include "common/memory.h"
#include "document/document.h"
#include "document/positions.h"
#include "view/caret.h"
#include "view/caret_motion.h"
#include "view/layout.h"
#include "view/selection.h"

namespace lumaret {
namespace {

constexpr std::int64_t max_length = INT32_MAX;

bool plain(const std::uint8_t* bytes, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        if (bytes[i] == byte_tab || bytes[i] == byte_cr || bytes[i] == byte_lf) return false;
    }
    return true;
}

// A line's text with a gap at the last edit, so a run of edits that walks
// along the line moves each byte about once.
class GapText {
public:
    GapText(const Line& line, std::int32_t text)
        : bytes_(line.data, line.data + line.length), gap_start_(static_cast<std::size_t>(text)),
          gap_end_(gap_start_), text_(text) {}

    std::int32_t text_length() const { return text_; }

    // The bytes at [offset, offset + count) once the gap stands at offset.
    const std::uint8_t* at(std::int32_t offset) {
        move_gap(static_cast<std::size_t>(offset));
        return bytes_.data() + gap_end_;
    }
    void replace(std::int32_t offset, std::int32_t removed, const std::uint8_t* bytes, std::int32_t count) {
        move_gap(static_cast<std::size_t>(offset));
        gap_end_ += static_cast<std::size_t>(removed);
        if (gap_end_ - gap_start_ < static_cast<std::size_t>(count)) {
            const std::size_t grow = std::max<std::size_t>(static_cast<std::size_t>(count), bytes_.size() / 4 + 64);
            bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(gap_end_), grow, 0);
            gap_end_ += grow;
        }
        if (count > 0) std::memcpy(bytes_.data() + gap_start_, bytes, static_cast<std::size_t>(count));
        gap_start_ += static_cast<std::size_t>(count);
        text_ += count - removed;
    }
    std::int64_t length() const { return static_cast<std::int64_t>(bytes_.size() - (gap_end_ - gap_start_)); }
    void copy_to(std::uint8_t* out) const {
        std::memcpy(out, bytes_.data(), gap_start_);
        std::memcpy(out + gap_start_, bytes_.data() + gap_end_, bytes_.size() - gap_end_);
    }

private:
    void move_gap(std::size_t offset) {
        std::uint8_t* data = bytes_.data();
        if (offset < gap_start_) {
            const std::size_t n = gap_start_ - offset;
            std::memmove(data + gap_end_ - n, data + offset, n);
            gap_start_ -= n;
            gap_end_ -= n;
        } else if (offset > gap_start_) {
            const std::size_t n = offset - gap_start_;
            std::memmove(data + gap_start_, data + gap_end_, n);
            gap_start_ += n;
            gap_end_ += n;
        }
    }

    std::vector<std::uint8_t> bytes_;
    std::size_t gap_start_;
    std::size_t gap_end_;
    std::int32_t text_;
};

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
        return found != texts.end() ? found->second.text_length() : line_width(editor, line);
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
            !plain(record->removed_bytes, record->removed_length)) {
            return give_up();
        }
        auto found = texts.find(at.line);
        if (found == texts.end()) {
            const Line& line = *s.lines[at.line];
            if (!plain(line.data, text_length(line))) return give_up();
            found = texts.emplace(at.line, GapText(line, text_length(line))).first;
        }
        GapText& text = found->second;
        // Without TAB a byte offset within the text is also its column.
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
        if (record->inserted_length > 0) widest = std::max<std::int64_t>(widest, text.text_length());
        text.replace(at.offset, 0, record->removed_bytes, record->removed_length);
        widest = std::max<std::int64_t>(widest, text.text_length());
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
            state.caret = state.anchor = {at.offset + record->removed_length, at.line};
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
