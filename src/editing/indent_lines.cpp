/*
 * Indents or outdents a range of lines in two phases. The first builds a new copy of each line and
 * its undo record in Taken, touching neither the document nor the history, so a failed allocation
 * only has to give those back. The second appends the records, swaps in the rewritten lines and
 * places the caret once.
 */
#include "editing/indent_lines.h"

#include <algorithm>
#include <vector>

#include "common/heap_allocator.h"
#include "view/document_view.h"
#include "editing/mutation.h"
#include "editing/undo.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/memory.h"
#include "view/selection.h"

namespace lumaret {
namespace {

bool starts_with_tab(const Line& line) { return line.length > 0 && line.data[0] == byte_tab; }

// What the pass takes from the heap, given back when it cannot finish.
struct Taken {
    explicit Taken(Document& document) : lines(document), records(HeapAllocator<UndoRecord*>(document.heap())) {}
    Document::Rewrite lines;
    HeapVector<UndoRecord*> records;

    // Taken has no destructor that frees the records, so each failing path has to call this before
    // it returns.
    void release(DocumentView& editor) {
        lines.release();
        for (UndoRecord* record : records) free_record(editor.platform.heap, record);
        records.clear();
    }
};

// The record insert_bytes makes for one line: the caret and anchor at the
// line's start, nothing selected but the leading TAB an outdent removes.
bool take_record(DocumentView& editor, std::int32_t index, bool outdent, bool tab, Taken& taken) {
    Heap& heap = editor.platform.heap;
    auto* record = static_cast<UndoRecord*>(heap.allocate(sizeof(UndoRecord)));
    if (record == nullptr) return false;
    // Once listed, the record belongs to `taken`: a later false return leaves freeing it to the
    // caller's release. Only a record that could not be listed is released here.
    if (!try_allocate([&] { taken.records.push_back(record); })) {
        heap.release(record);
        return false;
    }
    const BytePos start{0, index};
    const BytePos end = tab ? BytePos{1, index} : BytePos{};
    *record = UndoRecord::insertion(start, outdent ? 0 : 1, {start, start, 0, tab ? start : BytePos{}, end});
    record->group_with_next = true;
    if (!tab) return true;
    // One byte for the TAB and one for a closing zero, which removed_length leaves out.
    record->removed_bytes = static_cast<std::uint8_t*>(heap.allocate(2));
    if (record->removed_bytes == nullptr) return false;
    record->removed_bytes[0] = byte_tab;
    record->removed_bytes[1] = 0;
    record->removed_length = 1;
    return true;
}

}  // namespace

bool indent_lines_at_once(DocumentView& editor, std::int32_t first, std::int32_t last, bool outdent,
                          bool grouping_record) {
    Taken taken(editor.document);
    taken.lines.reserve(static_cast<std::size_t>(last - first + 1));
    // A failure here is ignored on purpose: push_back then grows the list itself, and take_record
    // checks that.
    try_allocate([&] { taken.records.reserve(static_cast<std::size_t>(last - first + 1)); });
    for (std::int32_t index = first; index <= last; ++index) {
        const Line& old = editor.document.whole_line(index);
        const bool tab = outdent && starts_with_tab(old);
        const std::int32_t kept = tab ? 1 : 0;
        // Lengths include the terminator: TAB a b CR LF is 5 bytes, so outdenting takes 4 and
        // indenting 6.
        Line* line = taken.lines.take(index, std::int64_t{old.length} + (outdent ? -kept : 1));
        if (line == nullptr || !take_record(editor, index, outdent, tab, taken)) {
            taken.release(editor);
            report_out_of_memory(editor);
            return false;
        }
        std::uint8_t* out = line->data;
        if (!outdent) *out++ = byte_tab;
        std::copy(old.data + kept, old.data + old.length, out);
    }
    if (!taken.lines.make_room()) {
        taken.release(editor);
        report_out_of_memory(editor);
        return false;
    }
    UndoGroup group(editor.document.history());
    // Pushed while the caret and selection are still the user's own, before clear_selection.
    if (grouping_record && !push_undo_record(editor, 0, UndoCapture::nothing)) {
        taken.release(editor);
        return false;
    }

    // Nothing can fail from here on.
    clear_selection(editor);
    // The history takes the records over here, so taken.release must not be called after this
    // loop.
    for (UndoRecord* record : taken.records) append_undo_record(editor, record);
    hide_caret_for_edit(editor);
    editor.document.rewrite(taken.lines);
    move_caret_to_byte(editor, outdent ? 0 : 1, last,
                       {.reset_anchor = true, .forget_search_origin = true, .notify = false});
    return true;
}

}  // namespace lumaret
