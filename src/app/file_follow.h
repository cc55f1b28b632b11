// Following the end of a growing file, as a log's reader does: while the
// document has no unsaved changes, the bytes another program appends to its
// file come in as they are written, read alone, with no question.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace lumaret {

class Editor;

// How often the file is looked at: appends show within half a second.
inline constexpr unsigned follow_interval_ms = 250;
// The most new bytes one look takes in; the rest come at the next looks, so
// a burst of gigabytes never holds the window for long.
inline constexpr std::uint32_t follow_piece_bytes = 16u << 20;
// The bytes before the known end that each look reads again and compares
// with the document's: a file rewritten rather than appended to differs
// there.
inline constexpr std::uint32_t follow_check_bytes = 4096;

// Turns following on or off, as the Tools menu's check item does.
void toggle_follow(Editor& editor);
// Starts the timer at start-up when the settings say to follow.
void start_following(Editor& editor);
// Following is on but waits for the unsaved changes to be saved or undone.
bool follow_paused(const Editor& editor);

// The timer's tick: takes in what was appended since the last look. A file
// that shrank, was replaced or changed before its old end gets the reload
// question; one that cannot be read just now waits for the next look.
// Shows message boxes, so it is called only from the program's own loop.
void follow_file_end(Editor& editor);

// Puts `count` bytes at the end of the document, as its file now ends, with
// no undo and the document still unmodified. A caret at the end, with
// nothing selected, stays at the end, and the view follows it. False after
// the out-of-memory box, nothing changed.
bool append_to_document_end(Editor& editor, const std::uint8_t* bytes, std::int32_t count);

}  // namespace lumaret
