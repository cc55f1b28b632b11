// The parts of the executor's actions that the app puts together itself: the
// caret keys, a save under a path given as bytes, Go To Line's payload and
// the TAB key. The command table's handlers call them.
#pragma once

#include <cstdint>

#include "app/action_code.h"

namespace lumaret {

class Editor;

// Saves under the UTF-16 path the payload holds, up to its NUL; true when the
// file was written.
bool save_as_payload_path(Editor& editor, const std::uint8_t* data, std::int32_t length, bool direct);
// Exports the picture of the document, or its selected lines, to the UTF-16
// path the payload holds; true when the file was written.
bool export_png_payload_path(Editor& editor, const std::uint8_t* data, std::int32_t length);
// Opens the file whose UTF-16 path the payload holds.
void open_payload_path(Editor& editor, const std::uint8_t* data, std::int32_t length);

// A caret key from Left to Shift+caret to start of line: it forgets the
// search, and collapses or extends the selection.
void move_caret_key(Editor& editor, ActionCode code);
// The keys that make or extend a column block.
void move_block_key(Editor& editor, ActionCode code);

// Moves to the start of the line whose index the four payload bytes hold.
void go_to_payload_line(Editor& editor, const std::uint8_t* data, std::int32_t length);
void toggle_white_space(Editor& editor);
// Within a line TAB inserts itself; over several lines it indents them, and
// Shift+TAB outdents them.
void tab_key(Editor& editor, bool shift);

}  // namespace lumaret
