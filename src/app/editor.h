// The one object that owns the program's state: the document, the editing
// state, the settings and the histories, together with the port they talk to
// the system by.
#pragma once

#include "document/editor_state.h"
#include "document/line_pool.h"
#include "editing/clip_ring.h"
#include "editing/macro.h"
#include "platform/platform.h"
#include "settings/history.h"
#include "settings/settings.h"

namespace lumaret {

// The size of one glyph cell of the loaded font bitmap, in pixels.
struct FontMetrics {
    int cell_width = 8;
    int cell_height = 16;
};

class Editor {
public:
    explicit Editor(const Platform& platform) : platform(platform), pool(platform.heap) {}
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    Platform platform;
    Settings settings;
    Histories histories;
    EditorState state;
    LinePool pool;
    FontMetrics font;
    Macro macro;
    ClipRing clip_ring{platform.heap};
};

}  // namespace lumaret
