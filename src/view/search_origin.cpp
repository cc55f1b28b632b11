/*
 * Drops the remembered search by assigning a default SearchState, offsets -1.
 */
#include "view/search_origin.h"

#include "view/document_view.h"

namespace lumaret {

void forget_search_origin(DocumentView& editor) { editor.state.search = SearchState{}; }

}  // namespace lumaret
