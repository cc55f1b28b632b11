/*
 * Restores the editor's search state to its defaults, ending the search.
 */
#include "find/search_state.h"

#include "app/editor.h"

namespace lumaret {

void forget_search_origin(Editor& editor) { editor.state.search = SearchState{}; }

}  // namespace lumaret
