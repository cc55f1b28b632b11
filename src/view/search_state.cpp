/*
 * Resets the editor's search to SearchState's defaults, leaving no origin.
 */
#include "view/search_state.h"

#include "view/document_view.h"

namespace lumaret {

void forget_search_origin(DocumentView& editor) { editor.search = SearchState{}; }

}  // namespace lumaret
