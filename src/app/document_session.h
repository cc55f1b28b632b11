// The editor's one document as a whole: making, replacing and releasing it,
// and what the window shows of it (title and position).
#pragma once

#include "document/document.h"

namespace lumaret {

class Editor;

// Frees the document and its history, leaving no line at all: callers add
// lines at once. The document's recovery journal ends with it. Caret, selection and scroll positions go back to the start.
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

}  // namespace lumaret
