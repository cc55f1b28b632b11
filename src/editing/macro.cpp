#include "editing/macro.h"

#include <new>

#include "app/editor.h"
#include "app/memory.h"
#include "editing/executor.h"
#include "view/deferred_window.h"

namespace lumaret {

void record_macro_step(Editor& editor, std::int32_t code, const std::uint8_t* data, std::int32_t length) {
    try {
        MacroStep step{code, {}};
        if (data != nullptr && length > 0) step.data.assign(data, data + length);
        editor.macro.steps.push_back(std::move(step));
    } catch (const std::bad_alloc&) {
        report_out_of_memory(editor);
    }
}

void toggle_macro_recording(Editor& editor) {
    EditorState& s = editor.state;
    if (!s.macro_recording) editor.macro.steps.clear();
    s.macro_recording = !s.macro_recording;
    editor.platform.window.set_status_text(0, recording_status_text(editor));
}

const char16_t* recording_status_text(const Editor& editor) {
    return editor.state.macro_recording ? u"Recording..." : u"";
}

void play_macro(Editor& editor) {
    if (editor.state.macro_recording || editor.macro.steps.empty()) return;
    // Under Wine each step spent 7 ms in the window's system calls, most of
    // it in the two scroll-bar redraws of a layout (2.3 ms each): 15 s for
    // 2000 Delete Lines. The steps read the bars they would have read; the
    // window catches up once at the end.
    DeferredWindowUpdates deferred(editor);
    // Recording is off, and no action turns it on, so the steps cannot
    // change under the loop.
    for (const MacroStep& step : editor.macro.steps) {
        execute_action(editor, step.code, step.data.empty() ? nullptr : step.data.data(),
                       static_cast<std::int32_t>(step.data.size()));
    }
}

bool can_play_macro(const Editor& editor) { return !editor.state.macro_recording && !editor.macro.steps.empty(); }

}  // namespace lumaret
