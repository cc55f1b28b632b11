// The caret and the selection, as byte positions in the document.
#pragma once

#include <cstdint>

#include "document/document_observer.h"
#include "document/line.h"
#include "document/line_table.h"

namespace lumaret {

struct SearchState;

// The column a caret has when it was last put at a column: none once an edit
// moved it, so its column is that of its byte.
inline constexpr std::int32_t no_caret_column = -1;

struct Selection {
    // At a character's start or at the end of its line's text.
    BytePos caret;
    // The column the caret was put at, which Up and Down keep: it may lie
    // inside a tab or past the end of the line's text; no_caret_column when
    // an edit moved the caret since.
    std::int32_t caret_column = 0;
    // The fixed end of the selection while it is being extended.
    BytePos anchor;
    // What is selected, start not after end, end exclusive; an empty
    // selection is stored as two zero positions.
    BytePos start;
    BytePos end;
    // A rectangle of visual columns between the anchor and the caret is
    // selected instead; `start` and `end` are then empty. The anchor's column
    // may lie inside a tab or past the end of its line, as the caret's may.
    bool block = false;
    std::int32_t anchor_column = 0;
};

// The first rule the selection breaks on `lines`, or null: the caret, the
// anchor and a selection's ends lie on lines, within their text, and a
// selection starts before it ends.
const char* check_invariants(const Selection& selection, const LineTable& lines);

// Where a position stands once the bytes from `change.from` to `change.to`
// gave way to the inserted ones: a position up to `from` stays, one within
// the removed bytes goes after the inserted ones, one after them moves with
// the text. `lines` are the document's lines before the change.
BytePos map_through(BytePos position, const TextChange& change, const LineTable& lines) noexcept;

// Keeps the caret, the anchor, the selection's ends and the search origin on
// the bytes they stand at while the document changes, so that no edit has to
// mend them afterwards.
class PositionKeeper final : public DocumentObserver {
public:
    PositionKeeper(Document& document, Selection& selection, SearchState& search)
        : DocumentObserver(document), selection_(selection), search_(search) {}

    void text_changing(const Document& document, const TextChange& change) noexcept override;
    void line_changed(std::int32_t, std::int32_t) noexcept override {}
    void lines_moved(std::int32_t) noexcept override {}
    void all_lines_changed() noexcept override {}
    void extent_changed() noexcept override {}
    void modified_changed() noexcept override {}

private:
    Selection& selection_;
    SearchState& search_;
};

}  // namespace lumaret
