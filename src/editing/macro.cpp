/*
 * Records commands as macro steps, switches recording on and off, and picks the status bar's
 * default message.
 */
#include "editing/macro.h"

#include "common/heap_allocator.h"
#include "view/document_view.h"
#include "view/memory.h"

namespace lumaret {

void record_macro_step(DocumentView& editor, Macro& macro, std::int32_t code, const std::uint8_t* data,
                       std::int32_t length) {
    // The step is built in full before it joins the list, so running out of memory loses this step
    // but keeps the earlier ones.
    const bool recorded = try_allocate([&] {
        MacroStep step{code, {}};
        if (data != nullptr && length > 0) step.data.assign(data, data + length);
        macro.steps.push_back(std::move(step));
    });
    if (!recorded) report_out_of_memory(editor);
}

void toggle_macro_recording(DocumentView& editor, Macro& macro) {
    ViewFlags& s = editor.flags;
    // Tested before the flag flips, so only starting a recording clears the steps.
    if (!s.macro_recording) macro.steps.clear();
    s.macro_recording = !s.macro_recording;
    editor.platform.window.set_status_text(status_message, status_message_text(editor));
}

const char16_t* status_message_text(const DocumentView& editor) {
    // Comes first, so the warning shows even during a recording.
    if (editor.flags.recovery_stopped) return u"Recovery data cannot be written: save your work.";
    return editor.flags.macro_recording ? u"Recording..." : u"";
}

bool can_play_macro(const DocumentView& editor, const Macro& macro) {
    return !editor.flags.macro_recording && !macro.steps.empty();
}

}  // namespace lumaret
