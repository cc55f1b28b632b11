// The editor as the view sees it: the ports, the settings, the document with
// its caret and selection, and how the window shows them. The layers above
// extend it with their own state, so each one's code can reach only what it
// and the layers below it own.
#pragma once

#include "platform/platform.h"
#include "settings/settings.h"
#include "view/deferred_window.h"
#include "view/editor_state.h"
#include "view/geometry.h"
#include "view/status_parts.h"

namespace lumaret {

class DocumentView {
public:
    explicit DocumentView(const Platform& system)
        : window_updates(system.window, system.messages),
          platform{system.heap,  system.files,     window_updates,   window_updates,
                   system.clock, system.clipboard, system.code_pages},
          state(system.heap) {}
    DocumentView(const DocumentView&) = delete;
    DocumentView& operator=(const DocumentView&) = delete;

    // The core's way to the window and its message boxes, which can hold
    // the window's updates back for a run of actions (a macro) and give them
    // to the window once.
    DeferredWindow window_updates;
    Platform platform;
    Settings settings;
    EditorState state;
    FontMetrics font;
    StatusPartEdges status_edges{};  // as last given to the status bar
};

}  // namespace lumaret
