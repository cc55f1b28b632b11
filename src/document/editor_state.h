// The document and the editing state around it.
#pragma once

#include <cstdint>
#include <optional>

#include "document/line.h"
#include "document/line_table.h"
#include "editing/undo.h"
#include "find/search_state.h"
#include "platform/files.h"
#include "platform/types.h"

namespace lumaret {

struct EditorState {
    LineTable lines;                             // at least one line whenever a document exists
    std::uint8_t* loaded_file_buffer = nullptr;  // the file as last loaded; never written
    std::uint64_t loaded_file_size = 0;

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

    std::int32_t column_extent = 0;  // widest line + 2 after a load; only grows on edits
    bool modified = false;
    std::optional<WideString> file_path;  // absent for an untitled document
    // The file's stamp at its last load or save; absent when unknown, so
    // that no change is ever noticed against a stamp of some other file.
    std::optional<FileStamp> file_stamp;

    bool caret_visible = true;  // blink phase
    bool edit_has_focus = false;
    bool macro_recording = false;
    // A load is reading its file: no window message may enter the editor.
    bool loading = false;

    SearchState search;
    SearchTexts search_texts;
    UndoHistory history;

    TextPos caret() const { return {caret_col, caret_line}; }
    TextPos sel_start() const { return {sel_start_col, sel_start_line}; }
    TextPos sel_end() const { return {sel_end_col, sel_end_line}; }
};

}  // namespace lumaret
