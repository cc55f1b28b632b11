// What the document tells whoever follows its changes: the display repaints
// and lays out from these, and anything that must hear of every byte that
// changes (a journal of edits, say) reads text_changing.
//
// Running out of memory: an edit is planned, with every block it needs
// taken, before it is made, and it is made whole or not at all. An observer
// takes what hearing of an edit needs in make_room, part of the plan; the
// notices that follow come while the edit is being made and can no longer
// fail, so they allocate nothing and throw nothing.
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

// What hearing of one edit takes: its changes, the bytes they remove and
// insert in all, and the most that one change removes and inserts.
struct ChangeRoom {
    std::int64_t changes = 0;
    std::int64_t bytes = 0;
    std::int64_t largest = 0;

    void add(std::int64_t removed, std::int64_t inserted) {
        ++changes;
        bytes += removed + inserted;
        if (removed + inserted > largest) largest = removed + inserted;
    }
};

class DocumentObserver {
public:
    DocumentObserver(const DocumentObserver&) = delete;
    DocumentObserver& operator=(const DocumentObserver&) = delete;

    // An edit of the document as it is now is planned: whatever hearing of
    // its changes will take is taken now. False when memory ran out, and the
    // edit is not made.
    virtual bool make_room(const Document&, const ChangeRoom&) noexcept { return true; }
    // The change is about to be made and can no longer fail: the document
    // still holds the bytes it removes, for whoever wants to read them.
    virtual void text_changing(const Document& document, const TextChange& change) noexcept = 0;
    // The bytes of `line` changed from `column` to its end.
    virtual void line_changed(std::int32_t line, std::int32_t column) noexcept = 0;
    // Lines came or went right after `line`: every line below it moved.
    virtual void lines_moved(std::int32_t line) noexcept = 0;
    // Lines anywhere changed at once.
    virtual void all_lines_changed() noexcept = 0;
    // The line count or the column extent changed, by this edit or by a
    // removal before it, which does not tell of it itself.
    virtual void extent_changed() noexcept = 0;
    // The document's `modified` flag changed.
    virtual void modified_changed() noexcept = 0;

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
