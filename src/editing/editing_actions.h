// The plain editing commands layered on the mutation primitives: typing,
// Delete, Backspace, Enter and opening lines, a TAB within a line, inserting
// bytes, and the insert/overwrite switch.
#pragma once

#include <cstdint>

namespace lumaret {

struct DocumentView;

// Types a character's bytes: replaces the selection, or in overwrite mode
// the character under the caret (never a line break). Consecutive single-byte
// characters at the advancing caret undo as one.
void type_text(DocumentView& editor, const std::uint8_t* bytes, std::int32_t count);
// Deletes the selection, or the character (or whole line break) after the caret.
void delete_forward(DocumentView& editor);
// Deletes the selection, or the byte (or whole line break) before the caret.
void backspace(DocumentView& editor);
// Where insert_new_line puts its line break: at the caret (Enter), or on a
// new line opened above or below the caret's line.
enum class NewLine { at_caret, above, below };
// The new line break is CR LF followed by the caret line's leading TABs.
void insert_new_line(DocumentView& editor, NewLine where);
// Inserts bytes in place of the selection.
void insert_payload(DocumentView& editor, const std::uint8_t* bytes, std::int32_t count);
// 1 insert, 0 overwrite; shows "INS" or "OVR".
void set_insert_mode(DocumentView& editor, std::int32_t mode);

}  // namespace lumaret
