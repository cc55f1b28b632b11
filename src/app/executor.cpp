#include "app/executor.h"

#include "app/command_table.h"
#include "app/document_file.h"
#include "app/editor.h"
#include "app/editor_invariants.h"
#include "editing/macro.h"
#include "view/deferred_window.h"
#include "view/layout.h"
#include "view/view_updates.h"

namespace lumaret {

std::int32_t execute_action(Editor& editor, std::int32_t code, const std::uint8_t* data, std::int32_t length) {
    if (editor.flags.macro_recording) record_macro_step(editor, editor.macro, code, data, length);
    if (code < 0 || code >= action_code_count) return 0;
    const auto action = static_cast<ActionCode>(code);
    ViewUpdates updates(editor);
    ActionCall call{editor, action, data, length};
    if (const CommandRow* row = find_action_row(action); row != nullptr && row->handler != nullptr) row->handler(call);
    // Some actions move the caret without a refresh (a deleted selection
    // leaves it where the final move finds it already, an upward page moves
    // quietly), so the position parts are brought up to date once here.
    update_status_position(editor);
    updates.release();
    report_read_failure(editor);
    check_after_action(editor, code);
    return call.result;
}

void play_macro(Editor& editor) {
    if (!can_play_macro(editor, editor.macro)) return;
    // Under Wine each step spent 7 ms in the window's system calls, most of
    // it in the two scroll-bar redraws of a layout (2.3 ms each): 15 s for
    // 2000 Delete Lines. The bars, the status texts and the repaints are
    // given to the window once at the end.
    {
        const DeferredWindowUpdates deferred(editor.window_updates);
        ViewUpdates updates(editor);
        // Recording is off, and no action turns it on, so the steps cannot
        // change under the loop.
        for (const MacroStep& step : editor.macro.steps) {
            execute_action(editor, step.code, step.data.empty() ? nullptr : step.data.data(),
                           static_cast<std::int32_t>(step.data.size()));
        }
        updates.release();
    }
    // The steps laid nothing out but the bars' ranges; the main window is
    // laid out once for all of them, as after a load.
    layout_main_window(editor);
}

}  // namespace lumaret
