/*
 * Refuses the session's end while a load runs or the journal lacks unsaved changes, and records
 * the refusal in session_end_held, by which refresh_unsaved_state later lifts the block.
 */
#include "app/session_end.h"

#include "app/editor.h"
#include "editing/macro.h"

namespace lumaret {
namespace {

bool changes_unheld(const Editor& editor) { return editor.document.modified() && !editor.recovery.holds_changes(); }

}  // namespace

bool session_may_end(Editor& editor) {
    if (!editor.flags.loading && !changes_unheld(editor)) return true;
    editor.platform.window.block_session_end(u"Lumaret has unsaved changes.");
    editor.session_end_held = true;
    return false;
}

void end_session(Editor& editor) { editor.recovery.keep(); }

void refresh_unsaved_state(Editor& editor) {
    const bool unheld = changes_unheld(editor);
    // Without a hold from session_may_end there is no block to lift, so ordinary saves skip the
    // window call.
    if (editor.session_end_held && !unheld) {
        editor.platform.window.allow_session_end();
        editor.session_end_held = false;
    }
    // Only a journal that stopped warns: one never started has nothing to say.
    const bool warn = unheld && editor.recovery.active();
    // The flag remembers the last answer, so the status text is set only when the warning appears
    // or goes.
    if (warn == editor.flags.recovery_stopped) return;
    editor.flags.recovery_stopped = warn;
    editor.platform.window.set_status_text(status_message, status_message_text(editor));
}

}  // namespace lumaret
