// The one object that owns the program's state: each layer's part of it and
// the display that shows the document's changes.
#pragma once

#include <functional>

#include "app/document_display.h"
#include "find/find_session.h"

namespace lumaret {

class Editor : public FindSession {
public:
    explicit Editor(const Platform& system) : FindSession(system) {}
    ~Editor();

    DocumentDisplay display{*this};
    // The shell's Save As dialog, which saves under the chosen name; true
    // only when that save succeeded. Without one nothing is saved.
    std::function<bool()> run_save_as_dialog;
};

}  // namespace lumaret
