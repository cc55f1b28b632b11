// The one object that owns the program's state: each layer's part of it and
// the display that shows the document's changes.
#pragma once

#include "app/document_display.h"
#include "find/find_session.h"

namespace lumaret {

class Editor : public FindSession {
public:
    explicit Editor(const Platform& system) : FindSession(system) {}
    ~Editor();

    DocumentDisplay display{*this};
};

}  // namespace lumaret
