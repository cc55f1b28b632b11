// The find window's lists of earlier find and replace texts, as searching
// sees them: the search commands add to the histories, and the window that
// shows them lives in the shell.
#pragma once

namespace lumaret {

class FindLists {
public:
    virtual ~FindLists() = default;
    // Each refills its list from the history the search engine just added to.
    virtual void refill_find_list() = 0;
    virtual void refill_replace_list() = 0;
};

}  // namespace lumaret
