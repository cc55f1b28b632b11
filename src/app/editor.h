// The one object that owns the program's state: the document, the editing
// state, the settings and the histories, together with the port they talk to
// the system by.
#pragma once

#include "app/document_display.h"
#include "app/editor_state.h"
#include "app/status_parts.h"
#include "editing/clip_ring.h"
#include "editing/macro.h"
#include "platform/platform.h"
#include "settings/history.h"
#include "settings/settings.h"
#include "view/deferred_window.h"
#include "view/geometry.h"

namespace lumaret {

class Editor {
public:
    explicit Editor(const Platform& system)
        : window_updates(system.window, system.messages),
          platform{system.heap,  system.files,     window_updates,   window_updates,
                   system.clock, system.clipboard, system.code_pages},
          state(system.heap) {
        state.observer = &display;
    }
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // The core's way to the window and its message boxes, which can hold
    // the window's updates back for a run of actions (a macro) and give them
    // to the window once.
    DeferredWindow window_updates;
    Platform platform;
    Settings settings;
    Histories histories;
    EditorState state;
    DocumentDisplay display{*this};
    FontMetrics font;
    StatusPartEdges status_edges{};  // as last given to the status bar
    Macro macro;
    ClipRing clip_ring{platform.heap};
};

}  // namespace lumaret
