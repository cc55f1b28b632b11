// The editor as the editing commands see it: the view, the recorded macro and
// the clipboard ring.
#pragma once

#include "editing/clip_ring.h"
#include "editing/macro.h"
#include "view/document_view.h"

namespace lumaret {

class EditSession : public DocumentView {
public:
    explicit EditSession(const Platform& system) : DocumentView(system) {}

    Macro macro;
    ClipRing clip_ring{platform.heap};
};

}  // namespace lumaret
