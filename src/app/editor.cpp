#include "app/editor.h"

#include "document/document.h"

namespace lumaret {

Editor::~Editor() { release_document(*this); }

}  // namespace lumaret
