// Cut, copy and paste between the document and the system clipboard, and the
// clipboard ring's cycling paste. Every copy goes on the clipboard twice: as
// Unicode text converted from `font_cp`, which other programs read, and as a
// private block that carries the document's bytes exactly; paste prefers the
// private block.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lumaret {

struct DocumentView;
class ClipRing;

// Copies the selection, or with none the caret line with its terminator, and
// adds it to the ring. While another program holds the clipboard it does
// nothing but say so in the status bar, as paste does.
void copy_to_clipboard(DocumentView& editor, ClipRing& ring);
// Inserts the clipboard's text in place of the selection; pasting never adds
// to the ring.
void paste_from_clipboard(DocumentView& editor, bool select_inserted);
// The same with the bytes read: rows of a column block paste as a block; a
// text of one line pastes on every line of a rectangle, other text once at
// its top left corner.
void paste_bytes(DocumentView& editor, const std::uint8_t* bytes, std::int64_t count, bool is_block,
                 bool select_inserted);
// Copies, then deletes what was copied; with no selection that is the caret
// line. Nothing is deleted unless the bytes reached the clipboard.
void cut(DocumentView& editor, ClipRing& ring);
// Pastes the newest ring entry and leaves it selected; when the selection is
// what the previous step pasted, the ring turns first so that an older entry
// replaces it, and the steps undo as one.
void cycle_clipboard_ring(DocumentView& editor, ClipRing& ring);

// The private block: a 32-bit little-endian signed byte count, then the bytes.
std::vector<std::uint8_t> make_private_block(const std::uint8_t* bytes, std::int32_t count);
// The bytes a block carries, or nothing when it is not a sound block: shorter
// than its header, a negative count, or a count beyond the block's end. Bytes
// after the counted ones are ignored (the system may round a block up).
std::optional<std::span<const std::uint8_t>> private_block_bytes(std::span<const std::uint8_t> block);

}  // namespace lumaret
