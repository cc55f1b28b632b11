// Whole-document operations: building, replacing and releasing a document.
#pragma once

#include <cstdint>

#include "document/editor_state.h"
#include "document/line_pool.h"

namespace lumaret {

class Editor;

// A document being built (by start-up, New or a load) beside the current one,
// so a failure part way leaves the current document as it was. Whatever has
// not been installed is released with it.
class DocumentParts {
public:
    explicit DocumentParts(Heap& heap) : heap_(heap), pool(heap) {}
    ~DocumentParts();
    DocumentParts(const DocumentParts&) = delete;
    DocumentParts& operator=(const DocumentParts&) = delete;

    // Takes a slot for the next line; null when the pool needs a block the
    // heap cannot give. The pool hands a fresh document's slots out in
    // order, so the slots themselves are the list of lines.
    Line* append_line(std::uint8_t* data, std::int32_t length);
    // Builds the lines array from the pool's slots; false when it cannot be
    // allocated.
    bool build_table();

private:
    friend void install_document(Editor& editor, DocumentParts& parts);
    Heap& heap_;

public:
    LinePool pool;
    std::uint8_t* buffer = nullptr;  // the loaded file, when there is one
    std::uint64_t buffer_size = 0;
    std::int32_t count = 0;
    std::int32_t column_extent = 0;
    LineTable table;
};

// Frees the document and its history, leaving no line at all: callers add
// lines at once. Caret, selection and scroll positions go back to the start.
void reset_document(Editor& editor);
// Replaces the current document with the one built in `parts`.
void install_document(Editor& editor, DocumentParts& parts);
// Shows a document just installed: its title, the caret's position and the
// whole view, laid out anew.
void show_new_document(Editor& editor);
// Builds the one empty line of an untitled document; false after the
// out-of-memory box, the current document unchanged.
bool build_empty_document(Editor& editor);
// Makes an untitled document with one empty line, after asking about unsaved
// changes when `ask_to_save` is set.
void new_document(Editor& editor, bool ask_to_save);
// Frees everything the document holds, at shutdown.
void release_document(Editor& editor);

// Asks whether to save unsaved changes; true when the caller may go on.
bool confirm_discard_changes(Editor& editor);

// Sets the main window's title from the file path and the modified flag.
void update_title(Editor& editor);
// Shows the caret's line, column and byte in the status bar.
void update_status_position(Editor& editor);

}  // namespace lumaret
