// Where the caret is drawn.
#pragma once

#include "platform/types.h"

namespace lumaret {

struct DocumentView;

// The caret's rectangle in client pixels: a one-pixel bar in insert mode, the
// character's cells (one cell past the end of the text) in overwrite mode. A
// caret column inside a tab shows at the tab's start.
Rect get_caret_rect(const DocumentView& editor);

// The caret blinks only while the edit window has the focus, and is drawn only then.
void caret_focus_gained(DocumentView& editor);
void caret_focus_lost(DocumentView& editor);
void caret_blink(DocumentView& editor);

// Puts the invisible system caret, which assistive tools follow, where the
// caret is drawn. The paint handler calls it: whatever moves the drawn caret,
// scrolling included, repaints.
void sync_system_caret(DocumentView& editor);

}  // namespace lumaret
