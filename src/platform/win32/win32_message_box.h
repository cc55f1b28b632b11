// Message boxes over the program's windows.
#pragma once

#include <windows.h>

#include "platform/message_box.h"

namespace lumaret::win32 {

// A box over `parent`, which may be null.
MessageChoice show_message_box(HWND parent, const WideString& text, const WideString& caption, MessageButtons buttons,
                               MessageIcon icon);

// Boxes owned by a dialog go to the main window: a dialog that wants to own
// its boxes passes a port of its own.
class Win32MessageBox : public MessageBoxPort {
public:
    MessageChoice show_message(const WideString& text, const WideString& caption, MessageButtons buttons,
                               MessageIcon icon, MessageOwner owner) override;
    void beep() override { MessageBeep(0xFFFFFFFF); }
    std::intptr_t focused_window() override { return reinterpret_cast<std::intptr_t>(GetFocus()); }
    void restore_focus(std::intptr_t window) override { SetFocus(reinterpret_cast<HWND>(window)); }

    HWND main_window = nullptr;
    HWND find_window = nullptr;
};

}  // namespace lumaret::win32
