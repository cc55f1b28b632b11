// Documents as pictures: the document's bytes with "|" where the caret is and
// "[" where the anchor of a selection is, e.g. "ab[cd|ef" selects "cd".
#pragma once

#include <string>

#include "support/fake_platform.h"

namespace lumaret::testing {

// Builds the document from the picture's bytes in memory, as make_document
// does, and places the caret and selection.
void make_picture(EditorFixture& fixture, const std::string& picture);
// The same through a file in `dir`, for tests where the file matters.
void load_picture(EditorFixture& fixture, const TempDir& dir, const std::string& picture);
// The document, caret and selection as a picture.
std::string picture_of(const Editor& editor);

// Puts the caret at a column, remembered as it is given, without repainting.
void put_caret(Editor& editor, TextPos at);
// Stores the selection between two columns as given, without repainting.
void put_selection(Editor& editor, TextPos start, TextPos end);

}  // namespace lumaret::testing
