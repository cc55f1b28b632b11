// The edit window: the child of the main window that shows the document.
#pragma once

#include <windows.h>

#include "platform/character_input.h"
#include "platform/zoom_requests.h"
#include "view/document_view.h"
#include "view/mouse.h"
#include "view/win32/font_atlas.h"

namespace lumaret::win32 {

inline constexpr wchar_t edit_window_class[] = L"LUMARETEDIT";
inline constexpr UINT_PTR caret_blink_timer = 1;

// Bits of `mouse_capture_flags`: the capture is held while either is set.
inline constexpr int capture_for_drag = 1;
inline constexpr int capture_for_pan = 2;

// What a screen reader asks of the edit window, answered by a layer above.
class EditWindowAutomation {
public:
    virtual LRESULT answer_get_object(HWND window, WPARAM wparam, LPARAM lparam) = 0;
    virtual void window_destroyed(HWND window) = 0;
    // After a message that may have moved the selection, wherever the loop
    // that dispatched it runs.
    virtual void after_message() = 0;

protected:
    ~EditWindowAutomation() = default;
};

// What the edit window's procedure works on; passed at creation.
struct EditView {
    DocumentView& editor;  // what the window shows
    FontAtlas& atlas;
    CharacterInput* input = nullptr;  // none leaves every character to the default procedure
    HWND main_window = nullptr;       // owns the context menu and receives its commands
    int mouse_capture_flags = 0;
    POINT pan_origin{};        // screen position of the pointer when the middle button went down
    WheelCarry wheel_carry{};  // partial wheel turns, to add to the next ones
    EditWindowAutomation* automation = nullptr;
    ZoomRequests* zoom = nullptr;  // where Ctrl+wheel goes; none ignores it
};

bool register_edit_window_class(HINSTANCE instance);
HWND create_edit_window(HWND parent, HINSTANCE instance, DWORD extended_style, EditView& view);

}  // namespace lumaret::win32
