// The one object that owns the program's state, part by part, and the
// display that shows the document's changes.
#pragma once

#include "app/document_display.h"
#include "app/recovery_journal.h"
#include "document/loader.h"
#include "editing/clip_ring.h"
#include "editing/macro.h"
#include "platform/find_lists.h"
#include "platform/follow_timer_port.h"
#include "platform/recent_documents_port.h"
#include "platform/image_encoder.h"
#include "platform/save_as_dialog_port.h"
#include "find/search_texts.h"
#include "settings/history.h"
#include "view/deferred_window.h"
#include "view/document_view.h"

namespace lumaret {

class Editor {
public:
    explicit Editor(const Platform& system);
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // The layers below the app take the parts they share as one view.
    operator DocumentView&() { return view; }
    operator const DocumentView&() const { return view; }

    // The core's way to the window and its message boxes, which can hold
    // the window's repaints back for a run of actions (a macro).
    DeferredWindow window_updates;
    ViewState view_state;
    Platform platform;
    Settings settings;
    Document document;
    Selection selection;
    ViewFlags flags;
    SearchState search;
    // Keeps the caret, the selection and the search origin on their bytes.
    PositionKeeper positions{document, selection, search};
    FontMetrics font;
    StatusPartEdges status_edges{};
    Macro macro;
    ClipRing clip_ring;
    SearchTexts search_texts;
    Histories histories;
    // The first half of a character outside the basic plane, typed and
    // waiting for its second half; 0 when none.
    char16_t typed_high_surrogate = 0;
    // The shell's find window once it can show the histories; none before.
    FindLists* find_lists = nullptr;
    DocumentView view{view_state, platform, settings, document, selection, flags, search, font, status_edges};
    DocumentDisplay display{*this};
    // Inactive until the shell starts it with a writer.
    RecoveryJournal recovery{view};
    // The window holds up the end of the user's session until the unsaved
    // changes are saved, discarded or in the journal.
    bool session_end_held = false;
    // The shell's Save As dialog; without one nothing is saved.
    SaveAsDialogPort* save_as_dialog = nullptr;
    // Which files a load holds in memory and how it reads the others; the
    // cache size 0 takes the one for this machine.
    LoadPolicy load_policy{.cache_bytes = 0, .copy_limit = 0};
    // The shell's PNG encoder; without one no picture is exported.
    ImageEncoderPort* image_encoder = nullptr;
    // The system's list of recent documents; none tells no one.
    RecentDocumentsPort* recent_documents = nullptr;
    // The shell's timer that ticks while the file's end is followed; without
    // one, following cannot be turned on.
    FollowTimerPort* follow_timer = nullptr;
};

}  // namespace lumaret
