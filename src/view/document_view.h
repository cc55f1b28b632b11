// The parts of the editor that the view's code and the layers between it and
// the app work on, lent by reference by their owner, so that each layer's
// code reaches only what it and the layers below it know.
#pragma once

#include "document/document.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "view/deferred_window.h"
#include "view/geometry.h"
#include "view/search_state.h"
#include "view/status_parts.h"
#include "view/text_selection.h"
#include "view/view_flags.h"

namespace lumaret {

struct DocumentView {
    // The core's way to the window and its message boxes, which can hold
    // the window's updates back for a run of actions (a macro) and give them
    // to the window once.
    DeferredWindow& window_updates;
    Platform& platform;
    Settings& settings;
    Document& document;
    Selection& selection;
    ViewFlags& flags;
    // Where the current search began.
    SearchState& search;
    FontMetrics& font;
    StatusPartEdges& status_edges;  // as last given to the status bar
};

}  // namespace lumaret
