// The edit window's face to UI Automation: the document element a screen
// reader gets from WM_GETOBJECT, with the Text pattern, and the events that
// tell it what changed.
#pragma once

#include <windows.h>

#include <memory>

#include "automation/caret_range.h"
#include "automation/win32/automation_context.h"
#include "document/document_observer.h"
#include "view/win32/edit_window.h"

namespace lumaret::win32 {

class DocumentElement;

class EditAutomation final : public EditWindowAutomation, private DocumentObserver {
public:
    explicit EditAutomation(DocumentView& view);
    ~EditAutomation();

    // Hands every WM_GETOBJECT, whatever object it asks for, to UI
    // Automation with the document element: it answers UiaRootObjectId with
    // the element and an older client's OBJID_CLIENT with a bridge to it.
    // A system without UI Automation gets 0.
    LRESULT answer_get_object(HWND window, WPARAM wparam, LPARAM lparam) override;
    // Gives the element up at WM_DESTROY; ranges clients still hold answer
    // that the element is gone.
    void window_destroyed(HWND window) override;
    // After each message of the program's loop and of the drag loop, and
    // whenever a dialog's or a menu's loop goes idle: what changed, told
    // once, while a client listens. A macro's playback or a one-pass command
    // is one message, so one event.
    void after_message() override;
    // At the start of shutdown, outside any message: clients let go of the
    // element and its ranges while the program still stands.
    void disconnect_all_providers();

    // The element, made at the first request; null before.
    IRawElementProviderSimple* element() const;
    // Tests stand in for the system's calls to hear the events raised, which
    // Wine gives no client to listen for.
    void replace_uia_functions(const UiaFunctions& functions) { context_->uia = functions; }
    const UiaFunctions& uia_functions() const { return context_->uia; }

private:
    void text_changing(const Document&, const TextChange&) noexcept override { text_changed_ = true; }
    void line_changed(std::int32_t, std::int32_t) noexcept override {}
    void lines_moved(std::int32_t) noexcept override {}
    void all_lines_changed() noexcept override { text_changed_ = true; }
    void extent_changed() noexcept override {}
    void modified_changed() noexcept override {}
    void raise(int event);

    DocumentView& view_;
    // Never freed: see find_uia_functions.
    HMODULE library_;
    SharedContext context_;
    DocumentElement* element_ = nullptr;
    // As the view holds it: comparing columns costs nothing, where turning
    // them into bytes would scan a long line at every message.
    Selection last_selection_{};
    bool had_focus_ = false;
    bool text_changed_ = false;
};

}  // namespace lumaret::win32
