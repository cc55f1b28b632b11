// Giving the window what the view shows: the scroll bars and the status
// bar's texts are written once the outermost scope of an action ends, or at
// once when no scope is open, and only where they changed.
#pragma once

namespace lumaret {

struct DocumentView;

// Holds the view's bar and status writes back until `release`, where the
// outermost scope gives them to the window. A call that fails before it gets
// there only stops holding: its writes wait for the next that are given, as
// a destructor must not fail.
class ViewUpdates {
public:
    explicit ViewUpdates(DocumentView& view);
    ~ViewUpdates();
    ViewUpdates(const ViewUpdates&) = delete;
    ViewUpdates& operator=(const ViewUpdates&) = delete;

    void release();

private:
    DocumentView& view_;
    bool holding_ = true;
};

// Gives the window the bars and texts that changed since it was last given
// them, and fits the status parts to texts that changed.
void present_view(DocumentView& view);
// The same unless a scope holds the writes back.
void present_unless_held(DocumentView& view);

// For a window about to be made: what the bars and the status bar show is
// not known any more (writes before it existed went nowhere), so the next
// presenting and layout give it everything.
void forget_what_the_window_shows(DocumentView& view);

}  // namespace lumaret
