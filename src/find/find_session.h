// The editor as searching sees it: the editing session, the texts and
// options searched with, and the histories of both texts.
#pragma once

#include "editing/edit_session.h"
#include "find/find_lists.h"
#include "find/search_texts.h"
#include "settings/history.h"

namespace lumaret {

class FindSession : public EditSession {
public:
    explicit FindSession(const Platform& system) : EditSession(system) {}

    SearchTexts search_texts;
    Histories histories;
    // The shell's find window once it can show the histories; none before.
    FindLists* find_lists = nullptr;
};

}  // namespace lumaret
