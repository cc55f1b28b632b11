// Undo and redo of a large group in one pass per line: a Replace All over a
// long line undoes in time linear in its replacements.
#pragma once

namespace lumaret {

struct DocumentView;

// Reverses the newest group of the undo list (undoing) or of the redo list,
// leaving the document, both lists, the caret, the selection and the search
// state as reversing its records one at a time does. Takes groups of two or
// more records that each replace bytes at one place of a line without CR;
// false, nothing changed, for any other group.
bool reverse_group_at_once(DocumentView& editor, bool undoing);

}  // namespace lumaret
