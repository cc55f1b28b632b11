// The parts of the editor that the view's code and the layers between it and
// the app work on, lent by reference by their owner, so that each layer's
// code reaches only what it and the layers below it know.
#pragma once

#include "document/document.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "view/geometry.h"
#include "view/search_state.h"
#include "view/status_parts.h"
#include "view/text_selection.h"
#include "view/view_flags.h"
#include "view/view_state.h"

namespace lumaret {

struct DocumentView {
    // What the view shows, which it gives to the window's bars and status
    // bar once an action is done.
    ViewState& view_state;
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
