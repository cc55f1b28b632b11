#include "editing/clipboard.h"

#include <cstring>
#include <limits>
#include <string>

#include "common/heap_allocator.h"
#include "editing/block_edits.h"
#include "editing/clip_ring.h"
#include "editing/macro.h"
#include "view/document_view.h"
#include "editing/mutation.h"
#include "editing/undo.h"
#include "view/block_selection.h"
#include "view/caret_motion.h"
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

enum class Placing { placed, busy, not_placed };

// Says so in the status bar's first part until a later command opens the
// clipboard: a box would stop a macro at every step for a clipboard that is
// usually free again a moment later, and the text it would guard stays put.
void show_clipboard_busy(DocumentView& editor, bool busy) {
    if (editor.flags.clipboard_busy_shown == busy) return;
    editor.flags.clipboard_busy_shown = busy;
    editor.platform.window.set_status_text(
        status_message, busy ? u"The clipboard is in use by another program." : status_message_text(editor));
}

// Placed only when the exact bytes are on the clipboard: in the private block,
// or as Unicode text when they are too many for that block.
Placing place_on_open_clipboard(DocumentView& editor, const ByteBlock& text, bool block) {
    ClipboardPort& clipboard = editor.platform.clipboard;
    const ClipboardSession session(clipboard);
    show_clipboard_busy(editor, !session.is_open());
    if (!session.is_open()) return Placing::busy;
    clipboard.empty();
    // A format that cannot be set is left out; the other still goes on.
    const bool unicode_set = clipboard.set_unicode_text(
        editor.platform.code_pages.to_wide(text.data, static_cast<std::size_t>(text.size), editor.settings.font_cp));
    const bool fits_block = text.size <= max_count - static_cast<std::int64_t>(header_size);
    const bool block_set =
        fits_block && clipboard.set_private_block(make_private_block(text.data, static_cast<std::int32_t>(text.size)));
    // Without the mark the rows still paste, as lines.
    if (block && fits_block)
        clipboard.set_column_block(make_private_block(text.data, static_cast<std::int32_t>(text.size)));
    return block_set || (!fits_block && unicode_set) ? Placing::placed : Placing::not_placed;
}

// A block the system could not take shows the out-of-memory box, once the
// clipboard is closed again so that the box does not hold it.
Placing put_on_clipboard(DocumentView& editor, ClipRing& ring, const ByteBlock& text, bool block = false) {
    const Placing placing = place_on_open_clipboard(editor, text, block);
    if (placing == Placing::busy) return placing;
    add_to_ring(editor, ring, text.data, text.size, block);
    if (placing == Placing::not_placed) report_out_of_memory(editor);
    return placing;
}

// Replaces the selection by the bytes; empty bytes with no selection would
// only leave an empty undo record and a false `modified`.
void insert_pasted(DocumentView& editor, const std::uint8_t* bytes, std::int64_t count, bool select_inserted) {
    if (count > max_count || (count == 0 && !has_selection(editor))) return;
    insert_bytes(editor, bytes, static_cast<std::int32_t>(count), paste_options(select_inserted));
}

// The bytes to paste; false when there are none or the clipboard is held.
// Another program may put any block under the private format's name: one
// that does not hold what it claims is passed over for the Unicode text.
bool read_clipboard(DocumentView& editor, std::vector<std::uint8_t>& pasted, bool& is_block) {
    ClipboardPort& clipboard = editor.platform.clipboard;
    const ClipboardSession session(clipboard);
    show_clipboard_busy(editor, !session.is_open());
    if (!session.is_open()) return false;
    std::optional<std::vector<std::uint8_t>> block = clipboard.column_block();
    is_block = block && private_block_bytes(*block);
    if (!is_block) block = clipboard.private_block();
    if (const auto bytes = block ? private_block_bytes(*block) : std::nullopt) {
        // Kept in place rather than copied: a block can be as large as the document.
        const auto count = static_cast<std::ptrdiff_t>(bytes->size());
        const auto header = static_cast<std::ptrdiff_t>(header_size);
        block->erase(block->begin() + header + count, block->end());
        block->erase(block->begin(), block->begin() + header);
        pasted = std::move(*block);
        return true;
    }
    const std::optional<WideString> text = clipboard.unicode_text();
    if (!text) return false;
    std::string converted = editor.platform.code_pages.to_bytes(*text, editor.settings.font_cp);
    pasted.assign(converted.begin(), converted.begin() + static_cast<std::ptrdiff_t>(std::strlen(converted.c_str())));
    return true;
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
    const bool block = has_block(editor);
    const ByteBlock text = block ? copy_block_rows(editor) : take_text(editor);
    if (text.data == nullptr) return;
    put_on_clipboard(editor, ring, text, block);
    editor.platform.heap.release(text.data);
}

void paste_from_clipboard(DocumentView& editor, bool select_inserted) {
    std::vector<std::uint8_t> pasted;
    // The clipboard is closed before the paste, so that an out-of-memory box
    // never keeps it from other programs.
    bool read = false;
    bool is_block = false;
    if (!try_allocate([&] { read = read_clipboard(editor, pasted, is_block); })) return report_out_of_memory(editor);
    if (!read) return;
    paste_bytes(editor, pasted.data(), static_cast<std::int64_t>(pasted.size()), is_block, select_inserted);
}

void paste_bytes(DocumentView& editor, const std::uint8_t* bytes, std::int64_t count, bool is_block,
                 bool select_inserted) {
    if (is_block) return paste_block_rows(editor, bytes, count);
    if (has_block(editor)) {
        // Text of one line goes on every line of the rectangle.
        if (count <= max_count && std::memchr(bytes, byte_lf, static_cast<std::size_t>(count)) == nullptr)
            return type_into_block(editor, bytes, static_cast<std::int32_t>(count));
        const BlockBounds bounds = block_bounds(editor);
        end_block(editor);
        move_caret(editor, bounds.left, bounds.top,
                   {.reset_anchor = true, .forget_search_origin = true, .notify = false});
    }
    insert_pasted(editor, bytes, count, select_inserted);
}

void cut(DocumentView& editor, ClipRing& ring) {
    if (has_block(editor)) {
        const ByteBlock rows = copy_block_rows(editor);
        if (rows.data == nullptr) return;
        const Placing placing = put_on_clipboard(editor, ring, rows, true);
        editor.platform.heap.release(rows.data);
        const BlockBounds bounds = block_bounds(editor);
        if (placing == Placing::placed && bounds.left != bounds.right) delete_in_block(editor, false);
        return;
    }
    const bool whole_line = !has_selection(editor);
    // The text is taken before anything changes, so that running out of
    // memory leaves the document, caret and history as they were.
    const ByteBlock text = take_text(editor);
    if (text.data == nullptr) return;
    // Nothing changes either until the bytes are on the clipboard: a cut
    // whose copy failed would leave them in the history alone.
    const Placing placing = put_on_clipboard(editor, ring, text);
    editor.platform.heap.release(text.data);
    if (placing != Placing::placed) return;
    UndoGroup group(editor.document.history());
    if (whole_line && text.size > 0) {
        // Undo of the cut then puts the caret back where it was, not at the
        // start of the line.
        if (!push_undo_record(editor, 0, UndoCapture::nothing)) return;
        set_selection(editor, {0, editor.selection.caret.line}, {0, editor.selection.caret.line + 1});
    }
    if (has_selection(editor)) insert_bytes(editor, nullptr, 0, paste_options(false));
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
    if (entry.block) return paste_block_rows(editor, entry.bytes, entry.length);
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
