#include "app/editor.h"

#include "app/document_session.h"

namespace lumaret {

Editor::~Editor() { release_document(*this); }

}  // namespace lumaret
