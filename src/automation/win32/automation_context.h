// What the edit window's automation objects share: the document's view while
// the window lives, and the system's automation calls. Clients may hold a
// range long after the window is gone; they then find the view empty.
// During a load the document is being replaced, so they find it unready.
#pragma once

#include <windows.h>

#include <memory>

#include "automation/win32/uia_functions.h"
#include "view/document_view.h"

namespace lumaret::win32 {

struct AutomationContext {
    DocumentView* view = nullptr;  // null once the window is destroyed
    HWND window = nullptr;
    UiaFunctions uia;

    bool ready() const { return view != nullptr && !view->flags.loading; }
};

using SharedContext = std::shared_ptr<AutomationContext>;

}  // namespace lumaret::win32
