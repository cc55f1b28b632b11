// Documents as pictures: the document's bytes with "|" where the caret is and
// "[" where the anchor of a selection is, e.g. "ab[cd|ef" selects "cd".
#pragma once

#include <string>

#include "support/fake_platform.h"

namespace lumaret::testing {

// Loads the picture's bytes and places the caret and selection.
void load_picture(EditorFixture& fixture, const TempDir& dir, const std::string& picture);
// The document, caret and selection as a picture.
std::string picture_of(const Editor& editor);

}  // namespace lumaret::testing
