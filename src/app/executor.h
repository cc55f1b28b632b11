// The single entry of every command that changes the document, the caret or
// the search, so that a macro is simply the list of calls made while
// recording.
#pragma once

#include <cstdint>

#include "app/action_code.h"

namespace lumaret {

class Editor;

// Records the call when a macro is being recorded, then performs it. Codes
// outside 0..78 do nothing. Paths (codes 1, 4, 5) are UTF-16 with their NUL,
// the length in bytes. Returns 1 only when a save code wrote the file.
std::int32_t execute_action(Editor& editor, std::int32_t code, const std::uint8_t* data, std::int32_t length);

inline std::int32_t execute_action(Editor& editor, ActionCode code, const std::uint8_t* data = nullptr,
                                   std::int32_t length = 0) {
    return execute_action(editor, static_cast<std::int32_t>(code), data, length);
}

// Executes every step in order; the steps stay, so the macro plays any
// number of times. Does nothing while recording.
void play_macro(Editor& editor);

}  // namespace lumaret
