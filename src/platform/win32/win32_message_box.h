// Message boxes over the program's windows.
#pragma once

#include <windows.h>

#include "platform/message_box.h"

namespace lumaret::win32 {

class Win32MessageBox : public MessageBoxPort {
public:
    MessageChoice show_message(const WideString& text, const WideString& caption, MessageButtons buttons,
                               MessageIcon icon, MessageOwner owner) override;
    void beep() override { MessageBeep(0xFFFFFFFF); }

    HWND main_window = nullptr;
    HWND find_window = nullptr;
};

}  // namespace lumaret::win32
