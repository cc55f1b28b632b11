/*
 * Wires the editor's parts to the system's services at the start and releases the document at the
 * end.
 */
#include "app/editor.h"

#include "app/document_session.h"

namespace lumaret {

// `platform` uses window_updates as both window and message box port, so window_updates must stay
// declared before it.
Editor::Editor(const Platform& system)
    : window_updates(system.window, system.messages),
      platform{system.heap,  system.files,     window_updates,   window_updates,
               system.clock, system.clipboard, system.code_pages},
      document(system.heap),
      clip_ring(system.heap) {
    document.measure_tabs_with(settings.tab_size);
    window_updates.present_before_messages(view);
}

Editor::~Editor() { release_document(*this); }

}  // namespace lumaret
