// The document and the editing state around it: caret, selection and where
// the current search began.
#pragma once

#include <cstdint>

#include "document/document.h"
#include "view/search_state.h"

namespace lumaret {

struct EditorState : Document {
    explicit EditorState(Heap& heap) : Document(heap) {}

    // The caret; caret_col may lie past the end of the line's text, and
    // every consumer snaps it to a character.
    std::int32_t caret_col = 0;
    std::int32_t caret_line = 0;
    // The selection, start not after end, end exclusive; an empty one is
    // stored as all zero.
    std::int32_t sel_start_col = 0;
    std::int32_t sel_start_line = 0;
    std::int32_t sel_end_col = 0;
    std::int32_t sel_end_line = 0;
    // The fixed end of the selection while it is being extended.
    std::int32_t sel_anchor_col = 0;
    std::int32_t sel_anchor_line = 0;

    bool caret_visible = true;  // blink phase
    bool edit_has_focus = false;
    bool macro_recording = false;
    // A load is reading its file: no window message may enter the editor.
    bool loading = false;

    SearchState search;

    TextPos caret() const { return {caret_col, caret_line}; }
    TextPos sel_start() const { return {sel_start_col, sel_start_line}; }
    TextPos sel_end() const { return {sel_end_col, sel_end_line}; }
};

}  // namespace lumaret
