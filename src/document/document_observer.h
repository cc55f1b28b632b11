// What the document tells whoever follows its changes: the display repaints
// and lays out from these, and anything that must hear of every byte that
// changes (a journal of edits, say) reads text_changing.
#pragma once

#include <cstdint>

#include "document/line.h"

namespace lumaret {

class Document;

// One change of the document's bytes: those from `from` to `to` give way to
// `inserted`. Offsets may lie between a CR and its LF, and `to` may be the
// end of a line's terminator.
struct TextChange {
    BytePos from;
    BytePos to;
    const std::uint8_t* inserted;
    std::int32_t inserted_length;
};

class DocumentObserver {
public:
    DocumentObserver(const DocumentObserver&) = delete;
    DocumentObserver& operator=(const DocumentObserver&) = delete;

    // The change is about to be made and can no longer fail: the document
    // still holds the bytes it removes, for whoever wants to read them.
    virtual void text_changing(const Document& document, const TextChange& change) = 0;
    // The bytes of `line` changed from `column` to its end.
    virtual void line_changed(std::int32_t line, std::int32_t column) = 0;
    // Lines came or went right after `line`: every line below it moved.
    virtual void lines_moved(std::int32_t line) = 0;
    // Lines anywhere changed at once.
    virtual void all_lines_changed() = 0;
    // The line count or the column extent changed, by this edit or by a
    // removal before it, which does not tell of it itself.
    virtual void extent_changed() = 0;
    // The document's `modified` flag changed.
    virtual void modified_changed() = 0;

protected:
    // Follows the document's changes from now until it is destroyed.
    explicit DocumentObserver(Document& document);
    ~DocumentObserver();

private:
    friend class Document;
    Document* document_;
    DocumentObserver* next_ = nullptr;
};

}  // namespace lumaret
