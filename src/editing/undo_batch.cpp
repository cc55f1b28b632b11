#include "editing/undo_batch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "view/document_view.h"
#include "common/heap_allocator.h"
#include "editing/gap_text.h"
#include "editing/mutation.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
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

// What the pass takes from the heap, given back when it cannot finish.
struct Taken {
    explicit Taken(Document& document) : mirrors(HeapAllocator<UndoRecord*>(document.heap())), lines(document) {}
    HeapVector<UndoRecord*> mirrors;
    Document::Rewrite lines;

    void release(DocumentView& editor) {
        for (UndoRecord* mirror : mirrors) free_record(editor.platform.heap, mirror);
        lines.release();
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

// The newest group of a list, newest record first; empty when memory ran out.
HeapVector<UndoRecord*> newest_group(const RecordList& list, Heap& heap) {
    HeapVector<UndoRecord*> group{HeapAllocator<UndoRecord*>(heap)};
    const bool listed = try_allocate([&] {
        for (UndoRecord* record = list.last(); record != nullptr; record = record->prev) {
            if (!group.empty() && !record->group_with_next) break;
            group.push_back(record);
        }
    });
    if (!listed) group.clear();
    return group;
}

// Whether the pass costs less than reversing the records one at a time. The
// pass copies every line it touches twice; one record at a time copies a
// short line once per record. In a long line a record moves only the bytes
// on the shorter side of the edit, inside its buffer, or, once the line has a
// line gap, the bytes between the gap and the edit; moving costs a fraction
// of copying to fresh memory and scanning (0.4 s for the pass over 100 MiB
// against 4 ms for moving it). Each record there also has the column index
// cut the piece it changed again, up to 64 KiB scanned: 8-100 us a record,
// which made the undo of a Replace All of 1.1 M records in a 100 MiB line
// take 9-110 s one at a time against 0.3 s in the pass. So Backspace or a run
// of typing in a 100 MiB line goes one record at a time, and a Replace All
// over that line in one pass.
bool pass_pays(const DocumentView& editor, const HeapVector<UndoRecord*>& group) {
    constexpr std::int64_t moves_per_copy = 16;
    constexpr std::int64_t rescan_per_record = 65536;
    const LineTable& lines = editor.document.lines();
    std::int64_t pass = 0;
    std::int64_t one_at_a_time = 0;
    std::int32_t previous = -1;
    std::int32_t gap_line = lines.line_gap().line;
    std::int64_t gap_at = lines.line_gap().at;
    for (const UndoRecord* record : group) {
        if (record->inserted_length == 0 && record->removed_length == 0) continue;
        const std::int32_t index = record->insert_pos.line;
        // The pass turns down what it cannot take.
        if (index < 0 || index >= lines.count()) return true;
        const std::int64_t length = lines.length(index);
        if (index != previous) pass += length;
        previous = index;
        const std::int64_t at = std::clamp<std::int64_t>(record->insert_pos.offset, 0, length);
        if (length < Document::long_line_bytes) {
            one_at_a_time += length;
            continue;
        }
        // The first edit away from a gap leaves one behind.
        const std::int64_t moved = index == gap_line ? std::abs(at - gap_at) : std::min(at, length - at);
        one_at_a_time += rescan_per_record + moved / moves_per_copy;
        gap_line = index;
        gap_at = at;
    }
    return pass <= one_at_a_time;
}

// A group being reversed in the gap texts of its lines, with the selection
// as reversing its records one at a time would leave it so far.
struct Pass {
    DocumentView& editor;
    bool undoing;
    TouchedLines texts;
    RecordedSelection state;
    std::int64_t widest = 0;
    Taken taken;
};

// Whether the pass can reverse the record, finding the gap text of its line;
// that stays null for a record that changes no bytes on a line not yet touched.
bool touch_line(Pass& pass, const UndoRecord& record, GapText*& text) {
    const BytePos at = record.insert_pos;
    if (!(at == record.restore_pos) || at.line < 0 || at.line >= pass.editor.document.lines().count() ||
        !without_line_breaks(record.removed_bytes, record.removed_length)) {
        return false;
    }
    // An edit that changes no bytes (a grouping record) leaves a line it
    // meets first as it is, so the group walks on from where it stood.
    const bool changes = record.inserted_length != 0 || record.removed_length != 0;
    text = pass.texts.find(at.line);
    if (text == nullptr && changes) {
        const Line& line = pass.editor.document.whole_line(at.line);
        // A CR in the text could join the terminator.
        if (!without_line_breaks(line.data, text_length(line))) return false;
        text = &pass.texts.add(at.line, line, pass.editor.settings.tab_size);
    }
    const std::int64_t length = text != nullptr ? text->length() : pass.editor.document.lines().length(at.line);
    const std::int32_t text_end = text != nullptr ? text->text_length() : line_text_length(pass.editor, at.line);
    const std::int64_t end = std::int64_t{at.offset} + record.inserted_length;
    return at.offset >= 0 && record.inserted_length >= 0 && end <= text_end &&
           length - record.inserted_length + record.removed_length <= max_length;
}

// Takes the record that reverses this one and reverses it in the line's text;
// sets the column the change leaves the caret at. False when memory ran out.
bool reverse_record(Pass& pass, const UndoRecord& record, GapText* text, std::int64_t& gap_column) {
    DocumentView& editor = pass.editor;
    Heap& heap = editor.platform.heap;
    const BytePos at = record.insert_pos;
    auto* mirror = static_cast<UndoRecord*>(heap.allocate(sizeof(UndoRecord)));
    if (mirror == nullptr) return false;
    // The removed bytes go back where the inserted ones begin.
    *mirror = UndoRecord::mirror_of(record, pass.state);
    if (!try_allocate([&] { pass.taken.mirrors.push_back(mirror); })) {
        heap.release(mirror);
        return false;
    }
    if (text == nullptr) {
        pass.widest = std::max<std::int64_t>(pass.widest, line_width(editor, at.line));
        gap_column = column_of_offset(editor, at.offset, at.line);
        return true;
    }
    if (record.inserted_length > 0) {
        const auto size = static_cast<std::size_t>(record.inserted_length) + 1;
        mirror->removed_bytes = static_cast<std::uint8_t*>(heap.allocate(size));
        if (mirror->removed_bytes == nullptr) return false;
        std::memcpy(mirror->removed_bytes, text->at(at.offset), static_cast<std::size_t>(record.inserted_length));
        mirror->removed_bytes[record.inserted_length] = 0;
        mirror->removed_length = record.inserted_length;
    }
    text->replace(at.offset, record.inserted_length, nullptr, 0);
    if (record.inserted_length > 0) pass.widest = std::max(pass.widest, text->width());
    text->replace(at.offset, 0, record.removed_bytes, record.removed_length);
    pass.widest = std::max(pass.widest, text->width());
    gap_column = text->gap_column();
    return true;
}

// Where the caret and selection stand once the record is reversed: an undo
// restores them as they were before it, a redo leaves the caret at the change.
void move_selection(Pass& pass, const UndoRecord& record, std::int64_t gap_column) {
    RecordedSelection& state = pass.state;
    if (!pass.undoing) {
        state.caret = state.anchor = {record.insert_pos.offset + record.removed_length, record.insert_pos.line};
        state.caret_column = static_cast<std::int32_t>(gap_column);
        state.start = state.end = BytePos{};
        return;
    }
    state = record.before;
    if (state.start == state.end) state.start = state.end = BytePos{};
}

bool take_lines(Pass& pass) {
    pass.taken.lines.reserve(pass.texts.all().size());
    for (auto& [index, text] : pass.texts.all()) {
        Line* slot = pass.taken.lines.take(index, text.length());
        if (slot == nullptr) return false;
        if (text.length() > 0) text.copy_to(slot->own_buffer);
    }
    pass.taken.lines.passed_width(pass.widest);
    return pass.taken.lines.make_room();
}

// Nothing can fail from here on: the mirrors go on the other list in place of
// the group, the lines in, and the caret and selection where the pass left them.
void commit(Pass& pass, const HeapVector<UndoRecord*>& group, RecordList& from, RecordList& to) {
    DocumentView& editor = pass.editor;
    hide_caret_for_edit(editor);
    for (std::size_t i = 0; i < group.size(); ++i) {
        UndoRecord* mirror = pass.taken.mirrors[i];
        mirror->group_with_next = i + 1 < group.size();
        to.push(mirror);
        free_record(editor.platform.heap, from.pop());
    }
    editor.document.rewrite(pass.taken.lines, [&] {
        const RecordedSelection& state = pass.state;
        place_caret_at(editor, state.caret, state.caret_column);
        forget_search_origin(editor.search);
        editor.selection.anchor = state.anchor;
        set_selection_bytes(editor, state.start, state.end);
    });
}

}  // namespace

bool reverse_group_at_once(DocumentView& editor, bool undoing) {
    RecordList& from = undoing ? editor.document.history().undo_list : editor.document.history().redo_list;
    RecordList& to = undoing ? editor.document.history().redo_list : editor.document.history().undo_list;
    const HeapVector<UndoRecord*> group = newest_group(from, editor.platform.heap);
    // Single edits gain nothing from the pass; an empty group found no memory.
    if (group.size() < 2 || !pass_pays(editor, group)) return false;

    const Selection& now = editor.selection;
    const RecordedSelection before{now.anchor, now.caret, now.caret_column, now.start, now.end};
    Pass pass{editor, undoing, {}, before, 0, Taken(editor.document)};
    for (const UndoRecord* record : group) {
        GapText* text = nullptr;
        std::int64_t gap_column = 0;
        // The lines' texts grow as records reverse into them.
        bool reversed = false;
        const bool grown = try_allocate(
            [&] { reversed = touch_line(pass, *record, text) && reverse_record(pass, *record, text, gap_column); });
        if (!grown || !reversed) {
            pass.taken.release(editor);
            return false;
        }
        move_selection(pass, *record, gap_column);
    }
    if (!take_lines(pass)) {
        pass.taken.release(editor);
        return false;
    }
    commit(pass, group, from, to);
    return true;
}

}  // namespace lumaret
