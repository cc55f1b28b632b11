#include "app/wheel_zoom.h"

#include <algorithm>

#include "app/editor.h"
#include "app/executor.h"

namespace lumaret {

void EditorZoom::zoom_by(int steps) {
    // More steps than the zoom has sizes change nothing further.
    const int count = std::min(steps < 0 ? -steps : steps, max_zoom - min_zoom);
    for (int i = 0; i < count; ++i) execute_action(editor_, steps < 0 ? ActionCode::zoom_out : ActionCode::zoom_in);
}

}  // namespace lumaret
