/*
 * Builds the edit window's menu afresh on each call, so Undo and Paste reflect the undo list and
 * the clipboard at that moment and a kept copy can go stale.
 */
#include "view/context_menu.h"

#include "view/document_view.h"

namespace lumaret {

std::array<ContextMenuItem, 8> context_menu_items(const DocumentView& editor) {
    const bool can_undo = !editor.document.history().undo_list.empty();
    const bool can_paste = editor.platform.clipboard.offers_text();
    return {{
        {1006, u"&Undo", can_undo},
        {0, nullptr, true},
        {1008, u"Cu&t", true},
        {1009, u"&Copy", true},
        {1010, u"&Paste", can_paste},
        {1012, u"&Delete", true},
        {0, nullptr, true},
        {1014, u"Select &All", true},
    }};
}

}  // namespace lumaret
