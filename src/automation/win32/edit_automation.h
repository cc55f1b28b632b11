// The edit window's face to UI Automation: the document element a screen
// reader gets from WM_GETOBJECT, with the Text pattern, and the events that
// tell it what changed.
#pragma once

#include <windows.h>

#include <memory>

#include "automation/caret_range.h"
#include "automation/win32/automation_context.h"
#include "document/document_observer.h"
#include "platform/win32/handles.h"
#include "view/win32/edit_window.h"

namespace lumaret::win32 {

class DocumentElement;

class EditAutomation final : public EditWindowAutomation, private DocumentObserver {
public:
    explicit EditAutomation(DocumentView& view);
    ~EditAutomation();

    // Answers WM_GETOBJECT for UiaRootObjectId with the document element;
    // any other request, and a system without UI Automation, get 0.
    LRESULT answer_get_object(HWND window, WPARAM wparam, LPARAM lparam) override;
    // Gives the element up at WM_DESTROY; ranges clients still hold answer
    // that the element is gone.
    void window_destroyed(HWND window) override;
    // After each message the program handles: what it changed, told once,
    // while a client listens. A macro's playback or a one-pass command is
    // one message, so one event.
    void after_message();

    // The element, made at the first request; null before.
    IRawElementProviderSimple* element() const;
    // Tests stand in for the system's calls to hear the events raised, which
    // Wine gives no client to listen for.
    void replace_uia_functions(const UiaFunctions& functions) { context_->uia = functions; }
    const UiaFunctions& uia_functions() const { return context_->uia; }

private:
    void text_changing(const Document&, const TextChange&) override { text_changed_ = true; }
    void line_changed(std::int32_t, std::int32_t) override {}
    void lines_moved(std::int32_t) override {}
    void all_lines_changed() override { text_changed_ = true; }
    void extent_changed() override {}
    void modified_changed() override {}
    void raise(int event);

    DocumentView& view_;
    Module library_;
    SharedContext context_;
    DocumentElement* element_ = nullptr;
    // As the view holds it: comparing columns costs nothing, where turning
    // them into bytes would scan a long line at every message.
    Selection last_selection_{};
    bool had_focus_ = false;
    bool text_changed_ = false;
};

}  // namespace lumaret::win32
