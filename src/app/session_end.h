// The end of the user's session (sign-out, shutdown, an update's restart):
// it may come at once only when the journal holds every unsaved change, so
// that the next start recovers them; otherwise it waits for the user.
#pragma once

namespace lumaret {

class Editor;

// The system asks whether the session may end, and needs the answer at once:
// true when the document has no unsaved changes or the journal holds them;
// false, with the end held up and its reason shown, while the journal is
// stopped or was never started, or a load runs (its messages cannot enter
// the editor, so nothing can be made sure of then). Writes nothing.
bool session_may_end(Editor& editor);
// The session ends: the journal's pending changes reach the disk and its file
// is closed and kept for the next start.
void end_session(Editor& editor);
// After a save, a discard or a hand-over to the journal: the status bar's
// warning and the hold on the session's end follow whether the document has
// unsaved changes the journal does not hold.
void refresh_unsaved_state(Editor& editor);

}  // namespace lumaret
