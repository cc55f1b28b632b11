// The keyboard macro: the executor calls made while recording, played back
// through the executor again. It lives for the process; a new document keeps
// it.
#pragma once

#include <cstdint>
#include <vector>

namespace lumaret {

struct DocumentView;

struct MacroStep {
    std::int32_t code;
    std::vector<std::uint8_t> data;  // its own copy of the payload
};

struct Macro {
    std::vector<MacroStep> steps;  // in recording order
};

// Appends a call to the macro being recorded, whatever its code, with a copy
// of the payload so that the caller may reuse its buffer.
void record_macro_step(DocumentView& editor, Macro& macro, std::int32_t code, const std::uint8_t* data,
                       std::int32_t length);
// Starts a recording, which discards the macro, or stops one, which keeps
// what was recorded; the status bar says "Recording..." meanwhile.
void toggle_macro_recording(DocumentView& editor, Macro& macro);
// What the status bar's message part shows while nothing else borrows it: a
// journal that stopped before a recording, which only the user can mend.
const char16_t* status_message_text(const DocumentView& editor);
// Whether Play Macro has something to do.
bool can_play_macro(const DocumentView& editor, const Macro& macro);

}  // namespace lumaret
