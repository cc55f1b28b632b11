// Changes of the document's bytes at one place: deleting the selection,
// inserting at the caret and replacing a range. The document makes the
// change; these keep the caret, anchor and search state consistent with it.
// Every allocation is made before anything changes, so running out of
// memory leaves the document as it was.
#pragma once

#include <cstdint>

#include "document/line.h"

namespace lumaret {

struct DocumentView;

// Removes the selected bytes and joins the lines they span; the caret ends at
// the selection's start. With keep_search_origin the search origin moves with
// the text, else the search is forgotten. False after the out-of-memory box.
bool delete_selection(DocumentView& editor, bool keep_search_origin);

struct InsertOptions {
    bool record_undo;         // push an undo record covering the selection and the insert
    bool select_inserted;     // leave the inserted bytes selected
    bool notify;              // the final caret move refreshes the status and scrolls
    bool keep_search_origin;  // move the search origin with the text instead of forgetting it
};

// Puts bytes at the caret in place of the selection, splitting lines at every
// LF; the caret ends right after them and `modified` is set. With no bytes it
// only deletes the selection. False after the out-of-memory box.
bool insert_bytes(DocumentView& editor, const std::uint8_t* bytes, std::int32_t count, InsertOptions options);

// Puts bytes in place of those from one byte position to a later one, which
// may lie between a CR and its LF where no column does; records no undo,
// forgets the search and leaves the caret right after the bytes with nothing
// selected. False after the out-of-memory box, nothing changed.
bool replace_bytes(DocumentView& editor, BytePos from, BytePos to, const std::uint8_t* bytes, std::int32_t count);

// Hides the caret before the lines change, as every edit does.
void hide_caret_for_edit(DocumentView& editor);

// (offset + 1) within the line's text, else offset 0 of the next line;
// false at the end of the last line's text.
bool next_char_position(const DocumentView& editor, BytePos from, BytePos& next);

}  // namespace lumaret
