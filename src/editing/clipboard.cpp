#include "editing/clipboard.h"

#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "editing/clip_ring.h"
#include "view/document_view.h"
#include "editing/mutation.h"
#include "editing/undo.h"
#include "view/editor_positions.h"
#include "view/memory.h"
#include "view/selection.h"

namespace lumaret {
namespace {

constexpr std::int64_t max_count = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t header_size = 4;

InsertOptions paste_options(bool select_inserted) {
    return {.record_undo = true, .select_inserted = select_inserted, .notify = true, .keep_search_origin = false};
}

ByteBlock heap_copy(DocumentView& editor, const std::uint8_t* bytes, std::int64_t size) {
    auto* block = static_cast<std::uint8_t*>(allocate_or_report(editor, static_cast<std::size_t>(size) + 1));
    if (block == nullptr) return {};
    if (size > 0) std::memcpy(block, bytes, static_cast<std::size_t>(size));
    block[size] = 0;
    return {block, size};
}

// What copy and cut take: the selected bytes, or with no selection the
// whole caret line with its terminator. Null data after the out-of-memory box.
ByteBlock take_text(DocumentView& editor) {
    if (!has_selection(editor)) {
        const Line& line = editor.document.whole_line(editor.selection.caret.line);
        return heap_copy(editor, line.data, line.length);
    }
    // A selection lying wholly past the end of a line holds no bytes.
    if (selection_byte_count(editor) == 0) return heap_copy(editor, nullptr, 0);
    return copy_selection(editor);
}

void put_on_clipboard(DocumentView& editor, ClipRing& ring, const ByteBlock& text) {
    ClipboardPort& clipboard = editor.platform.clipboard;
    const ClipboardSession session(clipboard);
    if (!session.is_open()) return;
    clipboard.empty();
    // A format that cannot be set is left out; the other still goes on.
    clipboard.set_unicode_text(
        editor.platform.code_pages.to_wide(text.data, static_cast<std::size_t>(text.size), editor.settings.font_cp));
    if (text.size <= max_count - static_cast<std::int64_t>(header_size)) {
        clipboard.set_private_block(make_private_block(text.data, static_cast<std::int32_t>(text.size)));
    }
    add_to_ring(editor, ring, text.data, text.size);
}

// Replaces the selection by the bytes; empty bytes with no selection would
// only leave an empty undo record and a false `modified`.
void insert_pasted(DocumentView& editor, const std::uint8_t* bytes, std::int64_t count, bool select_inserted) {
    if (count > max_count || (count == 0 && !has_selection(editor))) return;
    insert_bytes(editor, bytes, static_cast<std::int32_t>(count), paste_options(select_inserted));
}

}  // namespace

std::vector<std::uint8_t> make_private_block(const std::uint8_t* bytes, std::int32_t count) {
    std::vector<std::uint8_t> block(header_size + static_cast<std::size_t>(count));
    const auto n = static_cast<std::uint32_t>(count);
    for (std::size_t i = 0; i < header_size; ++i) block[i] = static_cast<std::uint8_t>(n >> (8 * i));
    if (count > 0) std::memcpy(block.data() + header_size, bytes, static_cast<std::size_t>(count));
    return block;
}

std::optional<std::span<const std::uint8_t>> private_block_bytes(std::span<const std::uint8_t> block) {
    if (block.size() < header_size) return std::nullopt;
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < header_size; ++i) n |= std::uint32_t{block[i]} << (8 * i);
    const auto count = static_cast<std::int32_t>(n);
    if (count < 0 || static_cast<std::size_t>(count) > block.size() - header_size) return std::nullopt;
    return block.subspan(header_size, static_cast<std::size_t>(count));
}

void copy_to_clipboard(DocumentView& editor, ClipRing& ring) {
    const ByteBlock text = take_text(editor);
    if (text.data == nullptr) return;
    put_on_clipboard(editor, ring, text);
    editor.platform.heap.release(text.data);
}

void paste_from_clipboard(DocumentView& editor, bool select_inserted) {
    ClipboardPort& clipboard = editor.platform.clipboard;
    const ClipboardSession session(clipboard);
    if (!session.is_open()) return;
    // Another program may put any block under the private format's name: one
    // that does not hold what it claims is passed over for the Unicode text.
    // Copying a block too large for memory pastes nothing.
    try {
        const std::optional<std::vector<std::uint8_t>> block = clipboard.private_block();
        const auto bytes = block ? private_block_bytes(*block) : std::nullopt;
        if (bytes) {
            insert_pasted(editor, bytes->data(), static_cast<std::int64_t>(bytes->size()), select_inserted);
        } else if (const std::optional<WideString> text = clipboard.unicode_text()) {
            std::string converted = editor.platform.code_pages.to_bytes(*text, editor.settings.font_cp);
            converted.resize(std::strlen(converted.c_str()));
            insert_pasted(editor, reinterpret_cast<const std::uint8_t*>(converted.data()),
                          static_cast<std::int64_t>(converted.size()), select_inserted);
        }
    } catch (const std::bad_alloc&) {
        report_out_of_memory(editor);
    }
}

void cut(DocumentView& editor, ClipRing& ring) {
    const bool whole_line = !has_selection(editor);
    // The text is taken before anything changes, so that running out of
    // memory leaves the document, caret and history as they were.
    const ByteBlock text = take_text(editor);
    if (text.data == nullptr) return;
    UndoGroup group(editor.document.history());
    bool ready = true;
    if (whole_line && text.size > 0) {
        // Undo of the cut then puts the caret back where it was, not at the
        // start of the line.
        ready = push_undo_record(editor, 0, UndoCapture::nothing);
        if (ready) set_selection(editor, 0, editor.selection.caret.line, 0, editor.selection.caret.line + 1);
    }
    if (ready) put_on_clipboard(editor, ring, text);
    editor.platform.heap.release(text.data);
    if (ready && has_selection(editor)) insert_bytes(editor, nullptr, 0, paste_options(false));
}

void cycle_clipboard_ring(DocumentView& editor, ClipRing& ring) {
    if (ring.last == nullptr) return paste_from_clipboard(editor, true);
    RecordList& undo_list = editor.document.history().undo_list;
    UndoRecord* const previous = undo_list.last();
    bool replaces_last_step = false;
    if (has_selection(editor)) {
        const ByteBlock selected = take_text(editor);
        if (selected.data == nullptr) return;
        const ClipRingEntry& newest = *ring.last;
        if (selected.size == newest.length &&
            std::memcmp(selected.data, newest.bytes, static_cast<std::size_t>(newest.length)) == 0) {
            turn_ring(ring);
            replaces_last_step = previous != nullptr && previous->ring_paste;
        }
        editor.platform.heap.release(selected.data);
    }
    const ClipRingEntry& entry = *ring.last;
    if (entry.length == 0 && !has_selection(editor)) return;
    // The group joins the last step only once the paste is made, so that a
    // failed step leaves no record grouped with whatever edit comes next.
    UndoGroup group(editor.document.history());
    if (!insert_bytes(editor, entry.bytes, entry.length, paste_options(true))) return;
    UndoRecord* const made = undo_list.last();
    if (made == previous || made == nullptr) return;
    made->ring_paste = true;
    if (replaces_last_step) group.join_previous_step();
}

}  // namespace lumaret
