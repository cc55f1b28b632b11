// Ctrl+wheel zooms as the zoom keys do: each step is one executor call, so a
// macro records it.
#pragma once

#include "platform/zoom_requests.h"

namespace lumaret {

class Editor;

class EditorZoom : public ZoomRequests {
public:
    explicit EditorZoom(Editor& editor) : editor_(editor) {}
    void zoom_by(int steps) override;

private:
    Editor& editor_;
};

}  // namespace lumaret
